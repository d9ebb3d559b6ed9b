# make          build for PYTHON into BUILD; PYTHONPATH=BUILD/python then imports pexalo.svg
# make example  install what is missing, build, and run the main job on a sample
# make test     install what is missing, build for every supported interpreter found, run all tests
# make bench    build, then time generated member calls against a hand-written baseline module, the
#               import and the DOM against lxml's, how the cost of a step grows with what is held, and
#               SVG to PNG conversion against rsvg-convert
# make fuzz     build the libFuzzer targets of the text parsers with clang into BUILD-fuzz (docs/fuzzing.md)
PYTHON ?= python3
# The interpreter's real path: a pyenv shim of a version that is not selected does not run.
PYTHON_EXE := $(or $(shell scripts/python_path.sh $(PYTHON)),$(PYTHON))
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all example test bench fuzz format clean

all:
	cmake -S . -B $(BUILD) -G Ninja -DPython_EXECUTABLE=$(PYTHON_EXE)
	cmake --build $(BUILD) -j $(JOBS)

example:
	scripts/setup.sh
	$(MAKE) all
	PYTHONPATH=$(BUILD)/python $(PYTHON_EXE) examples/main_job.py $(BUILD)/example

test:
	BUILD=$(BUILD) PYTHON=$(PYTHON_EXE) JOBS=$(JOBS) scripts/test.sh

bench: all
	cmake --build $(BUILD) -j $(JOBS) --target pexalo_bench_base
	PYTHONPATH=$(BUILD)/python:$(BUILD)/tests/python:$(BUILD)/bench $(PYTHON_EXE) bench/bench_calls.py
	PYTHONPATH=$(BUILD)/python $(PYTHON_EXE) bench/bench_import.py
	PYTHONPATH=$(BUILD)/python $(PYTHON_EXE) bench/bench_dom.py
	PYTHONPATH=$(BUILD)/python:$(BUILD)/tests/python $(PYTHON_EXE) bench/bench_growth.py
	PYTHONPATH=$(BUILD)/python $(PYTHON_EXE) bench/bench_render.py

fuzz:
	cmake -S tests/fuzz -B $(BUILD)-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(BUILD)-fuzz -j $(JOBS)

format:
	git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' | xargs -0 -r clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD)-py* $(BUILD)-sanitize $(BUILD)-wheel $(BUILD)-fuzz
