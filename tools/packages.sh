#!/usr/bin/env bash
# The Debian 12 packages the project needs, listed once, by purpose, and the
# one way they are installed. Every script that needs packages calls this one.
#
#   tools/packages.sh GROUP...          install what the groups need and is missing
#   tools/packages.sh --list GROUP...   print the packages of the groups, one a line
#
# Groups: main (build the plug-in and the runner), tests (build and run every
# test), sanitize (the sanitizer build, the fuzz targets, the clang build and
# the check of the C++ style), cross (the cross builds of
# tools/cross_build.sh), bench (bench/run.sh), validate (validate/run.sh),
# fresh (tools/check_fresh_machine.sh).
#
# Packages already installed are left alone. As root the missing ones are
# installed with apt-get, without recommended packages; the packages to be
# installed and any installed package that would be upgraded on the way
# (the C library, say, when a cross toolchain needs the archive's newer one)
# are named first. As another user nothing is installed: the command to run
# as root is printed and the exit status is 1, so the caller stops.
set -euo pipefail

packages_main=(
  g++ make cmake ninja-build
  libcli11-dev     # the runner's command line
  libreadstat-dev  # .dta files in the runner (without it: CSV only)
)
packages_tests=(
  libgtest-dev          # the GoogleTest suites
  libmpfr-dev libgmp-dev  # the correctly rounded reference the maths tests compare with
  python3               # the package checks and the check of the documented commands
  git                   # the check that the example runs from a clean clone
  locales               # localedef, for the decimal-comma locale of the seed test
)
packages_sanitize=(
  clang libclang-rt-14-dev  # AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer
  clang-format              # tools/check_format.sh, the check of the C++ style
)
packages_cross=(
  googletest              # GoogleTest's sources, built for each target
  g++-12-multilib libc6-dev-i386  # linux-i686 (not g++-multilib, which conflicts with the cross compilers)
  g++-aarch64-linux-gnu qemu-user  # linux-aarch64, and running its programs here
  g++-mingw-w64-x86-64-win32 wine wine64  # windows-x86_64, and running its programs here
  clang-14 lld-14 llvm-14  # macos-arm64, macos-x86_64: compiler, ld64.lld, the Mach-O binary checks' tools
)
packages_bench=(
  libbenchmark-dev
  libboost-dev libgsl-dev python3-numpy python3-threadpoolctl r-base-core  # the peers
  valgrind  # instruction counts
)
packages_fresh=(
  debootstrap  # tools/check_fresh_machine.sh: a bare Debian 12 to run the two set-up commands in
)
packages_validate=(
  libboost-dev        # the exact distributions of goodness_of_fit
  python3-matplotlib  # the plots
)

usage() {
  echo "usage: tools/packages.sh [--list] GROUP... (groups: main tests sanitize cross bench validate fresh)" >&2
  exit 2
}

list=0
if [ "${1:-}" = "--list" ]; then
  list=1
  shift
fi
[ $# -gt 0 ] || usage

wanted=()
for group in "$@"; do
  case "$group" in
    main|tests|sanitize|cross|bench|validate|fresh) ;;
    *) echo "tools/packages.sh: unknown group '$group'" >&2; usage ;;
  esac
  # Every group builds the project, so each includes the main group.
  array="packages_$group[@]"
  for package in "${packages_main[@]}" "${!array}"; do
    case " ${wanted[*]:-} " in
      *" $package "*) ;;
      *) wanted+=("$package") ;;
    esac
  done
done

if [ $list -eq 1 ]; then
  printf '%s\n' "${wanted[@]}"
  exit 0
fi

# The tests group also needs a locale whose decimal separator is a comma,
# under which the plug-in's seed must read as in the C locale: created with
# localedef as root once the packages are in; otherwise the test that needs
# it is skipped, and CTest lists it under the tests that did not run.
comma_locale() {
  case " $* " in *" tests "*) ;; *) return 0 ;; esac
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
  if [ "$(id -u)" -eq 0 ]; then
    localedef -i de_DE -f UTF-8 de_DE.UTF-8
  else
    echo "tools/packages.sh: no de_DE.UTF-8 locale, so the decimal-comma seed test will be skipped;" >&2
    echo "  create it as root: localedef -i de_DE -f UTF-8 de_DE.UTF-8" >&2
  fi
}

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
  comma_locale "$@"
  exit 0
fi

apt_options=(-o DPkg::Lock::Timeout=600 -y -q --no-install-recommends)
if [ "$(id -u)" -ne 0 ]; then
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them as root, then run this again:" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! apt-get -o DPkg::Lock::Timeout=600 update -q >"$log" 2>&1; then
  cat "$log" >&2
  echo "tools/packages.sh: apt-get update failed" >&2
  exit 1
fi
# What apt would do, from a dry run: "Inst NAME [OLD] (NEW ...)" is an
# upgrade of an installed package, "Inst NAME (NEW ...)" a new one.
if ! apt-get "${apt_options[@]}" -s install "${missing[@]}" >"$log" 2>&1; then
  cat "$log" >&2
  echo "tools/packages.sh: apt-get cannot install ${missing[*]}" >&2
  exit 1
fi
new=$(awk '$1 == "Inst" && $3 !~ /^\[/ {print $2}' "$log" | wc -l)
upgrades=$(awk '$1 == "Inst" && $3 ~ /^\[/ {printf "%s %s -> %s\n", $2, $3, $4}' "$log" | tr -d '[](')
echo "Installing ${missing[*]} ($new new packages with their dependencies)" >&2
if [ -n "$upgrades" ]; then
  echo "and upgrading these installed packages, which the new ones need in their current version:" >&2
  echo "$upgrades" | sed 's/^/  /' >&2
fi
if ! apt-get "${apt_options[@]}" install "${missing[@]}" >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "tools/packages.sh: apt-get install failed" >&2
  exit 1
fi
echo "Installed." >&2
comma_locale "$@"
