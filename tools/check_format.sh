#!/usr/bin/env bash
# Checks that every C++ source of the tree is formatted as .clang-format
# says, with Debian 12's clang-format (14; other versions format some
# constructs differently). The tables that deviates/proofs/make_tables.cpp
# writes are left as the generator writes them: their test compares them
# with its output byte for byte.
#
#   tools/check_format.sh          list the files that differ, exit 1 if any
#   tools/check_format.sh --fix    format them in place
set -euo pipefail
cd "$(dirname "$0")/.."

fix=false
case "${1:-}" in
  "") ;;
  --fix) fix=true ;;
  *) echo "usage: tools/check_format.sh [--fix]" >&2; exit 2 ;;
esac
formatter=$(command -v clang-format-14 || command -v clang-format || true)
[ -n "$formatter" ] || { echo "check_format: clang-format is missing (tools/packages.sh sanitize installs it)" >&2; exit 1; }

mapfile -t sources < <(git ls-files '*.cpp' '*.h' | grep -v -E '^deviates/maths/[a-z_]*_tables\.h$')
if $fix; then
  "$formatter" -i "${sources[@]}"
  exit 0
fi
differing=()
for file in "${sources[@]}"; do
  "$formatter" "$file" | cmp -s - "$file" || differing+=("$file")
done
if [ ${#differing[@]} -gt 0 ]; then
  printf 'not formatted as .clang-format says: %s\n' "${differing[@]}" >&2
  echo "check_format: run tools/check_format.sh --fix" >&2
  exit 1
fi
echo "every C++ source (${#sources[@]} files) is formatted as .clang-format says"
