#!/bin/sh
# The Windows plug-in exports exactly its four names, imports from
# KERNEL32.dll and msvcrt.dll only (objdump -p) and has a few hundred bytes of
# initial data at most: what it keeps between calls starts as zeros, in .bss
# (objdump -h).
# check_plugin_dll.sh OBJDUMP PLUGIN
set -eu
objdump=$1
plugin=$2
status=0
info=$("$objdump" -p "$plugin")
dlls=$(printf '%s\n' "$info" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -f | tr '\n' ' ')
if [ "$dlls" != "KERNEL32.dll msvcrt.dll " ]; then
  echo "unexpected imported DLLs: $dlls"
  status=1
fi
# The export table's name list: lines "[   n] name" after "[Ordinal/Name Pointer] Table".
exports=$(printf '%s\n' "$info" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  sed -n 's/^[[:space:]]*\[ *[0-9]*\] \([^ ]*\)$/\1/p' | sort | tr '\n' ' ')
if [ "$exports" != "_stata_ bnldev pginit stata_call " ]; then
  echo "unexpected exports: $exports"
  status=1
fi
data=$("$objdump" -h "$plugin" | awk '$2 == ".data" {print $3}')
if [ $((0x${data:-0})) -gt 4096 ]; then
  echo "$((0x$data)) bytes of initial data: a static object that does not start as zeros"
  status=1
fi
echo "imports DLLs: $dlls"
echo "exports: $exports"
echo "initial data: $((0x${data:-0})) bytes"
exit $status
