#!/usr/bin/env bash
# The main job: installs what the build needs (none of the tests' tools), builds the host
# program with the plug-in's bundle and the window system into build/, then runs the
# stand-in host with no arguments: the built-in test signal goes through the plug-in in
# both sonification modes with the editor open, and the audio, the meter files and the
# editor's pictures land in ./quorlin-output.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
# A new build folder is set up without the tests; one that scripts/test.sh set up keeps
# them (the host and the bundle are built the same either way).
folder=build
configure=()
[ -f "$folder/CMakeCache.txt" ] || configure=(-DQUORLIN_TESTS=OFF)
cmake -S . -B "$folder" "${configure[@]}" >/dev/null
cmake --build "$folder" -j "$(nproc)" --target quorlin-host
"$folder/host/quorlin-host"
