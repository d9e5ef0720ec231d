#!/bin/sh
# Compares the symbols a shared library exports with the list it is meant to export
# (names demangled, one a line, sorted), and refuses GNU-unique symbols, which would
# keep the library loaded for ever. The sanitizer's own bookkeeping symbols are left out.
# usage: check-exports.sh LIBRARY EXPECTED-LIST
set -eu
library=$1
expected=$2
symbols=$(nm -D --defined-only "$library")
unique=$(printf '%s\n' "$symbols" | awk '$2 == "u" { print $3 }')
if [ -n "$unique" ]; then
  echo "$library has GNU-unique symbols, which keep it loaded:" >&2
  printf '%s\n' "$unique" | c++filt >&2
  exit 1
fi
printf '%s\n' "$symbols" | awk 'NF == 3 && $3 !~ /^__odr_asan/ { print $3 }' | c++filt | LC_ALL=C sort -u |
  diff -u "$expected" - >&2 || { echo "$library exports other symbols than $expected lists" >&2; exit 1; }
