# Linux i686 with the native multilib g++: 32-bit code whose floating point
# runs in SSE2 registers (no x87 extended precision anywhere).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
# Debian's -m32 compiler finds the kernel's asm/ headers only through the
# /usr/include/asm link of gcc-multilib, which cannot be installed together
# with the cross compilers. The x86 asm headers serve both word sizes, so a
# directory holding just that link stands in for it.
set(BNLDEV_I686_ASM_INCLUDE "${CMAKE_BINARY_DIR}/i686-asm-include")
if(NOT EXISTS "${BNLDEV_I686_ASM_INCLUDE}/asm" AND EXISTS /usr/include/x86_64-linux-gnu/asm)
  file(MAKE_DIRECTORY "${BNLDEV_I686_ASM_INCLUDE}")
  file(CREATE_LINK /usr/include/x86_64-linux-gnu/asm "${BNLDEV_I686_ASM_INCLUDE}/asm" SYMBOLIC)
endif()
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse -idirafter ${BNLDEV_I686_ASM_INCLUDE}")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse -idirafter ${BNLDEV_I686_ASM_INCLUDE}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")
# The 64-bit host runs 32-bit programs directly; no emulator is needed.
# GoogleTest comes from the build made for this target (GTest_DIR), never
# from the 64-bit system package.
