#!/usr/bin/env bash
# Fuzzes the core's XML state text and preset file readers for a short while (45 seconds,
# or as many as given) with clang's libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, starting from the corpus in tests/core/xml_reader_corpus.
# Skipped, with a message, where clang or its fuzzer runtime is not installed. Inputs that
# make a reader fail land in build-fuzz/artifacts/; add them to the corpus once mended.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-45}"
bash scripts/setup.sh tests

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed; fuzzing skipped"
  exit 0
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1; then
  echo "fuzz: clang's libFuzzer runtime is not installed; fuzzing skipped"
  exit 0
fi

folder=build-fuzz
cmake -S . -B "$folder" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUORLIN_SANITIZE=address \
  -DQUORLIN_FUZZ=ON >/dev/null
cmake --build "$folder" -j "$(nproc)" --target xml_reader_fuzzer >&2

# New inputs go into a scratch corpus; the checked-in one is only read.
corpus="$probe/corpus"
artifacts="$folder/artifacts"
mkdir -p "$corpus" "$artifacts"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$folder/tests/core/xml_reader_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" tests/core/xml_reader_corpus
