#!/usr/bin/env bash
# Builds the plug-in and the goodness-of-fit tool, draws every cell of the
# grid through the plug-in, with the default methods and with the accurate
# ones, and writes the tables and the plots.
#
#   validate/run.sh [--threads N] [-j JOBS] [--update-results | --out DIR]
#
# Installs what is missing first (tools/packages.sh validate: Boost's headers
# and matplotlib). Writes build-validate/results/ unless --update-results
# (the committed validate/results/) or --out names another folder.
# --threads: drawing threads, -j: build jobs; both default to every core.
# About 5 minutes on one thread and not much less with more: one cell of the
# default methods takes 65 to 85 s, and the accurate cells are drawn one at
# a time.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-validate
out=$build/results
threads=$(nproc)
jobs=$(nproc)
usage() {
  echo "usage: validate/run.sh [--threads N] [-j JOBS] [--update-results | --out DIR]" >&2
  exit 2
}
while [ $# -gt 0 ]; do
  case "$1" in
    --threads) [ $# -ge 2 ] || usage; threads=$2; shift 2 ;;
    -j) [ $# -ge 2 ] || usage; jobs=$2; shift 2 ;;
    --update-results) out=validate/results; shift ;;
    --out) [ $# -ge 2 ] || usage; out=$2; shift 2 ;;
    *) usage ;;
  esac
done

tools/packages.sh validate
tools/drop_stale_cache.sh "$build"
cmake --preset validation >/dev/null
cmake --build --preset validation -j "$jobs"
mkdir -p "$out"
"$build/goodness_of_fit" --plugin "$build/bnldev.plugin" --out "$out" --threads "$threads"
/usr/bin/python3 validate/report.py "$out"
echo "wrote $out/results.md and $out/plots/"
