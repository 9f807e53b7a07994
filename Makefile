# Quillimar: the two set-up commands are `make play` and `make test`.
# Everything else here is for maintainers.
.PHONY: setup play test bench levels assets screens lint clean install uninstall

JOBS ?= $(shell nproc)

setup:
	@tools/setup.sh

build/release/build.ninja: | setup
	cmake --preset release >/dev/null

build/asan/build.ninja: | setup
	cmake --preset asan >/dev/null

# Builds and starts the game.
play: setup build/release/build.ninja
	cmake --build --preset release --target quillimar -j $(JOBS)
	build/release/program/quillimar $(ARGS)

# Installs the game under PREFIX (default /usr/local; DESTDIR is honoured):
# the program, its assets, the desktop entry, AppStream metadata and icon.
PREFIX ?= /usr/local
install: setup build/release/build.ninja
	cmake --build --preset release --target quillimar -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

# Removes every file the last `make install` put there (the list is
# build/release/install_manifest.txt; give the same PREFIX and DESTDIR),
# then the game's own folders left empty.
uninstall:
	@test -f build/release/install_manifest.txt || { echo "uninstall: nothing was installed from this tree"; exit 1; }
	@while IFS= read -r f || [ -n "$$f" ]; do rm -f -- "$(DESTDIR)$$f" && echo "removed $(DESTDIR)$$f"; \
	done < build/release/install_manifest.txt
	@if [ -d "$(DESTDIR)$(PREFIX)/share/quillimar" ]; then \
	  find "$(DESTDIR)$(PREFIX)/share/quillimar" -depth -type d -empty -delete; fi
	@rm -f build/release/install_manifest.txt

# Builds everything with the sanitizers, runs every test, then checks the formatting.
test: setup build/asan/build.ninja
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	@$(MAKE) --no-print-directory lint

# Speed and memory figures (release build).
bench: setup build/release/build.ninja
	cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

# Regenerates assets/LevelInfo.plist from the word lists (byte-identical for the same seed).
levels: setup build/release/build.ninja
	cmake --build --preset release --target level_generator -j $(JOBS)
	build/release/tools/level_generator --out assets/LevelInfo.plist --report docs/content.md

# Regenerates the pictures, font and sounds under assets/ from their sources.
assets: setup
	tools/assets/make_assets.sh

# Renders every screen and popup headless to build/screens/.
screens: setup build/release/build.ninja
	cmake --build --preset release --target quillimar -j $(JOBS)
	tools/render_screens.sh build/release/program/quillimar build/screens

# Every C++ file of ours follows .clang-format, and the includes between the
# folders run one way (tools/check_includes.py says which rules).
lint:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror && echo "lint: formatting ok"
	@tools/check_includes.py

clean:
	rm -rf build
