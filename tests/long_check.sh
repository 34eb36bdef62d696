#!/usr/bin/env bash
# The long exactness check (tests/long_check.cpp): the deviate module
# against the reference over 1.2 x 10^8 deviates in 8 parts, every deviate
# and the whole generator compared after every one, run JOBS parts at a
# time (default 4). Builds build/long_check first. Writes what each part
# checked to tests/long_check.txt, the committed record; the parts' inputs
# do not depend on JOBS, so neither does the record. Exit code 1 on the
# first difference.
#
#   tests/long_check.sh [-j JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=4
while [ $# -gt 0 ]; do
  case "$1" in
    -j) [ $# -ge 2 ] || { echo "usage: tests/long_check.sh [-j JOBS]" >&2; exit 2; }
        jobs=$2; shift 2 ;;
    *) echo "usage: tests/long_check.sh [-j JOBS]" >&2; exit 2 ;;
  esac
done

parts=8
per_part=15000000
tools/test.sh -j "$jobs" --build-only
cmake --build build --target long_check -j "$jobs" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seq 0 $((parts - 1)) |
  xargs -P "$jobs" -I{} sh -c 'build/long_check {} '"$parts $per_part"' > '"$work"'/part-{}.txt' ||
  { cat "$work"/part-*.txt | grep DIFFERENCE >&2; exit 1; }
{
  echo "The long exactness check (tests/long_check.sh): $parts parts of $per_part deviates."
  for part in $(seq 0 $((parts - 1))); do
    cat "$work/part-$part.txt"
  done
} > tests/long_check.txt
grep -h '^part' tests/long_check.txt
