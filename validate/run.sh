#!/usr/bin/env bash
# Builds the plug-in and the goodness-of-fit tool, draws every cell of the
# grid through the plug-in and writes the table and the plots.
#
#   validate/run.sh [OUTPUT_DIR]     (default validate/results)
#
# Needs Boost's headers (libboost-dev) and Debian's python3-matplotlib.
# About two minutes on 12 cores; the threads default to all cores
# (GOF_THREADS overrides).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-validate}
out=${1:-validate/results}
threads=${GOF_THREADS:-$(nproc)}
cmake -S . -B "$build" -DBNLDEV_BUILD_VALIDATION=ON -DBNLDEV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target goodness_of_fit
"$build/goodness_of_fit" --plugin "$build/bnldev.plugin" --out "$out" --threads "$threads"
/usr/bin/python3 validate/report.py "$out"
echo "wrote $out/results.md and $out/plots/"
