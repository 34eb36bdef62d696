#!/bin/sh
# The plug-in exports exactly its four names and needs nothing at load time
# beyond the C library and the maths library.
set -eu
plugin=$1
status=0
exports=$(nm -D --defined-only "$plugin" | awk '{print $NF}' | sort | tr '\n' ' ')
if [ "$exports" != "_stata_ bnldev pginit stata_call " ]; then
  echo "unexpected exports: $exports"
  status=1
fi
needed=$(readelf -d "$plugin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')
for library in $needed; do
  case "$library" in
    libc.so.*|libm.so.*) ;;
    *) echo "needs $library at load time"; status=1 ;;
  esac
done
echo "exports: $exports"
echo "needs: $needed"
exit $status
