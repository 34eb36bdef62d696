#!/usr/bin/env bash
# Makes a build folder configured with another generator fit for the
# presets (CMakePresets.json), whose generator is Ninja: CMake refuses to
# configure such a folder ("Does not match the generator used previously"),
# so its cache and CMakeFiles/ are removed, as CMake advises, and the next
# configure starts afresh. Anything else in the folder is kept, and a folder
# that is new or already uses Ninja is left alone.
#
#   tools/drop_stale_cache.sh DIR
set -euo pipefail
dir=${1:?usage: tools/drop_stale_cache.sh DIR}
cache=$dir/CMakeCache.txt
[ -f "$cache" ] || exit 0
generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$cache")
if [ "$generator" != Ninja ]; then
  echo "$dir was configured for '$generator', the presets use Ninja: reconfiguring it afresh" >&2
  rm -rf "$cache" "$dir/CMakeFiles"
fi
