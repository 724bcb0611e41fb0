# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Front door: `make run` starts the reader on the sample collection, `make test` runs every test.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Qt's SVG plugins (the icons) came with libqt6svg6 up to Debian 12; later releases package them apart.
SVG_PLUGINS := $(shell grep -qsE '^VERSION_CODENAME=(bullseye|bookworm)$$' /etc/os-release || echo qt6-svg-plugins)

# Debian packages the build, the program and the tests need.
PACKAGES := cmake g++ make pkg-config ccache qt6-base-dev qt6-multimedia-dev qt6-svg-dev \
	libqt6svg6 $(SVG_PLUGINS) qt6-image-formats-plugins fonts-dejavu-core libsqlite3-dev sqlite3 libicu-dev \
	libcurl4-openssl-dev libsodium-dev mdbtools-dev poppler-utils espeak-ng sox pulseaudio pulseaudio-utils \
	libespeak-ng-dev msmtp python3-aiosmtpd gstreamer1.0-plugins-base gstreamer1.0-plugins-good \
	gstreamer1.0-plugins-bad gstreamer1.0-libav gstreamer1.0-pulseaudio xvfb xauth libxcb1-dev \
	dbus-daemon at-spi2-core python3-pyatspi
# The screen reader test: Orca with speech-dispatcher (its espeak-ng module and Python client), a window
# manager for Orca to see the active window, and xdotool typing as the reader does.
PACKAGES += orca speech-dispatcher speech-dispatcher-espeak-ng python3-speechd openbox xdotool
# Installing and packaging: icons, manual pages, the checks of the menu entry, metainfo and package.
PACKAGES += librsvg2-bin help2man desktop-file-utils appstream x11-utils dpkg-dev file lintian man-db
# The desktop's opener for the mail program (xdg-utils), the Greek catalogue of Qt's dialogs built
# with lrelease, and a CD image mounted through FUSE for the test of a disc the desktop mounts.
PACKAGES += xdg-utils qt6-l10n-tools genisoimage fuseiso
# The count of file-system calls on the collection (bench_share).
PACKAGES += strace
# Shares that hang, fail or crawl, made as FUSE file systems in the tests of hostile surroundings.
PACKAGES += python3-fusepy
# The licence and format checks of the repository (`reuse lint`, `clang-format`, run by `make test`).
PACKAGES += reuse clang-format
# The hardening check of the packaged programs (`hardening-check`, run by `make package`).
PACKAGES += devscripts

# Debian packages the fuzz programs need besides those (`make fuzz`).
FUZZ_PACKAGES := clang libclang-rt-dev llvm
FUZZ_SECONDS ?= 60

DEBIAN13_ROOT ?= /var/lib/velmora/debian13

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# $(call install-missing,packages): installs those of the packages that are not installed yet.
define install-missing
	@missing=$$(for p in $(1); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed$$' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
		echo "Installing missing packages:" $$missing; \
		$(SUDO) apt-get update -qq && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

.PHONY: run test test-quick test-debian13 lint deps configure build install package bench sanitize tsan fuzz clean

run: build
	$(BUILD_DIR)/bin/velmora

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The tests that link no window and start nothing (CTest label `unit`): a quick check while working.
test-quick: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -L '^unit$$'

# `make test` of this tree inside a Debian 13 root file system (made once with debootstrap from the
# machine's Debian mirror, then reused; as root). DEBIAN13_ROOT says where it lies.
test-debian13:
	$(SUDO) env DEBIAN13_ROOT="$(DEBIAN13_ROOT)" tools/test-in-debian13 test

deps:
	$(call install-missing,$(PACKAGES))

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Installs under PREFIX (default /usr/local); DESTDIR stages the installation elsewhere.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# The Debian packages build/velmora_<version>_<arch>.deb (the programs) and
# build/velmora-data_<version>_all.deb (the sample collection, sound disc and help pages), checked by
# lintian; the packaged programs' hardening checked by hardening-check. Not its control-flow check:
# Debian 12's C start-up files carry no CET marking, so the linker drops it from every program. Nor,
# where hardening-check has it (Debian 13), its branch-protection check: that is an arm64 feature, and
# on amd64 it says "no" of every program of the release.
NO_BRANCH_PROTECTION = $(shell hardening-check --help 2>/dev/null | grep -q -- --nobranchprotection && \
	echo --nobranchprotection)
DEBS = $(BUILD_DIR)/velmora_*.deb $(BUILD_DIR)/velmora-data_*_all.deb
package: build
	rm -f $(DEBS)
	cd $(BUILD_DIR) && cpack -G DEB
	lintian --fail-on error,warning $(DEBS)
	rm -rf $(BUILD_DIR)/package-check
	dpkg-deb -x $(BUILD_DIR)/velmora_*.deb $(BUILD_DIR)/package-check
	hardening-check --nocfprotection $(NO_BRANCH_PROTECTION) $(BUILD_DIR)/package-check/usr/bin/velmora $(BUILD_DIR)/package-check/usr/bin/velmora-admin

# clang-tidy with the checked-in .clang-tidy over src/ and tools/; any finding fails.
lint: build
	$(call install-missing,clang-tidy)
	run-clang-tidy -p $(BUILD_DIR) -j $(JOBS) -quiet '$(CURDIR)/(src|tools)/'

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# A separate build with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# ThreadSanitizer over the tests of what runs on more than one thread (the collection made ready on a
# worker while windows read it; the voice started, checked and synthesising on its worker while a
# window reads), in build-tsan/. The voice's tests start their audio server as a child process once
# threads run (die_after_fork=0: the child only executes another program). Optimised, as
# ThreadSanitizer's authors advise: unoptimised, the search over a collection of the largest size runs
# past the statement deadline.
empty :=
space := $(empty) $(empty)
TSAN_TESTS := tst_preparation tst_firstopening tst_search tst_listings tst_browser \
	tst_viewervoice tst_novoice tst_voicetext tst_nosoundserver
tsan: deps
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TSAN=ON -DVELMORA_BENCH=OFF
	cmake --build build-tsan -j $(JOBS) --target $(TSAN_TESTS)
	cd build-tsan && TSAN_OPTIONS="halt_on_error=1 die_after_fork=0 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan.supp" \
		ctest --output-on-failure -j $(JOBS) -R '^($(subst $(space),|,$(strip $(TSAN_TESTS))))$$'

# The libFuzzer programs of fuzz/, built with clang in their own folder, each run FUZZ_SECONDS seconds.
fuzz: deps
	$(call install-missing,$(FUZZ_PACKAGES))
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	fuzz/run build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) build-asan build-tsan build-fuzz
