#!/usr/bin/env bash
# The speed benchmark in one command: installs the peers (tools/packages.sh
# bench), builds the plug-in and the benchmark, checks the plug-in against
# the reference over 2 x 10^7 deviates, runs the plug-in, the generator's
# chain alone, every peer and the Boost plug-in (bench/boost_plugin.cpp,
# called through the same emulated host) pinned to one core (with the
# replay floor of bench/replay.h), counts how often the rejection method
# falls back to the exact maths (bench/decision_rates), counts instructions
# per deviate with callgrind, and writes the report. Takes about 6 minutes
# once the packages are installed.
#
#   bench/run.sh [--cpu N] [--repetitions N] [-j JOBS] [--update-results]
#
# --cpu: the core the timed runs are pinned to (default: the last one);
# --repetitions: runs per measurement, 2 or more, of which the median is
# reported (default 5); -j: build jobs (default: every core). The report goes to
# build-bench/speed.md, or with --update-results to the committed
# bench/results/speed.md.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-bench
cpu=$(($(nproc) - 1))
repetitions=5
jobs=$(nproc)
report=$build/speed.md
usage() {
  echo "usage: bench/run.sh [--cpu N] [--repetitions N] [-j JOBS] [--update-results]" >&2
  exit 2
}
while [ $# -gt 0 ]; do
  case "$1" in
    --cpu) [ $# -ge 2 ] || usage; cpu=$2; shift 2 ;;
    --repetitions) [ $# -ge 2 ] || usage; repetitions=$2; shift 2 ;;
    -j) [ $# -ge 2 ] || usage; jobs=$2; shift 2 ;;
    --update-results) report=$root/bench/results/speed.md; shift ;;
    *) usage ;;
  esac
done
# The report takes the median of the repetitions, which the benchmark
# library reports from two on.
case "$repetitions" in
  ''|*[!0-9]*|0|1) echo "bench/run.sh: --repetitions takes a whole number from 2 on" >&2; exit 2 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The build has the tests on: identity_test is one of them.
tools/packages.sh tests bench

tools/drop_stale_cache.sh "$build"
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs" >/dev/null

echo "identity with the reference over 2 x 10^7 deviates" >&2
BNLDEV_IDENTITY_SCALE=2 "$build/identity_test" >"$work/identity.txt" 2>&1 ||
  { cat "$work/identity.txt" >&2; exit 1; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
# The cores' counters around the timed runs: the report says how busy the
# other cores were meanwhile.
cp /proc/stat "$work/stat_before"
echo "plug-in and C++ peers on core $cpu" >&2
taskset -c "$cpu" "$build/bnldev_bench" --benchmark_repetitions="$repetitions" \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/cpp.json"
echo "numpy" >&2
# numpy's binomial generators use no BLAS, but OpenBLAS reads these at load.
env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE taskset -c "$cpu" /usr/bin/python3 \
  bench/peers.py 10000000 "$repetitions" >"$work/numpy.json"
echo "R" >&2
taskset -c "$cpu" Rscript bench/peers.R 1e7 "$repetitions" >"$work/r.tsv"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
cp /proc/stat "$work/stat_after"
echo "decision rates" >&2
"$build/decision_rates" >"$work/decision_rates.md"
echo "instruction counts" >&2
bench/profile.sh "$build" >"$work/profile.md"

/usr/bin/python3 bench/report.py "$work" "$cpu" "$repetitions" "$load_before" "$load_after" \
  >"$report"
echo "wrote $report" >&2
