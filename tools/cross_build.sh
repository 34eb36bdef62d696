#!/usr/bin/env bash
# Builds the plug-in, the emulated host and the test programs for each
# target, runs the whole test suite of each target on this machine (i686
# directly, aarch64 under qemu-user, Windows under wine, the macOS plug-ins
# through the tests' Mach-O loader in a Linux build: x86-64 natively, arm64
# under qemu-user with the aarch64 build), then compares the
# conformance digests (the deviates of a million observations with the
# default methods and with the accurate ones, of another million in runs of
# one input with both, and the bits of exp, log and tan) of all targets with
# each other and with the committed ones.
#
#   tools/cross_build.sh [-j JOBS] [TARGET...]     (-j anywhere; --help)
#
# Targets: linux-x86_64 (native), linux-i686, linux-aarch64, windows-x86_64,
# macos-arm64, macos-x86_64; all six by default. Everything goes to
# build-cross/TARGET; the macOS plug-ins are build-cross/macos-arm64/plugin/
# bnldev.plugin and build-cross/macos-x86_64/plugin/bnldev.plugin, built by
# clang 14 and ld64.lld 14 without an SDK (cmake/toolchains/macos-*.cmake).
# -j: build and test jobs (default: every core). Installs the toolchains,
# qemu-user and wine first where they are missing (tools/packages.sh tests
# cross).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

all_targets=(linux-x86_64 linux-i686 linux-aarch64 windows-x86_64 macos-arm64 macos-x86_64)
usage() {
  echo "usage: tools/cross_build.sh [-j JOBS] [TARGET...]"
  echo "targets: ${all_targets[*]} (default: all)"
}
jobs=$(nproc)
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    -h|--help) usage; exit 0 ;;
    -j) [ $# -ge 2 ] || { usage >&2; exit 2; }
        jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    -*) echo "cross_build.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
case "$jobs" in
  ''|*[!0-9]*|0) echo "cross_build.sh: -j takes a positive number of jobs, not '$jobs'" >&2; exit 2 ;;
esac
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
for target in "${targets[@]}"; do
  case " ${all_targets[*]} " in
    *" $target "*) ;;
    *) echo "cross_build.sh: unknown target $target (known: ${all_targets[*]})" >&2; exit 2 ;;
  esac
done

# Before anything is built, so that a missing toolchain is named rather
# than met as a linker error.
tools/packages.sh tests cross

out=$root/build-cross
mkdir -p "$out"
# The conformance digests by kind: the kind's options of the conformance
# program and its committed digest.
corpora=(results accurate runs runs_accurate)
declare -A corpus_options=([results]="" [accurate]="--accurate" [runs]="--runs"
  [runs_accurate]="--runs --accurate")
declare -A corpus_file=([results]=expected [accurate]=expected_accurate [runs]=expected_runs
  [runs_accurate]=expected_runs_accurate)
declare -A expected
for corpus in "${corpora[@]}"; do
  expected[$corpus]=$(head -c 64 "$root/tests/conformance/${corpus_file[$corpus]}.sha256")
done
maths_expected=$(head -c 64 "$root/tests/conformance/maths_expected.sha256")

start=$SECONDS
step() { printf '\n=== %s: %s (at %d s)\n' "$1" "$2" $((SECONDS - start)); }

# GoogleTest from Debian's source package, built once per target with the
# target's toolchain. MinGW g++ 12 in the win32 thread model gets a custom
# port header (see stand-ins/googletest-mingw/gtest-port.h).
googletest_for() {
  local target=$1 dir=$out/$1
  local source=/usr/src/googletest
  if ls "$dir"/googletest/lib*/cmake/GTest/GTestConfig.cmake > /dev/null 2>&1; then
    return
  fi
  step "$target" "GoogleTest"
  if [ "$target" = windows-x86_64 ]; then
    rm -rf "$dir/googletest-src"
    cp -r /usr/src/googletest "$dir/googletest-src"
    cp "$root/stand-ins/googletest-mingw/gtest-port.h" \
      "$dir/googletest-src/googletest/include/gtest/internal/custom/gtest-port.h"
    source=$dir/googletest-src
  fi
  cmake -S "$source" -B "$dir/googletest-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$target.cmake" \
    -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -Dgtest_disable_pthreads="$([ "$target" = windows-x86_64 ] && echo ON || echo OFF)" \
    -DCMAKE_INSTALL_PREFIX="$dir/googletest" > "$dir/googletest.log"
  cmake --build "$dir/googletest-build" -j "$jobs" >> "$dir/googletest.log"
  cmake --install "$dir/googletest-build" >> "$dir/googletest.log"
}

