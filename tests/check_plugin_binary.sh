#!/bin/sh
# The Linux plug-in exports exactly its four names and loads with the C
# library alone: it needs no other library (readelf -d), imports strtod and
# the start files' hooks only, nothing that only the maths library defines,
# and binds no GLIBC symbol version above 2.17 (objdump -T), so it loads on
# older servers. Its initial data is a few hundred bytes: what it keeps
# between calls starts as zeros, in .bss (objdump -h).
#
# check_plugin_binary.sh [--objdump TOOL] [--readelf TOOL] [--libm FILE --libc FILE] PLUGIN
#
# --libm and --libc name the target's libraries, whose dynamic symbols tell
# which imports are the maths library's own.
set -eu
objdump=objdump
readelf=readelf
libm=
libc=
while [ $# -gt 1 ]; do
  case "$1" in
    --objdump) objdump=$2 ;;
    --readelf) readelf=$2 ;;
    --libm) libm=$2 ;;
    --libc) libc=$2 ;;
    *) echo "check_plugin_binary.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
plugin=$1
status=0

# objdump -T: address, flags, section, size, version, name.
dynamic=$("$objdump" -T "$plugin" | awk '$NF != "" && NF >= 6 && $1 ~ /^[0-9a-f]+$/')
exports=$(printf '%s\n' "$dynamic" | awk '$0 !~ /\*UND\*/ && $2 == "g" {print $NF}' | sort | tr '\n' ' ')
if [ "$exports" != "_stata_ bnldev pginit stata_call " ]; then
  echo "unexpected exports: $exports"
  status=1
fi
# Imports with their version, as NAME@VERSION (VERSION "Base" when none).
imports=$(printf '%s\n' "$dynamic" | awk '/\*UND\*/ {v = $(NF-1); gsub(/[()]/, "", v); print $NF "@" v}' | sort)

for import in $imports; do
  name=${import%@*}
  version=${import#*@}
  # strtod, and the hooks of the C runtime's start files: __cxa_finalize,
  # called at unload, and the weak ones of transactional memory and
  # profiling, which nothing defines.
  case "$name" in
    strtod | __cxa_finalize | _ITM_registerTMCloneTable | _ITM_deregisterTMCloneTable | __gmon_start__) ;;
    *) echo "imports $name: the plug-in calls no library function but strtod"; status=1 ;;
  esac
  case "$version" in
    GLIBC_*)
      if [ "$(printf '%s\n%s\n' "$version" GLIBC_2.17 | sort -V | tail -n 1)" != GLIBC_2.17 ]; then
        echo "imports $name at $version, above GLIBC_2.17"
        status=1
      fi ;;
  esac
done

if [ -n "$libm" ]; then
  defined() { "$objdump" -T "$1" | awk '$0 !~ /\*UND\*/ && NF >= 6 {print $NF}' | sort -u; }
  maths_only=$(defined "$libm" > "${TMPDIR:-/tmp}/libm.$$"; defined "$libc" |
    comm -23 "${TMPDIR:-/tmp}/libm.$$" -; rm -f "${TMPDIR:-/tmp}/libm.$$")
  for import in $imports; do
    name=${import%@*}
    if printf '%s\n' "$maths_only" | grep -qx "$name"; then
      echo "imports $name from the maths library"
      status=1
    fi
  done
fi

data=$("$objdump" -h "$plugin" | awk '$2 == ".data" {print $3}')
if [ $((0x${data:-0})) -gt 4096 ]; then
  echo "$((0x$data)) bytes of initial data: a static object that does not start as zeros"
  status=1
fi

needed=$("$readelf" -d "$plugin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')
for library in $needed; do
  case "$library" in
    libc.so.*) ;;
    *) echo "needs $library at load time"; status=1 ;;
  esac
done

echo "exports: $exports"
echo "needs: $needed"
echo "imports:" $imports
echo "initial data: $((0x${data:-0})) bytes"
exit $status
