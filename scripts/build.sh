#!/usr/bin/env bash
# Configures and builds everything, the tests and the benchmarks included, into a build
# folder: build/ by default, build-address/ or build-thread/ for a sanitizer build. Prints
# the folder's path last.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitizer="${1:-}"
folder=build
[ -n "$sanitizer" ] && folder="build-$sanitizer"

cmake -S . -B "$folder" -DQUORLIN_SANITIZE="$sanitizer" -DQUORLIN_TESTS=ON >/dev/null
cmake --build "$folder" -j "$(nproc)" >&2
echo "$PWD/$folder"
