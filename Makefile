# The two commands of this project: `make run` and `make test`; beside them `make sanitize` and `make fuzz`.
# All install what is missing, configure once, and build incrementally.
BUILD ?= build
ARGS ?=
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 600
# The sanitizer builds that `make sanitize` runs (asan, tsan).
SANITIZERS ?= asan tsan

define setup
	bash scripts/install-deps
	test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)
endef

.PHONY: run test sanitize fuzz

run:
	$(setup)
	$(BUILD)/reelwarden $(ARGS)

# The Linux suites, then the core's Windows build with its tests under Wine: both run, whatever the first
# gives, and the command fails at the end when either failed.
test:
	$(setup)
	linux=0; windows=0; \
	(cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600) || linux=$$?; \
	JOBS=$(JOBS) LINUX_BUILD=$(BUILD) bash scripts/test-windows || windows=$$?; \
	if [ $$linux -ne 0 ]; then echo "make test: the Linux suites failed"; fi; \
	if [ $$windows -ne 0 ]; then echo "make test: the Windows suite failed"; fi; \
	[ $$linux -eq 0 ] && [ $$windows -eq 0 ]

# The core's suites and the fuzz corpora under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan),
# the threaded suites under ThreadSanitizer (build-tsan).
sanitize:
	bash scripts/install-deps
	JOBS=$(JOBS) bash scripts/test-sanitized $(SANITIZERS)

# Every fuzz target for FUZZ_SECONDS each, four at a time.
fuzz:
	bash scripts/install-deps
	JOBS=$(JOBS) FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/test-sanitized fuzz
