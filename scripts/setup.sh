#!/usr/bin/env bash
# Installs the Debian packages that are missing, as root or with sudo. Without an argument:
# what the build of the plug-in's bundle, the window system and the host program needs, and
# the fonts the editor's text is drawn with. With "tests": those and what the tests, the
# benchmarks, the format check and the fuzzing need. Does nothing when all are present.
set -euo pipefail

build_packages=(
  cmake g++ make pkg-config
  libpng-dev zlib1g-dev libstk-dev libtinyxml-dev libsndfile1-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
)
# The text tests draw italic text too, which needs a face with a slant (DejaVu's extra faces).
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  valgrind clang libclang-rt-dev clang-format
  fonts-dejavu-extra
)

case "${1:-}" in
  "") with_tests=false ;;
  tests) with_tests=true ;;
  *)
    echo "usage: setup.sh [tests]" >&2
    exit 2
    ;;
esac

# Prints the given packages that are not installed, one a line.
missing_of() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || echo "$package"
  done
}

mapfile -t missing_build < <(missing_of "${build_packages[@]}")
missing_tests=()
"$with_tests" && mapfile -t missing_tests < <(missing_of "${test_packages[@]}")
[ ${#missing_build[@]} -eq 0 ] && [ ${#missing_tests[@]} -eq 0 ] && exit 0

[ ${#missing_build[@]} -gt 0 ] && echo "Installing the build's packages: ${missing_build[*]}"
[ ${#missing_tests[@]} -gt 0 ] && echo "Installing the tests' packages: ${missing_tests[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
  "${missing_build[@]}" "${missing_tests[@]}"
