#!/usr/bin/env bash
# Usage: check_test_names.sh CTEST BUILD_FOLDER
# Lists the names CTest gives the tests of the build folder and fails, naming them, when one
# is longer than 120 characters or has a character other than letters, digits, '_', '.' and
# '/'. A name that carries a dump of its parameter (bytes, addresses, spaces) differs from
# run to run, so such a test could not be picked or compared by name.
set -euo pipefail

ctest=$1
folder=$2
limit=120

names=$(cd "$folder" && "$ctest" -N | sed -n 's/^ *Test *#[0-9]*: //p')
if [ -z "$names" ]; then
  echo "no tests listed in $folder"
  exit 1
fi
bad=$(grep -Ev "^[A-Za-z0-9_./]{1,$limit}\$" <<<"$names" || true)
if [ -n "$bad" ]; then
  echo "Test names longer than $limit characters or not of letters, digits, '_', '.' and '/':"
  cut -c1-200 <<<"$bad"
  exit 1
fi
echo "All $(wc -l <<<"$names") test names are short and plain."
