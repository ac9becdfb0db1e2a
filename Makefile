# The suite's entry points. On a fresh Debian machine:
#   make run    install, build, create the embedded database, start the back office
#   make test   install, build, run every test on SQLite and on PostgreSQL
#   make test-asan  the same in a Debug build with AddressSanitizer and UBSan (build-asan)
#   make bench  build and run every benchmark on SQLite and on PostgreSQL
#   make install PREFIX=/opt/quorvel   build the programs alone (no tests, no benchmarks) and install them under PREFIX

BUILD     ?= build
BUILDTYPE ?= Release
JOBS      ?= $(shell nproc)
DATA_DIR  ?= $(HOME)/.local/share/quorvel
PREFIX    ?= /usr/local
CMAKE_FLAGS ?=

ifeq ($(CI),true)
  CMAKE_FLAGS += -DSUITE_WERROR=ON
endif

ASAN_BUILD ?= build-asan

.PHONY: all deps configure build run test test-asan bench install clean

all: build

deps:
	@./scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILDTYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@./scripts/run-suite $(BUILD) "$(DATA_DIR)"

test: build
	@./scripts/run-tests $(BUILD) $(JOBS)

test-asan: deps
	@./scripts/run-tests-asan $(ASAN_BUILD) $(JOBS)

bench: build
	@./scripts/run-benchmarks $(BUILD)

install: configure
	@cmake --build $(BUILD) -j $(JOBS) --target suite_programs
	@cmake --install $(BUILD) --prefix "$(PREFIX)" --component programs

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
