#!/usr/bin/env bash
# Checks that every C++ source and header is laid out as .clang-format says; lists the files
# that are not. `bash scripts/check-format.sh --fix` lays them out instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh tests
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${sources[@]}"
  exit 0
fi
unformatted=()
for file in "${sources[@]}"; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "Not laid out as .clang-format says (bash scripts/check-format.sh --fix):"
  printf '  %s\n' "${unformatted[@]}"
  exit 1
fi
echo "All ${#sources[@]} C++ files are laid out as .clang-format says."
