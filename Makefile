# Quillimar: the two set-up commands are `make play` and `make test`.
# Everything else here is for maintainers.
.PHONY: setup play test autoplay golden golden-check fuzz fuzz-merge bench levels assets screens lint clean install uninstall web serve web-test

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

# The player bot plays the whole route by touches from a fresh save (the five
# packages, then three days of daily puzzles; release build, simulated time),
# checking what a player relies on.
autoplay: setup build/release/build.ninja
	cmake --build --preset release --target quillimar -j $(JOBS)
	@rm -rf build/autoplay && mkdir -p build/autoplay
	@start=$$(date +%s); \
	build/release/program/quillimar --headless --data-dir build/autoplay/data --now 2026-03-01T10:00:00 \
	  --seed 7 --autoplay all 2>build/autoplay/game.log; status=$$?; \
	echo "autoplay: $$(( $$(date +%s) - start )) s of wall time (the game's log: build/autoplay/game.log)"; \
	exit $$status

# The fuzz targets under libFuzzer (clang, ASan + UBSan), FUZZ_SECONDS each
# (default 60). New inputs go to build/fuzz/findings/TARGET/, crashes there as
# crash-*; the committed corpus in fuzz/corpus/TARGET/ is only read.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = plist_reader level_model replay_script ad_config png_decode

build/fuzz/build.ninja: | setup
	cmake --preset fuzz >/dev/null

fuzz: setup build/fuzz/build.ninja
	cmake --build --preset fuzz -j $(JOBS)
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/findings/$$t; \
	  echo "== fuzz_$$t, $(FUZZ_SECONDS) s"; \
	  build/fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/findings/$$t/ build/fuzz/findings/$$t fuzz/corpus/$$t || exit 1; \
	done

# Folds what `make fuzz` found into the committed corpus, keeping only the
# inputs that add coverage (libFuzzer's merge). Look at the result before committing.
fuzz-merge: setup build/fuzz/build.ninja
	cmake --build --preset fuzz -j $(JOBS)
	@for t in $(FUZZ_TARGETS); do \
	  rm -rf build/fuzz/merged/$$t; mkdir -p build/fuzz/merged/$$t build/fuzz/findings/$$t; \
	  build/fuzz/fuzz/fuzz_$$t -merge=1 build/fuzz/merged/$$t fuzz/corpus/$$t build/fuzz/findings/$$t || exit 1; \
	  echo "$$t: $$(ls build/fuzz/merged/$$t | wc -l) inputs in build/fuzz/merged/$$t"; \
	done

# Speed and memory figures (release build), in one table: figure, target,
# measured, the reference measured in the same run, pass or fail.
bench: setup build/release/build.ninja
	cmake --build --preset release -j $(JOBS)
	@python3 bench/bench_table.py build/release

# Regenerates assets/LevelInfo.plist and its report docs/content.md from the word lists
# (byte-identical for the same seed).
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

# The game for a web browser in build/web/ (index.html, quillimar.js,
# quillimar.wasm, quillimar.data). The first run builds the libraries from
# Debian's sources into ~/.cache/quillimar/web/ (a few minutes); later runs
# take seconds.
web:
	JOBS=$(JOBS) tools/web/build.sh build/web

# Serves build/web on 127.0.0.1 and prints the address to open.
serve: web
	python3 tools/web/serve.py build/web $(or $(PORT),8080)

# The browser game in headless Chromium with touches: a test build (with the
# page's test hooks) in build/web-test/site, screenshots in build/web-test/.
web-test:
	JOBS=$(JOBS) tools/web/build.sh build/web-test/site --test-hooks
	/usr/bin/python3 tools/web/web_test.py build/web-test/site build/web-test

# Golden pictures: `make golden` renders the key screens and popups at the three
# reference sizes and rewrites tests/golden/ (look at every picture before
# committing); `make golden-check` compares a new rendering with them, with a
# diff picture per mismatch in build/golden/diff/.
golden: setup build/release/build.ninja
	cmake --build --preset release --target quillimar golden_picture -j $(JOBS)
	tools/golden.sh refresh build/release/program/quillimar build/release/tools/golden/golden_picture build/golden

golden-check: setup build/release/build.ninja
	cmake --build --preset release --target quillimar golden_picture -j $(JOBS)
	tools/golden.sh check build/release/program/quillimar build/release/tools/golden/golden_picture build/golden

# Every C++ file of ours follows .clang-format, and the includes between the
# folders run one way (tools/check_includes.py says which rules).
lint:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror && echo "lint: formatting ok"
	@tools/check_includes.py

clean:
	rm -rf build
