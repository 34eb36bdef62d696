#!/bin/sh
# The macOS plug-in is a Mach-O bundle for its architecture that exports
# exactly its four names, loads with libSystem alone, imports from it only
# what the Linux plug-in imports from the C library (strtod; dyld_stub_binder
# is dyld's own lazy-binding entry, present whenever there are stubs), states
# the minimum macOS version it was built for, keeps a few hundred bytes of
# initial data at most (what it keeps between calls starts as zeros, in
# zero-fill sections) and computes with no fused multiply-add instruction. An arm64 bundle must be signed (Apple silicon
# runs no unsigned code): check_code_signature.py recomputes the page hashes
# of its code directory.
#
# check_plugin_macho.sh --arch arm64|x86_64 [--tools-suffix -14] PLUGIN
set -eu
arch=
suffix=
while [ $# -gt 1 ]; do
  case "$1" in
    --arch) arch=$2 ;;
    --tools-suffix) suffix=$2 ;;
    *) echo "check_plugin_macho.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
plugin=$1
here=$(dirname "$0")
nm=llvm-nm$suffix
objdump=llvm-objdump$suffix
otool=llvm-otool$suffix
status=0
fail() { echo "$*"; status=1; }

case "$arch" in
  arm64) cpu=ARM64 minimum="minos 11.0" fused='\b(fn?madd|fn?msub|fml[as])\b' ;;
  x86_64) cpu=X86_64 minimum="version 10.13" fused='\bvfn?m(add|sub)' ;;
  *) echo "check_plugin_macho.sh: --arch arm64 or x86_64" >&2; exit 2 ;;
esac

# otool -hv: magic cputype cpusubtype caps filetype ...
header=$("$otool" -hv "$plugin" | awk '$1 == "MH_MAGIC_64" {print $2, $5}')
[ "$header" = "$cpu BUNDLE" ] || fail "not a 64-bit $arch bundle: $header"

exports=$("$objdump" --macho --exports-trie "$plugin" | awk '$1 ~ /^0x/ {print $2}' | sort | tr '\n' ' ')
[ "$exports" = "__stata_ _bnldev _pginit _stata_call " ] || fail "unexpected exports: $exports"

libraries=$("$otool" -L "$plugin" | awk 'NR > 1 {print $1}' | tr '\n' ' ')
[ "$libraries" = "/usr/lib/libSystem.B.dylib " ] || fail "unexpected libraries: $libraries"

# nm -m -u: "(undefined) external NAME (from LIBRARY)".
imports=$("$nm" -m -u "$plugin" | awk '{print $3 "@" $5}' | tr -d ')' | sort | tr '\n' ' ')
for import in $imports; do
  case "$import" in
    _strtod@libSystem | dyld_stub_binder@libSystem) ;;
    *) fail "unexpected import: $import" ;;
  esac
done

# The minimum version: LC_BUILD_VERSION's minos for arm64, LC_VERSION_MIN_MACOSX
# for x86-64 (the linker writes the older command for versions below 10.14).
versions=$("$otool" -l "$plugin" | awk '/cmd LC_BUILD_VERSION|cmd LC_VERSION_MIN_MACOSX/ {found = 1}
  found && ($1 == "minos" || $1 == "version") {print $1, $2; found = 0}')
[ "$versions" = "$minimum" ] || fail "minimum macOS: '$versions', expected '$minimum'"

# objdump -h: index, name, size, address, type.
data=$("$objdump" -h "$plugin" | awk '$2 == "__data" {print $3}')
[ $((0x${data:-0})) -le 4096 ] ||
  fail "$((0x$data)) bytes of initial data: a static object that does not start as zeros"

count=$("$objdump" -d --no-show-raw-insn "$plugin" | grep -cE "$fused" || true)
[ "$count" -eq 0 ] || fail "$count fused multiply-add instructions"

if [ "$arch" = arm64 ]; then
  python3 "$here/check_code_signature.py" "$plugin" || status=1
fi

echo "exports: $exports"
echo "libraries: $libraries"
echo "imports: $imports"
echo "minimum macOS: $versions"
echo "initial data: $((0x${data:-0})) bytes"
exit $status
