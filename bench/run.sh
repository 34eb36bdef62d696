#!/usr/bin/env bash
# The speed benchmark in one command: installs the peers (Debian packages),
# builds the plug-in and the benchmark, checks the plug-in against the
# reference over 2 x 10^7 deviates, runs the plug-in and every peer pinned to
# one core, counts instructions per deviate with callgrind, and writes
# bench/RESULTS.md. Takes about 5-10 minutes.
#
#   bash bench/run.sh            # BENCH_CPU=N picks the core (default: the last)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-bench
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
repetitions=${BENCH_REPETITIONS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

packages=(g++ cmake libcli11-dev libgtest-dev libbenchmark-dev libboost-dev libgsl-dev
  python3-numpy python3-threadpoolctl r-base-core valgrind)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBNLDEV_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

echo "identity with the reference over 2 x 10^7 deviates" >&2
BNLDEV_IDENTITY_SCALE=2 "$build/identity_test" >"$work/identity.txt" 2>&1 ||
  { cat "$work/identity.txt" >&2; exit 1; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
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
echo "instruction counts" >&2
bench/profile.sh "$build" >"$work/profile.md"

/usr/bin/python3 bench/report.py "$work" "$cpu" "$repetitions" "$load_before" "$load_after" \
  >bench/RESULTS.md
echo "wrote bench/RESULTS.md" >&2
