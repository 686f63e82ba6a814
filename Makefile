# The two commands of this project: `make run` and `make test`.
# Both install what is missing, configure once, and build incrementally.
BUILD ?= build
ARGS ?=
JOBS ?= $(shell nproc)

define setup
	bash scripts/install-deps
	test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)
endef

.PHONY: run test

run:
	$(setup)
	$(BUILD)/reelwarden $(ARGS)

test:
	$(setup)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600
	# The core's Windows build, with its tests under Wine.
	JOBS=$(JOBS) bash scripts/test-windows
