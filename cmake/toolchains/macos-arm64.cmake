# macOS arm64, cross-built on Linux without an Apple SDK: Debian's clang 14
# compiles for arm64-apple-macos11 and ld64.lld (Debian's lld-14) links the
# bundle against a text stub of libSystem (stand-ins/macos/libSystem.tbd) that
# lists the one C library function the plug-in calls. The C++ headers the
# plug-in includes come from stand-ins/macos/include, which declares just what it
# uses on top of the compiler's own headers. Only the plug-in is built
# (BNLDEV_PLUGIN_ONLY, set by tools/cross_build.sh); its tests run in a
# Linux build that loads it with the Mach-O loader (macho/).
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR arm64)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET arm64-apple-macos11)
set(CMAKE_CXX_COMPILER_TARGET arm64-apple-macos11)
set(CMAKE_OSX_ARCHITECTURES arm64 CACHE STRING "")
set(CMAKE_OSX_DEPLOYMENT_TARGET 11.0 CACHE STRING "")
set(CMAKE_OSX_SYSROOT "" CACHE PATH "")
include(${CMAKE_CURRENT_LIST_DIR}/macos-common.cmake)