# The Linux target whose build runs a target's tests: a macOS plug-in is
# loaded by the Mach-O loader in a Linux build for the same processor.
host_for() {
  case "$1" in
    macos-arm64) echo linux-aarch64 ;;
    macos-x86_64) echo linux-x86_64 ;;
    *) echo "$1" ;;
  esac
}

# The command that runs one of the target's programs here.
runner_for() {
  case "$1" in
    linux-aarch64) echo "qemu-aarch64 -L /usr/aarch64-linux-gnu" ;;
    windows-x86_64) echo "env WINEPREFIX=$out/$1/build/wineprefix WINEDEBUG=-all wine" ;;
    *) echo "" ;;
  esac
}

declare -A test_status digest maths_digest
for target in "${targets[@]}"; do
  dir=$out/$target
  mkdir -p "$dir"
  host=$(host_for "$target")
  # The configure preset cross (CMakePresets.json): Ninja, a release build;
  # the build folder and the toolchain are given here.
  options=()
  maths_options=()
  case "$target" in
    macos-*)
      step "$target" "plug-in"
      # Configured afresh every time: the toolchain's flags are cached at the
      # first configure, and this build takes seconds. Every warning an
      # error, as in the clang preset: the arm64 plug-in is the one clang
      # build of the paths without SSE2.
      cmake --fresh --preset cross -B "$dir/plugin" -DBNLDEV_PLUGIN_ONLY=ON \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$target.cmake" > "$dir/plugin-configure.log"
      if ! cmake --build "$dir/plugin" -j "$jobs" > "$dir/plugin-build.log" 2>&1; then
        tail -n 40 "$dir/plugin-build.log"
        echo "$target: plug-in build failed (log: $dir/plugin-build.log)"
        exit 1
      fi
      options+=(-DBNLDEV_PREBUILT_PLUGIN="$dir/plugin/bnldev.plugin"
        -DBNLDEV_PREBUILT_MATHS="$dir/plugin/maths_bundle.bundle")
      maths_options=(--bundle "$dir/plugin/maths_bundle.bundle") ;;
  esac
  if [ "$host" != linux-x86_64 ]; then
    mkdir -p "$out/$host"
    googletest_for "$host"
    gtest_dir=$(ls -d "$out/$host"/googletest/lib*/cmake/GTest)
    options+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$host.cmake" -DGTest_DIR="$gtest_dir")
    case "$host" in
      linux-aarch64|windows-x86_64) options+=(-DCLI11_DIR="$root/cmake/cli11") ;;
    esac
  fi
  step "$target" "build"
  tools/drop_stale_cache.sh "$dir/build"
  cmake --preset cross -B "$dir/build" "${options[@]}" > "$dir/configure.log"
  if ! cmake --build "$dir/build" -j "$jobs" > "$dir/build.log" 2>&1; then
    tail -n 40 "$dir/build.log"
    echo "$target: build failed (log: $dir/build.log)"
    exit 1
  fi

  if [ "$target" = windows-x86_64 ] && [ ! -f "$dir/build/wineprefix/system.reg" ]; then
    step "$target" "wine prefix"
    WINEPREFIX=$dir/build/wineprefix WINEDEBUG=-all wineboot -i > /dev/null 2>&1 || true
    WINEPREFIX=$dir/build/wineprefix wineserver -w || true
  fi

  if [ "$target" = windows-x86_64 ]; then
    # One wine server for all of the target's programs, its services started
    # here with their standard streams on /dev/null. Left to itself, wine
    # starts a server and its services with the first program and stops them
    # a few seconds after the last: the services inherit that first program's
    # output pipe (a test reading it to its end waits for them), and a
    # program that starts while the server is stopping fails before it runs.
    WINEPREFIX=$dir/build/wineprefix wineserver -p < /dev/null > /dev/null 2>&1
    trap 'WINEPREFIX=$dir/build/wineprefix wineserver -k 2> /dev/null || true' EXIT
    WINEPREFIX=$dir/build/wineprefix WINEDEBUG=-all wine wineboot < /dev/null > /dev/null 2>&1 || true
  fi

  step "$target" "tests"
  if ctest --test-dir "$dir/build" -j "$jobs" --output-on-failure > "$dir/ctest.log" 2>&1; then
    test_status[$target]=passed
  else
    test_status[$target]=FAILED
    # Each failed test's name and what it printed (ctest writes a failed
    # test's output after its result line, up to the next result line).
    awk '/^ *[0-9]+\/[0-9]+ Test/ { show = /(Failed|Not Run|Timeout|Exception)/ }
         /^(Label Time Summary|The following tests FAILED)/ { show = 0 }
         show' "$dir/ctest.log" | head -n 200
  fi
  grep -E 'tests passed' "$dir/ctest.log" || tail -n 5 "$dir/ctest.log"

  step "$target" "conformance"
  # shellcheck disable=SC2046
  exe=""
  [ "$target" = windows-x86_64 ] && exe=.exe
  for corpus in "${corpora[@]}"; do
    # shellcheck disable=SC2086
    line=$($(runner_for "$host") "$dir/build/conformance$exe" "$dir/build/bnldev.plugin" \
      ${corpus_options[$corpus]} --values "$dir/conformance-$corpus.values" | tr -d '\r')
    echo "$line"
    digest[$target,$corpus]=${line##* }
    # The digest again, by coreutils, from the bytes the program hashed.
    check=$(sha256sum "$dir/conformance-$corpus.values" | cut -c1-64)
    if [ "$check" != "${digest[$target,$corpus]}" ]; then
      echo "$target: the program's $corpus digest ${digest[$target,$corpus]} is not sha256sum's $check"
      exit 1
    fi
  done
  line=$($(runner_for "$host") "$dir/build/maths_digest$exe" "${maths_options[@]}" | tr -d '\r')
  echo "$line"
  maths_digest[$target]=${line##* }
  if [ "$target" = windows-x86_64 ]; then
    WINEPREFIX=$dir/build/wineprefix wineserver -k 2> /dev/null || true
    trap - EXIT
  fi
done

printf '\n=== summary (committed digests: results %s, accurate %s, runs %s, runs accurate %s, maths %s)\n' \
  "${expected[results]}" "${expected[accurate]}" "${expected[runs]}" "${expected[runs_accurate]}" \
  "$maths_expected"
status=0
first=${targets[0]}
for target in "${targets[@]}"; do
  note=""
  for corpus in "${corpora[@]}"; do
    if [ "${digest[$target,$corpus]}" != "${expected[$corpus]}" ]; then
      note="${note:+$note; }$corpus digest differs from the committed one"
      status=1
    fi
    if [ "$target" != "$first" ] && [ "${digest[$target,$corpus]}" != "${digest[$first,$corpus]}" ]; then
      # Observations are 8 bytes each, in the order they were hashed.
      differing=$(cmp -l "$out/$first/conformance-$corpus.values" \
        "$out/$target/conformance-$corpus.values" | awk '{print int(($1 - 1) / 8)}' | uniq | wc -l)
      note="${note:+$note; }$differing $corpus observations differ from $first"
    fi
  done
  if [ "${maths_digest[$target]}" != "$maths_expected" ]; then
    note="${note:+$note; }maths digest ${maths_digest[$target]} differs from the committed one"
    status=1
  fi
  [ "${test_status[$target]}" = passed ] || status=1
  printf '%-15s tests %-7s results %s  accurate %s  runs %s  runs accurate %s  maths %s%s\n' \
    "$target" "${test_status[$target]}" "${digest[$target,results]:0:16}" \
    "${digest[$target,accurate]:0:16}" "${digest[$target,runs]:0:16}" \
    "${digest[$target,runs_accurate]:0:16}" "${maths_digest[$target]:0:16}" "${note:+  ($note)}"
done
if [ $status -eq 0 ]; then
  echo "all targets passed their tests and agree with the committed digests"
fi
exit $status
