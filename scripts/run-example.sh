#!/usr/bin/env bash
# The main job: installs what is missing, builds everything, then runs the stand-in host
# with no arguments: the built-in test signal goes through the plug-in in both
# sonification modes with the editor open, and the audio, the meter files and the
# editor's pictures land in ./quorlin-output.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
folder=$(bash scripts/build.sh)
"$folder/host/quorlin-host"
