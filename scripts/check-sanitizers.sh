#!/usr/bin/env bash
# Builds the core tests and the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (one build folder, build-check/, with the fuzz build's flags), runs the
# core tests, then runs each fuzz target over its corpus for a few seconds. Any finding fails.
#
# A fuzz target is found by its rule: fuzz/NAME_fuzz.cpp builds the target NAME_fuzz, whose seed
# corpus is the folder fuzz/corpus/NAME. A target added that way runs here without an edit.
#
#   scripts/check-sanitizers.sh [SECONDS_PER_FUZZ_TARGET]   (default 10)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
folder=build-check

fuzzers=()
for source in fuzz/*_fuzz.cpp; do
  name="$(basename "$source" _fuzz.cpp)"
  if [ ! -d "fuzz/corpus/$name" ]; then
    echo "fuzz target ${name}_fuzz has no corpus folder fuzz/corpus/$name" >&2
    exit 1
  fi
  fuzzers+=("$name")
done

if [ ! -f "$folder/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  # -O1: the sanitizers' usual level, quick to build and still quick to run.
  cmake -S . -B "$folder" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DTAMBERLY_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O1 "${launcher[@]}"
fi
targets=(core_tests)
for name in "${fuzzers[@]}"; do targets+=("${name}_fuzz"); done
cmake --build "$folder" --parallel "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$folder" --output-on-failure --parallel "$(nproc)" -L core

for name in "${fuzzers[@]}"; do
  # New inputs go to a scratch folder, so the corpus in the repository stays as it is.
  scratch="$(mktemp -d)"
  echo "fuzzing ${name}_fuzz for ${seconds}s over fuzz/corpus/$name"
  "$folder/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    "$scratch" "fuzz/corpus/$name" >"$scratch.log" 2>&1 || {
    tail -n 60 "$scratch.log" >&2
    echo "${name}_fuzz found a fault; the input is in the log above" >&2
    exit 1
  }
  grep -E '^stat::number_of_executed_units|^Done' "$scratch.log" || true
  rm -rf "$scratch" "$scratch.log"
done
echo "sanitizers: core tests and ${#fuzzers[@]} fuzz targets clean"
