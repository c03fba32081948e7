# make        builds the game into build/scanslide
# make play   installs what building and playing need, builds the game alone
#             and starts it
# make test   installs what the tests need, builds everything and runs every
#             test: the headless ones and the real program's, each of those
#             on an X server of its own; then the headless ones again, with
#             one whole game of the real program, under AddressSanitizer and
#             UndefinedBehaviorSanitizer; then each fuzz program for
#             FUZZ_SECONDS (20) on the seed corpus; then the Windows build
#             under Wine (make test-windows)
# make fuzz   the fuzz programs for longer (FUZZ_LONG_SECONDS, 600, each),
#             keeping what they learn in build-fuzz/corpus for the next run
# make bench  builds in release mode and prints the benchmark table
# make install     installs the game under PREFIX (/usr/local), into DESTDIR if set
# make uninstall   removes what the last make install put there (same DESTDIR)
# make deb         builds a Debian package in build-deb/ (release mode)
# make windows       cross-builds the game for 64-bit Windows and packs
#                    dist/ScanSlide-<version>-windows-x64.zip
# make test-windows  runs that zip's program under Wine on Xvfb (part of make test)
# make web           builds the game for web browsers into dist/web/, a page any
#                    static web server can serve
# make serve-web     serves dist/web/ on http://localhost:8640/ for trying it
# make test-web      plays dist/web/ in Chromium, driven over DevTools
# make measure-web   prints the page's pace and its sound's block timing

JOBS ?= $(shell nproc)

# Where ccache is installed (make test installs it), every build folder
# configured here compiles through it, so a fresh clone rebuilds only what
# changed since the last build on this machine. Paths under the clone are
# hashed relative to it, so one clone's objects serve the next.
CCACHE := $(shell command -v ccache 2>/dev/null)
ifneq ($(CCACHE),)
export CMAKE_C_COMPILER_LAUNCHER := $(CCACHE)
export CMAKE_CXX_COMPILER_LAUNCHER := $(CCACHE)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true
endif
VERSION := $(shell grep -o 'ScanSlide VERSION [0-9.]*' CMakeLists.txt | cut -d' ' -f3)
FUZZ_SECONDS ?= 20
FUZZ_LONG_SECONDS ?= 600
PREFIX ?= /usr/local

.PHONY: all build play play-deps test test-plain test-sanitize test-fuzz fuzz fuzz-build bench deps clean install \
        uninstall deb windows windows-deps test-windows web web-deps serve-web test-web measure-web

all: build

deps:
	@./tools/install-deps.sh

play-deps:
	@./tools/install-deps.sh play

CONFIGURE := cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCANSLIDE_WERROR=ON

build:
	@test -f build/CMakeCache.txt || $(CONFIGURE)
	cmake --build build -j $(JOBS)

# The game alone. A first build configured here leaves the tests out, so it
# needs neither GoogleTest nor the X libraries and builds no test program.
play: play-deps
	@test -f build/CMakeCache.txt || $(CONFIGURE) -DSCANSLIDE_TESTS=OFF
	cmake --build build -j $(JOBS) --target scanslide
	./build/scanslide

test: deps test-plain test-sanitize test-fuzz test-windows

# The tests are switched on, whatever make play configured the folder with.
# The real program's cases run side by side, each on an X server of its own.
test-plain:
	@test -f build/CMakeCache.txt || $(CONFIGURE)
	cmake -S . -B build -DSCANSLIDE_TESTS=ON >/dev/null
	cmake --build build -j $(JOBS)
	cd build && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The real program's cases ran in the plain phase; here the headless tests
# run again, and one whole game of the real program (label real-session).
test-sanitize:
	@test -f build-sanitize/CMakeCache.txt || cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug \
	  -DSCANSLIDE_WERROR=ON -DSCANSLIDE_SANITIZE=ON
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure --no-tests=error -j $(JOBS) \
	  -LE '^real$$'

fuzz-build:
	@test -f build-fuzz/CMakeCache.txt || CC=clang CXX=clang++ cmake -S . -B build-fuzz \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCANSLIDE_WERROR=ON -DSCANSLIDE_TESTS=OFF -DSCANSLIDE_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target fuzz_picture fuzz_sound set_checksums

test-fuzz: fuzz-build
	./tests/fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

fuzz: deps fuzz-build
	./tests/fuzz/run.sh build-fuzz $(FUZZ_LONG_SECONDS) build-fuzz/corpus

bench: deps
	@test -f build-release/CMakeCache.txt || cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release \
	  -DSCANSLIDE_TESTS=OFF -DSCANSLIDE_BENCH=ON
	cmake --build build-release -j $(JOBS)
	./bench/run.sh build-release

# The program finds its data from its own folder, so the prefix is chosen
# here, at install time, and the build stays as it is.
install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)" --strip

uninstall:
	DESTDIR="$(DESTDIR)" cmake --build build --target uninstall

# Compiler and linker flags as Debian builds its packages with (hardening
# included); the package's dependencies are read off the program itself.
deb: deps
	@test -f build-deb/CMakeCache.txt || { export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	  CFLAGS="$$(dpkg-buildflags --get CFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DSCANSLIDE_TESTS=OFF; }
	cmake --build build-deb -j $(JOBS)
	cd build-deb && cpack -G DEB
	@ls build-deb/*.deb

windows-deps:
	@./tools/install-windows-deps.sh

# The libraries are built once into ~/.cache/scanslide-windows; later builds
# reuse them.
windows: windows-deps
	./tools/build-windows.sh

# The zip's program is followed by the real program's test library, built
# natively in build/.
test-windows: windows
	@test -f build/CMakeCache.txt || $(CONFIGURE)
	cmake -S . -B build -DSCANSLIDE_TESTS=ON >/dev/null
	cmake --build build -j $(JOBS) --target title_session
	./tests/windows/zip_under_wine.sh dist/ScanSlide-$(VERSION)-windows-x64.zip build/tests/title_session

web-deps:
	@./tools/install-web-deps.sh

# The libraries are built once into ~/.cache/scanslide-web; later builds
# reuse them.
web: web-deps
	./tools/build-web.sh

WEB_PORT ?= 8640
serve-web:
	@test -f dist/web/index.html || $(MAKE) web
	@echo "ScanSlide at http://localhost:$(WEB_PORT)/ (Ctrl+C stops)"
	cd dist/web && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# The page is read by the real program's screen recognisers, built natively
# in build/.
test-web: web
	@test -f build/CMakeCache.txt || $(CONFIGURE)
	cmake -S . -B build -DSCANSLIDE_TESTS=ON >/dev/null
	cmake --build build -j $(JOBS) --target frame_seen make_photo
	/usr/bin/python3 tests/web/page_in_chromium.py dist/web build/tests/frame_seen
	/usr/bin/python3 tests/web/photos_in_chromium.py dist/web build/tests/frame_seen build/tests/make_photo
	/usr/bin/python3 tests/web/address_in_chromium.py dist/web build/tests/frame_seen
	/usr/bin/python3 tests/web/point_in_chromium.py dist/web build/tests/frame_seen

# The page's pace and sound, measured on the title (figures, not checks).
measure-web: web
	@test -f build/CMakeCache.txt || $(CONFIGURE)
	cmake -S . -B build -DSCANSLIDE_TESTS=ON >/dev/null
	cmake --build build -j $(JOBS) --target frame_seen
	/usr/bin/python3 tests/web/measure_in_chromium.py dist/web build/tests/frame_seen

clean:
	rm -rf build build-sanitize build-release build-fuzz build-deb build-windows build-web dist
