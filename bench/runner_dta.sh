#!/usr/bin/env bash
# Time and peak memory of bnlrun with a .dta input, streamed a range of
# observations at a time, against the whole-file path of an earlier
# revision (BENCH_BEFORE, by default the last one that held a .dta input
# whole), measured with /usr/bin/time -v. For each number of rows
# (BENCH_SIZES, by default 10^7 and 10^8) the p,n table of
# bench/rows_table.cpp is made a .dta file by bnlrun (CSV to .dta, measured
# too), then both builds run:
#   - .dta to .dta (a note added, RESULT a new double);
#   - .dta to CSV.
# Goal: a peak of at most 100 MB at every size, the time no worse than the
# whole-file path's. Every file goes to the temporary folder (some 7 GB at
# once for 10^8 rows). BENCH_JOBS sets the build jobs (default every core).
#
#   bash bench/runner_dta.sh   # builds build-runner-bench/ and the earlier revision
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-runner-bench
before=${BENCH_BEFORE:-035dc54}
sizes=${BENCH_SIZES:-10000000 100000000}
work=$(mktemp -d)
trap 'git -C "$root" worktree remove --force "$work/before" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBNLDEV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "${BENCH_JOBS:-$(nproc)}" --target bnlrun bnldev_plugin >/dev/null
git -C "$root" worktree add --detach "$work/before" "$before" >/dev/null 2>&1
cmake -S "$work/before" -B "$work/before-build" -DCMAKE_BUILD_TYPE=Release \
  -DBNLDEV_BUILD_TESTS=OFF >/dev/null
cmake --build "$work/before-build" -j "${BENCH_JOBS:-$(nproc)}" --target bnlrun bnldev_plugin \
  >/dev/null
g++ -O2 -std=c++17 bench/rows_table.cpp -o "$work/rows_table"

# Seconds and peak resident kilobytes of one command.
measure() {
  /usr/bin/time -v "$@" 2>"$work/time.txt" >/dev/null
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; seconds = s }
              /Maximum resident set size/ { kb = $2 }
              END { printf "%.2f %d\n", seconds, kb }' "$work/time.txt"
}
line() {
  awk -v what="$1" -v rows="$2" -v s="$3" -v kb="$4" \
    'BEGIN { printf "| %s | %d | %.2f | %.1f |\n", what, rows, s, kb / 1024 }'
}

printf "| run | rows | seconds | peak MB |\n|---|---:|---:|---:|\n"
for rows in $sizes; do
  "$work/rows_table" "$rows" >"$work/table.csv"
  read -r s kb < <(measure "$build/bnlrun" --quiet --seed 7 -o "$work/table.dta" \
    "$work/table.csv" p n k0)
  rm -f "$work/table.csv"
  line "CSV to .dta" "$rows" "$s" "$kb"
  for side in streamed whole; do
    runner=$build/bnlrun
    [ "$side" = whole ] && runner=$work/before-build/bnlrun
    read -r s kb < <(measure "$runner" --quiet --seed 12 -o "$work/out.dta" \
      "$work/table.dta" p n k)
    line ".dta to .dta, $side" "$rows" "$s" "$kb"
    read -r s kb < <(measure "$runner" --quiet --seed 12 -o "$work/out.csv" \
      "$work/table.dta" p n k)
    line ".dta to CSV, $side" "$rows" "$s" "$kb"
    mv "$work/out.dta" "$work/out-$side.dta"
    mv "$work/out.csv" "$work/out-$side.csv"
  done
  # The same table either way (the .dta files differ only in their time stamp).
  cmp "$work/out-streamed.csv" "$work/out-whole.csv" >&2
  rm -f "$work"/out-*
done
