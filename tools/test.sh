#!/usr/bin/env bash
# The second command of a newcomer, and the last step of CI: installs what
# the build and every test need (tools/packages.sh main tests), configures
# and builds everything in build/ and runs every test with CTest. Safe to run
# again: nothing is reinstalled, and an up-to-date build is not rebuilt.
#
#   tools/test.sh [-j JOBS] [--build-only]
#
# JOBS: build and test jobs, default every core. --build-only stops after the
# build, for steps that need the built tree before the tests run.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
build_only=false
while [ $# -gt 0 ]; do
  case "$1" in
    -j) [ $# -ge 2 ] || { echo "usage: tools/test.sh [-j JOBS] [--build-only]" >&2; exit 2; }
        jobs=$2; shift 2 ;;
    --build-only) build_only=true; shift ;;
    *) echo "usage: tools/test.sh [-j JOBS] [--build-only]" >&2; exit 2 ;;
  esac
done

tools/packages.sh main tests

mkdir -p build
tools/drop_stale_cache.sh build
echo "Configuring build/" >&2
cmake --preset default >build/configure.log 2>&1 ||
  { cat build/configure.log >&2; exit 1; }
echo "Building in build/" >&2
if ! cmake --build --preset default -j "$jobs" >build/build.log 2>&1; then
  tail -n 40 build/build.log >&2
  echo "the build failed (log: build/build.log)" >&2
  exit 1
fi
$build_only && exit 0
ctest --preset default -j "$jobs"
