#!/usr/bin/env bash
# Proves that the committed plug-ins do not depend on the machine that built
# them: builds each plug-in of dist/ afresh, in a new folder outside the
# source tree, restricted to 1, 2 and 3 processors and with all of them
# (taskset), and compares every build with dist/ byte for byte. Linkers may
# split their work by the processors they see (ld64.lld did, in the macOS
# files' LC_UUID), so this is the check that the link is pinned.
#
#   tools/check_reproducible.sh [PLUGIN...]
#
# PLUGIN: file names in dist/ (default: every plug-in there). A processor
# count this machine cannot give is reported and skipped. A difference is
# explained part by part (tools/explain_binary_diff.py) and fails the check.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ $# -gt 0 ]; then
  plugins=("$@")
else
  plugins=()
  for file in dist/*.plugin; do plugins+=("${file#dist/}"); done
fi

# The processors this process may run on, in order, and the sets to build
# with: the first one, two and three of them, and all.
read -r -a cpus <<< "$(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)))')"
sets=()
for count in 1 2 3; do
  if [ "$count" -le "${#cpus[@]}" ]; then
    sets+=("$(IFS=,; echo "${cpus[*]:0:count}")")
  else
    echo "check_reproducible: only ${#cpus[@]} processors here, so no build on $count" >&2
  fi
done
[ "${#cpus[@]}" -le 3 ] || sets+=("$(IFS=,; echo "${cpus[*]}")")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/reproducible.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
status=0
for plugin in "${plugins[@]}"; do
  case "$plugin" in
    bnldev_linux64.plugin) toolchain=() ;;
    bnldev_win64.plugin) toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/windows-x86_64.cmake") ;;
    bnldev_macarm64.plugin) toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/macos-arm64.cmake") ;;
    bnldev_macintel64.plugin) toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/macos-x86_64.cmake") ;;
    *) echo "check_reproducible: no build for $plugin" >&2; status=1; continue ;;
  esac
  [ -f "dist/$plugin" ] || { echo "check_reproducible: dist/$plugin does not exist" >&2; status=1; continue; }
  for set in "${sets[@]}"; do
    count=$(awk -F, '{print NF}' <<< "$set")
    plural=s
    [ "$count" -ne 1 ] || plural=""
    dir=$scratch/${plugin%.plugin}-$count
    log=$dir.log
    if ! taskset -c "$set" cmake --preset cross -B "$dir" -DBNLDEV_PLUGIN_ONLY=ON "${toolchain[@]}" > "$log" 2>&1 ||
       ! taskset -c "$set" cmake --build "$dir" >> "$log" 2>&1; then
      tail -n 30 "$log" >&2
      echo "check_reproducible: $plugin: the build on $count processor$plural failed" >&2
      status=1
      continue
    fi
    if cmp -s "$dir/bnldev.plugin" "dist/$plugin"; then
      echo "$plugin: built on $count processor$plural, equal to dist/"
    else
      echo "check_reproducible: $plugin built on $count processor$plural differs from dist/$plugin:" >&2
      python3 tools/explain_binary_diff.py "dist/$plugin" "$dir/bnldev.plugin" >&2 || true
      status=1
    fi
  done
done
exit $status
