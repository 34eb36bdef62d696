#!/usr/bin/env bash
# Refreshes the committed package folder dist/ from this checkout, in one
# command: builds the native plug-in in build/ (as tools/test.sh does) and,
# with tools/cross_build.sh, the plug-in of every other platform that the
# package's G lines name (each cross build runs its target's tests); then
# assembles dist/ with tools/assemble_package.py and proves it with
# tools/check_release.sh, as CI does. Commit dist/ afterwards if git shows
# it changed.
#
#   tools/release.sh [-j JOBS]      (JOBS: build and test jobs, default every core)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
if [ "${1:-}" = "-j" ] && [ $# -ge 2 ]; then
  jobs=$2
  shift 2
fi
[ $# -eq 0 ] || { echo "usage: tools/release.sh [-j JOBS]" >&2; exit 2; }

# The cross build target of each plug-in the package names.
targets=()
for source in $(awk '$1 == "G" || $1 == "g" {print $3}' stata/rbinomdev.pkg | sort -u); do
  case "$source" in
    bnldev_linux64.plugin) ;;
    bnldev_win64.plugin) targets+=(windows-x86_64) ;;
    bnldev_macarm64.plugin) targets+=(macos-arm64) ;;
    bnldev_macintel64.plugin) targets+=(macos-x86_64) ;;
    *) echo "release.sh: no build target for $source" >&2; exit 1 ;;
  esac
done

tools/packages.sh main tests
cmake --preset default > /dev/null
cmake --build build -j "$jobs" > /dev/null
if [ "${#targets[@]}" -gt 0 ]; then
  tools/cross_build.sh -j "$jobs" "${targets[@]}"
fi
python3 tools/assemble_package.py --build build --out dist
tools/check_release.sh --build build
git status --short -- dist
