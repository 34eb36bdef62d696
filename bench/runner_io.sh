#!/usr/bin/env bash
# Time and peak memory of bnlrun on long and wide CSV tables, against a
# plain C++ program that parses the same CSV into doubles and writes it back
# (bench/csv_baseline.cpp), measured with /usr/bin/time -v. For each number
# of rows (BENCH_SIZES, by default 10^7, 10^8 and 10^9) a table of p,n made
# by bench/rows_table.cpp (about 9.4 bytes a row):
#   - bnlrun with deviates, the table read from the file;
#   - the same with the table from a pipe (standard input);
#   - bnlrun with every p missing (no deviate drawn);
#   - the baseline, where the memory can hold it (it keeps every value, 8
#     bytes each, in vectors that grow by doubling).
# At the first size also the rows with an identifier and a name as text
# columns, and one row of 10^6 columns.
# Goals at every size: a peak of at most 100 MB, and bnlrun within 1.5 x
# the baseline plus the deviates' own time (bnlrun with deviates minus
# bnlrun without); where the baseline cannot run, 1.5 x its time at the
# largest size it ran, scaled by the rows. The output goes to a file beside
# the input (about 11.4 bytes a row), so the largest size needs some 40 GB
# of free disk in the temporary folder at once.
# BENCH_JOBS sets the build jobs (default every core).
#
#   bash bench/runner_io.sh     # builds build-runner-bench/ first
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-runner-bench
sizes=${BENCH_SIZES:-10000000 100000000 1000000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBNLDEV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "${BENCH_JOBS:-$(nproc)}" --target bnlrun >/dev/null
g++ -O2 -std=c++17 -ffp-contract=off bench/csv_baseline.cpp -o "$work/csv_baseline"
g++ -O2 -std=c++17 bench/rows_table.cpp -o "$work/rows_table"

# Seconds and peak resident kilobytes of one command.
measure() {
  /usr/bin/time -v "$@" 2>"$work/time.txt" >/dev/null
  summary
}
# The same for bnlrun reading the file from a pipe.
measure_pipe() {
  local file=$1
  shift
  cat "$file" | /usr/bin/time -v "$@" 2>"$work/time.txt" >/dev/null
  summary
}
summary() {
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; seconds = s }
              /Maximum resident set size/ { kb = $2 }
              END { printf "%.2f %d\n", seconds, kb }' "$work/time.txt"
}
# One line of the table: the run, the rows, seconds and peak kilobytes.
line() {
  awk -v what="$1" -v rows="$2" -v s="$3" -v kb="$4" \
    'BEGIN { printf "| %s | %d | %.2f | %.1f |\n", what, rows, s, kb / 1024 }'
}

available_kb=$(awk '/MemAvailable:/ { print $2 }' /proc/meminfo)
printf "| run | rows | seconds | peak MB |\n|---|---:|---:|---:|\n"
goals=""
base_per_row=""
first=true
for rows in $sizes; do
  "$work/rows_table" "$rows" >"$work/rows.csv"
  "$work/rows_table" "$rows" missing >"$work/missing.csv"
  # The baseline's vectors: 16 bytes a row, up to twice that while growing.
  if [ $((rows * 32 / 1024)) -lt "$available_kb" ]; then
    read -r base_s base_kb < <(measure "$work/csv_baseline" "$work/rows.csv" "$work/out.csv")
    line "csv_baseline" "$rows" "$base_s" "$base_kb"
    base_per_row=$(awk -v s="$base_s" -v r="$rows" 'BEGIN { print s / r }')
    base_note="$base_s s"
  else
    base_s=$(awk -v p="$base_per_row" -v r="$rows" 'BEGIN { printf "%.2f", p * r }')
    base_note="$base_s s (scaled by the rows; it cannot hold this table)"
  fi
  rm -f "$work/out.csv"
  read -r run_s run_kb < <(measure "$build/bnlrun" --arg 12 -o "$work/out.csv" "$work/rows.csv" p n k)
  line "bnlrun, deviates, from the file" "$rows" "$run_s" "$run_kb"
  rm -f "$work/out.csv"
  read -r pipe_s pipe_kb < <(measure_pipe "$work/rows.csv" "$build/bnlrun" --arg 12 -o "$work/out.csv" - p n k)
  line "bnlrun, deviates, from a pipe" "$rows" "$pipe_s" "$pipe_kb"
  rm -f "$work/out.csv"
  read -r missing_s missing_kb < <(measure "$build/bnlrun" --arg 12 -o "$work/out.csv" "$work/missing.csv" p n k)
  line "bnlrun, every p missing" "$rows" "$missing_s" "$missing_kb"
  rm -f "$work/out.csv" "$work/missing.csv"
  if $first; then
    first=false
    # A study's own file: an identifier and a name beside the numbers, kept as text.
    awk -F, 'NR == 1 { print "id,name," $0; next } { printf "%d,subject %d,%s\n", NR - 1, (NR * 31) % 1000, $0 }' \
      "$work/rows.csv" >"$work/text.csv"
    read -r text_s text_kb < <(measure "$build/bnlrun" --arg 12 -o "$work/out.csv" "$work/text.csv" p n k)
    line "bnlrun, id and name as text beside p and n" "$rows" "$text_s" "$text_kb"
    rm -f "$work/text.csv" "$work/out.csv"
    python3 -c "
import sys
n = 10**6
names = ['c%d' % i for i in range(n - 2)] + ['p', 'n']
sys.stdout.write(','.join(names) + '\n' + ','.join(['1'] * (n - 2) + ['0.5', '10']) + '\n')
" >"$work/wide.csv"
    read -r wide_s wide_kb < <(measure "$build/bnlrun" --arg 12 -o "$work/out.csv" "$work/wide.csv" p n k)
    line "bnlrun, 10^6 columns, one row" 1 "$wide_s" "$wide_kb"
    rm -f "$work/wide.csv" "$work/out.csv"
  fi
  rm -f "$work/rows.csv"
  goals+=$(awk -v rows="$rows" -v bs="$base_s" -v note="$base_note" -v rs="$run_s" -v ps="$pipe_s" \
    -v ms="$missing_s" -v rk="$run_kb" -v pk="$pipe_kb" -v mk="$missing_kb" 'BEGIN {
    deviates = rs - ms
    limit = 1.5 * bs + deviates
    peak = rk > pk ? rk : pk
    peak = peak > mk ? peak : mk
    printf "- %d rows: time %.2f s from the file, %.2f s from a pipe, against 1.5 x %s + %.2f s (deviates) = %.2f s: %s; peak %.1f MB <= 100: %s\n",
      rows, rs, ps, note, deviates, limit, (rs <= limit && ps <= limit) ? "met" : "NOT MET",
      peak / 1024, peak <= 100 * 1024 ? "met" : "NOT MET"
  }')$'\n'
done
printf "\n%s" "$goals"
