#!/usr/bin/env bash
# Proves the committed package folder dist/ against this checkout:
#
#  1. a folder assembled afresh (tools/assemble_package.py) from this
#     checkout's builds equals dist/ byte for byte: the same text files as
#     stata/, and the same plug-ins, since the builds are reproducible;
#  2. every plug-in that dist/ holds passes the binary checks of its
#     platform and produces the committed conformance digest when it is
#     loaded on its platform: Linux natively, Windows under wine, macOS
#     through the tests' Mach-O loader;
#  3. every plug-in builds to the same bytes on 1, 2, 3 and all processors
#     (tools/check_reproducible.sh).
#
#   tools/check_release.sh [--build BUILD_DIR]
#
# Needs the native build (default: build/, with its tests built) and the
# cross builds of tools/cross_build.sh for every other platform that dist/
# holds (build-cross/TARGET/build).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build=build
if [ "${1:-}" = "--build" ]; then
  build=$2
  shift 2
fi
dist=$root/dist
pkg=$dist/rbinomdev.pkg
expected=$root/tests/conformance/expected.sha256
accurate_expected=$root/tests/conformance/expected_accurate.sha256
runs_expected=$root/tests/conformance/expected_runs.sha256
runs_accurate_expected=$root/tests/conformance/expected_runs_accurate.sha256
cross=$root/build-cross
status=0
fail() { echo "check_release: $*" >&2; status=1; }

[ -f "$pkg" ] || { echo "check_release: $pkg does not exist" >&2; exit 1; }

# --- 1. a fresh assembly equals the committed folder ---
fresh=$(mktemp -d "${TMPDIR:-/tmp}/release-check.XXXXXX")
trap 'rm -rf "$fresh"' EXIT
python3 tools/assemble_package.py --build "$build" --out "$fresh/dist"
assembly_differs=0
while IFS= read -r name; do
  if [ ! -e "$dist/$name" ]; then
    fail "$name: in a fresh assembly, missing from dist/"
  elif [ ! -e "$fresh/dist/$name" ]; then
    fail "$name: in dist/, not in a fresh assembly"
  elif cmp -s "$dist/$name" "$fresh/dist/$name"; then
    continue
  elif [[ $name == *.plugin ]]; then
    # Where in the file: a header field or load command (a link time, a
    # UUID) points at the build machine, a section at the code.
    fail "$name differs from the fresh build of this checkout:"
    python3 tools/explain_binary_diff.py "$dist/$name" "$fresh/dist/$name" >&2 || true
  else
    fail "$name differs from its source in this checkout:"
    diff -u "$dist/$name" "$fresh/dist/$name" | head -n 20 >&2 || true
  fi
  assembly_differs=1
done < <( (cd "$dist" && find . -type f; cd "$fresh/dist" && find . -type f) | sed 's|^\./||' | sort -u)
if [ $assembly_differs -eq 0 ]; then
  echo "dist/ equals a fresh assembly, byte for byte"
else
  echo "check_release: when the reproducibility step below passes, this checkout's sources or toolchain files changed since dist/ was made: refresh it with tools/release.sh and commit dist/" >&2
fi

# --- 2. every committed plug-in on its platform ---
digest_ok() {  # LABEL COMMAND...: runs a conformance program that compares with --expect,
  # with the default methods and with the accurate ones, on both corpora
  local label=$1
  shift
  local corpus options file
  for corpus in "results:" "accurate:--accurate" "runs:--runs" "runs accurate:--runs --accurate"; do
    options=${corpus#*:}
    case ${corpus%%:*} in
      results) file=$expected ;;
      accurate) file=$accurate_expected ;;
      runs) file=$runs_expected ;;
      *) file=$runs_accurate_expected ;;
    esac
    # shellcheck disable=SC2086
    if "$@" $options --expect "$file" | tr -d '\r'; then
      echo "$label: conformance digest (${corpus%%:*}) equals the committed one"
    else
      fail "$label: conformance digest (${corpus%%:*}) differs from the committed one"
    fi
  done
}

check_linux64() {
  local plugin=$1 libm libc
  libm=$(g++ -print-file-name=libm.so.6)
  libc=$(g++ -print-file-name=libc.so.6)
  sh tests/check_plugin_binary.sh --libm "$libm" --libc "$libc" "$plugin" ||
    fail "$plugin: binary checks failed"
  digest_ok linux64 "$build/conformance" "$plugin"
}

check_win64() {
  local plugin=$1 dir=$cross/windows-x86_64/build
  sh tests/check_plugin_dll.sh x86_64-w64-mingw32-objdump "$plugin" ||
    fail "$plugin: binary checks failed"
  [ -x "$dir/conformance.exe" ] || { fail "no $dir/conformance.exe: run tools/cross_build.sh windows-x86_64"; return; }
  digest_ok win64 env WINEPREFIX="$dir/wineprefix" WINEDEBUG=-all wine "$dir/conformance.exe" "$plugin"
}

# macOS: the Mach-O binary checks with LLVM's tools, and the conformance run
# of the macOS cross build, whose programs are Linux programs that load the
# Mach-O plug-in through the tests' Mach-O loader: x86-64 natively, arm64
# under qemu-aarch64.
check_mac() {
  local key=$1 plugin=$2 target arch runner=()
  case "$key" in
    macarm64) target=macos-arm64 arch=arm64 runner=(qemu-aarch64 -L /usr/aarch64-linux-gnu) ;;
    macintel64) target=macos-x86_64 arch=x86_64 ;;
  esac
  sh tests/check_plugin_macho.sh --arch "$arch" --tools-suffix -14 "$plugin" ||
    fail "$plugin: binary checks failed"
  local program=$cross/$target/build/conformance
  [ -x "$program" ] || { fail "no $program: run tools/cross_build.sh $target"; return; }
  digest_ok "$key" "${runner[@]}" "$program" "$plugin"
}

for source in $(awk '$1 == "G" || $1 == "g" {print $3}' "$pkg" | sort -u); do
  plugin=$dist/$source
  key=${source#bnldev_}
  key=${key%.plugin}
  echo "--- $source"
  case "$key" in
    linux64) check_linux64 "$plugin" ;;
    win64) check_win64 "$plugin" ;;
    macarm64|macintel64) check_mac "$key" "$plugin" ;;
    *) fail "$source: no check for platform $key" ;;
  esac
done

# --- 3. the committed plug-ins come out the same on 1, 2, 3 and all
# processors, so a fresh assembly on another machine equals dist/ too ---
echo "--- reproducibility"
tools/check_reproducible.sh || fail "a build of a committed plug-in depends on the processors it was built with (above)"

if [ $status -eq 0 ]; then
  echo "the committed package folder is proven"
fi
exit $status
