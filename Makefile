# Quillimar: the two set-up commands are `make play` and `make test`.
# Everything else here is for maintainers.
.PHONY: setup play test bench levels assets screens lint clean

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
