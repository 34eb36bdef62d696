#!/usr/bin/env bash
# Time and peak memory of bnlrun on long and wide CSV tables, against a
# plain C++ program that parses the same CSV into doubles and writes it back
# (bench/csv_baseline.cpp), measured with /usr/bin/time -v:
#   - 10^7 rows of p,n (about 90 MB): bnlrun with deviates, bnlrun with
#     every p missing (no deviate drawn), and the baseline;
#   - the same rows with an identifier and a name as text columns;
#   - one row of 10^6 columns.
# Goals at 10^7 rows: bnlrun within 1.5 x the baseline plus the deviates'
# own time (bnlrun with deviates minus bnlrun without), and a peak of at
# most 40 bytes per row. BENCH_ROWS sets the rows (10^8 runs where memory
# allows).
# BENCH_JOBS sets the build jobs (default every core).
#
#   bash bench/runner_io.sh     # builds build-runner-bench/ first
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-runner-bench
rows=${BENCH_ROWS:-10000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBNLDEV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "${BENCH_JOBS:-$(nproc)}" --target bnlrun >/dev/null
g++ -O2 -std=c++17 -ffp-contract=off bench/csv_baseline.cpp -o "$work/csv_baseline"

awk -v rows="$rows" 'BEGIN { print "p,n"; for (i = 1; i <= rows; i++) printf "0.%03d,%d\n", (i * 7919) % 1000, i % 100 + 1 }' \
  >"$work/rows.csv"
awk -F, 'NR == 1 { print; next } { print ".," $2 }' "$work/rows.csv" >"$work/missing.csv"
# A study's own file: an identifier and a name beside the numbers, kept as text.
awk -F, 'NR == 1 { print "id,name," $0; next } { printf "%d,subject %d,%s\n", NR - 1, (NR * 31) % 1000, $0 }' \
  "$work/rows.csv" >"$work/text.csv"
python3 -c "
import sys
n = 10**6
names = ['c%d' % i for i in range(n - 2)] + ['p', 'n']
sys.stdout.write(','.join(names) + '\n' + ','.join(['1'] * (n - 2) + ['0.5', '10']) + '\n')
" >"$work/wide.csv"

# Seconds and peak resident kilobytes of one command.
measure() {
  /usr/bin/time -v "$@" 2>"$work/time.txt" >/dev/null
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; seconds = s }
              /Maximum resident set size/ { kb = $2 }
              END { printf "%.2f %d\n", seconds, kb }' "$work/time.txt"
}

read -r base_s base_kb < <(measure "$work/csv_baseline" "$work/rows.csv" "$work/out.csv")
read -r run_s run_kb < <(measure "$build/bnlrun" --arg 12 -o "$work/out.csv" "$work/rows.csv" p n k)
read -r missing_s missing_kb < <(measure "$build/bnlrun" --arg 12 -o "$work/out.csv" "$work/missing.csv" p n k)
read -r wide_s wide_kb < <(measure "$build/bnlrun" --arg 12 -o "$work/out.csv" "$work/wide.csv" p n k)
read -r text_s text_kb < <(measure "$build/bnlrun" --arg 12 -o "$work/out.csv" "$work/text.csv" p n k)

awk -v rows="$rows" -v bs="$base_s" -v bk="$base_kb" -v rs="$run_s" -v rk="$run_kb" \
  -v ms="$missing_s" -v mk="$missing_kb" -v ws="$wide_s" -v wk="$wide_kb" \
  -v ts="$text_s" -v tk="$text_kb" 'BEGIN {
  deviates = rs - ms
  printf "| run | rows | seconds | peak MB | bytes per row |\n|---|---:|---:|---:|---:|\n"
  printf "| csv_baseline | %d | %.2f | %.0f | %.1f |\n", rows, bs, bk / 1024, bk * 1024 / rows
  printf "| bnlrun, deviates | %d | %.2f | %.0f | %.1f |\n", rows, rs, rk / 1024, rk * 1024 / rows
  printf "| bnlrun, every p missing | %d | %.2f | %.0f | %.1f |\n", rows, ms, mk / 1024, mk * 1024 / rows
  printf "| bnlrun, id and name as text beside p and n | %d | %.2f | %.0f | %.1f |\n", rows, ts, tk / 1024, tk * 1024 / rows
  printf "| bnlrun, 10^6 columns, one row | 1 | %.2f | %.0f | |\n\n", ws, wk / 1024
  limit = 1.5 * bs + deviates
  printf "time goal: %.2f s <= 1.5 x %.2f + %.2f (deviates) = %.2f s: %s\n", rs, bs, deviates, limit, rs <= limit ? "met" : "NOT MET"
  printf "memory goal: %.1f bytes per row <= 40: %s\n", rk * 1024 / rows, rk * 1024 / rows <= 40 ? "met" : "NOT MET"
}'
