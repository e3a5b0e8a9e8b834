# make run:  install what the quiz needs, build the quiz alone, start it.
# make test: install what the tests need too, build the quiz with its tests, plain
#            and under the sanitizers, then every test through CTest (real windows
#            under Xvfb).
# make bench: speed and memory against a bare Qt program (see bench/README.md).
# Each target names what must be done before it, so make -j keeps that order.

# The quiz alone, without its tests, in a folder of its own: make test's builds
# keep their tests, and neither build undoes the other's configuration.
RUN_DIR ?= build-run
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# Under make -jN the builds share make's N jobs through its jobserver, which make
# hands on to the recipe lines marked with +; a -j of their own would take every
# core again for each build. CTest takes N too. Without -j, each uses JOBS.
MAKE_JOBS = $(patsubst -j%,%,$(filter -j%,$(MAKEFLAGS)))
BUILD_JOBS = $(if $(filter -j%,$(MAKEFLAGS)),,-j $(JOBS))
TEST_JOBS = $(or $(MAKE_JOBS),$(JOBS))
# CI treats every compiler warning as an error.
WERROR ?= $(if $(CI),ON,OFF)

RUN_PACKAGES := g++ cmake make qt6-base-dev libxcb1-dev qt6-wayland fonts-liberation2
# libx11-dev and libxrandr-dev: the tests' X helper (close box, pixels, monitors).
# desktop-file-utils: the check of the installed menu entry.
TEST_PACKAGES := libx11-dev libxrandr-dev xvfb xdotool x11-utils openbox icewm desktop-file-utils
BENCH_PACKAGES := libbenchmark-dev
SANITIZE_DIR ?= build-sanitize
# Only the program's own reports count; see the file for each suppression.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0
BENCH_DIR ?= build-bench

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Installs the Debian packages of $(1) that are not installed yet; apt-get
# update runs only when something is missing. Neither root nor sudo: says what to
# run as root instead.
define install_missing
	@missing=""; \
	for package in $(1); do \
		dpkg-query -W -f='$${Status}\n' "$$package" 2>/dev/null | grep -q '^install ok installed$$' \
			|| missing="$$missing $$package"; \
	done; \
	if [ -n "$$missing" ]; then \
		if [ -n "$(SUDO)" ] && ! command -v sudo >/dev/null; then \
			echo "Missing Debian packages; as root, run: apt-get update && apt-get install -y$$missing" >&2; \
			exit 1; \
		fi; \
		echo "Installing:$$missing"; \
		$(SUDO) apt-get update && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi
endef

.PHONY: run test bench run-build build sanitize-build packages test-packages bench-packages

run: run-build
	./$(RUN_DIR)/questions/physics-quiz

run-build: packages
	cmake -S . -B $(RUN_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=OFF \
		-DQUIZ_WARNINGS_AS_ERRORS=$(WERROR)
	+cmake --build $(RUN_DIR) $(BUILD_JOBS)

test: build sanitize-build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(TEST_JOBS)
	cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(TEST_JOBS)

# The drawing program is built here too, so that its code keeps compiling.
build: test-packages
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DQUIZ_DRAW_PICTURES=ON \
		-DQUIZ_WARNINGS_AS_ERRORS=$(WERROR)
	+cmake --build $(BUILD_DIR) $(BUILD_JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize-build: test-packages
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DQUIZ_SANITIZE=ON \
		-DQUIZ_WARNINGS_AS_ERRORS=$(WERROR)
	+cmake --build $(SANITIZE_DIR) $(BUILD_JOBS)

bench: bench-packages
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DQUIZ_BENCHMARKS=ON
	+cmake --build $(BENCH_DIR) $(BUILD_JOBS) --target quiz_bench bare_hello physics-quiz
	$(BENCH_DIR)/bench/quiz_bench
	bench/measure_process.sh $(BENCH_DIR)/questions/physics-quiz $(BENCH_DIR)/bench/bare_hello

# One after the other: two apt-get runs at once would fight over the lock of the
# package database.
packages:
	$(call install_missing,$(RUN_PACKAGES))

test-packages: packages
	$(call install_missing,$(TEST_PACKAGES))

bench-packages: test-packages
	$(call install_missing,$(BENCH_PACKAGES))
