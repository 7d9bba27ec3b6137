#!/usr/bin/env bash
# Installs what is missing for the build and the tests, builds everything and runs the
# tests. With "address" the tests run under AddressSanitizer and UndefinedBehaviorSanitizer;
# with "thread" the tests that run several threads run under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitizer="${1:-}"
bash scripts/setup.sh tests
folder=$(bash scripts/build.sh "$sanitizer")

selection=()
[ "$sanitizer" = thread ] && selection=(-L threads)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
ctest --test-dir "$folder" --output-on-failure -j "$(nproc)" "${selection[@]}"
