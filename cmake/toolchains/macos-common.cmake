# What the two macOS toolchain files share. No SDK: the compiler's own
# headers, ours under stand-ins/macos/include, and no default libraries; the
# libSystem stub is linked explicitly. The linker writes a content-derived
# LC_UUID and, for arm64, an ad-hoc code signature (which covers the UUID),
# so a fresh build is byte-identical. ld64.lld hashes the output for the
# UUID in ten chunks per linker thread, and its thread count defaults to the
# processors the build may use: one thread makes the UUID, and with it every
# byte, the same on any machine.
set(bnldev_macos_dir ${CMAKE_CURRENT_LIST_DIR}/../../stand-ins/macos)
get_filename_component(bnldev_macos_dir ${bnldev_macos_dir} ABSOLUTE)
set(CMAKE_CXX_FLAGS_INIT "-nostdinc++ -nostdlibinc -isystem ${bnldev_macos_dir}/include")
set(CMAKE_C_FLAGS_INIT "-nostdlibinc")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-fuse-ld=lld -Wl,--threads=1 -nostdlib -Wno-unused-command-line-argument")
endforeach()
set(CMAKE_CXX_STANDARD_LIBRARIES "${bnldev_macos_dir}/libSystem.tbd" CACHE STRING "")
# Nothing can be linked and run for the target here: the compiler checks
# build a static library.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
