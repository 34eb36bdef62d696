#!/usr/bin/env bash
# Runs the README's first command as a newcomer would: in a fresh clone of
# the committed tree (HEAD of this repository, without uncommitted changes),
# in build/clean-clone/, and checks that it prints the ten results of the
# bundled example (examples/ten-result.csv) and nothing else on standard
# output.
#
#   tools/check_clean_clone.sh [-j JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

jobs=$(nproc)
if [ "${1:-}" = "-j" ] && [ $# -ge 2 ]; then
  jobs=$2
  shift 2
fi
[ $# -eq 0 ] || { echo "usage: tools/check_clean_clone.sh [-j JOBS]" >&2; exit 2; }

commit=$(git -C "$root" rev-parse --verify HEAD) ||
  { echo "check_clean_clone.sh: $root is not a git repository with a commit" >&2; exit 1; }
clone=$root/build/clean-clone
rm -rf "$clone"
mkdir -p "$clone"
git clone -q --no-checkout "$root" "$clone/src"
git -C "$clone/src" checkout -q --detach "$commit"

expected=$(cat "$root/examples/ten-result.csv")
if ! actual=$("$clone/src/tools/run_example.sh" -j "$jobs" 2>"$clone/stderr"); then
  cat "$clone/stderr" >&2
  echo "check_clean_clone.sh: tools/run_example.sh failed in a clean clone of $commit" >&2
  exit 1
fi
if [ "$actual" != "$expected" ]; then
  echo "check_clean_clone.sh: tools/run_example.sh in a clean clone of $commit printed" >&2
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  exit 1
fi
echo "tools/run_example.sh in a clean clone of ${commit:0:12} printed the ten results"
rm -rf "$clone"
