#!/usr/bin/env bash
# Builds and runs the measurements that the help, the README and
# docs/maths.md quote, and writes their tables into validate/results/
# (or into --out DIR):
#
#   first_draws.md      the first uniforms after seeding, over 10^7 seeds,
#                       and how many dropped draws take their lean away
#   stream_lattices.md  the spectral figures of the multipliers between
#                       the streams of one seed, and of candidate spacings
#   cross_streams.md    deviates of streams i and i + d correlated over
#                       10^7 draws
#   default_law.md      the law of the default methods, 10^7 deviates a cell
#
#   validate/measure.sh [-j JOBS] [--out DIR]
#
# About 5 minutes in all on 4 cores; run by hand, the results
# committed. tests/docs compares the statements quoted from them with the
# committed tables.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-validate
out=validate/results
jobs=4
usage() {
  echo "usage: validate/measure.sh [-j JOBS] [--out DIR]" >&2
  exit 2
}
while [ $# -gt 0 ]; do
  case "$1" in
    -j) [ $# -ge 2 ] || usage; jobs=$2; shift 2 ;;
    --out) [ $# -ge 2 ] || usage; out=$2; shift 2 ;;
    *) usage ;;
  esac
done

tools/packages.sh validate
tools/drop_stale_cache.sh "$build"
cmake --preset validation >/dev/null
cmake --build --preset validation -j "$jobs"
mkdir -p "$out"
# Each table through a temporary file beside it, so that a failed run
# leaves the committed one as it was.
for tool in first_draws stream_lattices cross_streams default_law; do
  temporary=$(mktemp "$out/.$tool.XXXXXX")
  args=()
  [ "$tool" = default_law ] && args=(-j "$jobs")
  if ! "$build/$tool" "${args[@]}" > "$temporary"; then
    rm -f "$temporary"
    echo "measure.sh: $tool failed" >&2
    exit 1
  fi
  chmod 644 "$temporary"
  mv "$temporary" "$out/$tool.md"
  echo "wrote $out/$tool.md"
done
