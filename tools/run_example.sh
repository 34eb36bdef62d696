#!/usr/bin/env bash
# The first command of a newcomer: installs what the plug-in and the runner
# need (tools/packages.sh main), builds them in build/ and runs the plug-in
# through the emulated host on the bundled example, printing its ten
# observations with the result column k. Safe to run again: nothing is
# reinstalled, and an up-to-date build is not rebuilt.
#
#   tools/run_example.sh [-j JOBS]      (JOBS: build jobs, default every core)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
if [ "${1:-}" = "-j" ] && [ $# -ge 2 ]; then
  jobs=$2
  shift 2
fi
[ $# -eq 0 ] || { echo "usage: tools/run_example.sh [-j JOBS]" >&2; exit 2; }

tools/packages.sh main

# A build/ that tools/test.sh configured (with the tests) is used as it is;
# a new one is configured without the tests, which need more packages.
tools/drop_stale_cache.sh build
if [ ! -f build/CMakeCache.txt ]; then
  echo "Configuring build/" >&2
  mkdir -p build
  cmake --preset default -DBNLDEV_BUILD_TESTS=OFF >build/configure.log 2>&1 ||
    { cat build/configure.log >&2; exit 1; }
fi
echo "Building bnlrun and the plug-in in build/" >&2
if ! cmake --build build -j "$jobs" --target bnlrun bnldev_plugin >build/build.log 2>&1; then
  tail -n 40 build/build.log >&2
  echo "the build failed (log: build/build.log)" >&2
  exit 1
fi

echo "build/bnlrun examples/ten.csv p n k" >&2
build/bnlrun examples/ten.csv p n k
