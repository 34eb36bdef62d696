# macOS, arm64 and x86-64 in one universal plug-in bundle. UNTESTED: no macOS
# SDK is available where this project is built and tested; see the README.
#
#   cmake -S . -B build-macos -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/macos-universal.cmake
#   cmake --build build-macos -j && ctest --test-dir build-macos --output-on-failure
#
# This is a native build on a Mac with Xcode's command-line tools (clang),
# CMake, GoogleTest and CLI11 for both architectures (for instance built
# from source with the same CMAKE_OSX_ARCHITECTURES). The top CMakeLists adds
# -ffp-contract=off, without which clang fuses a*b+c on arm64, and links the
# plug-in with -bundle and an exported-symbols list. The minimum macOS version
# is passed to the compiler and the linker (-mmacosx-version-min); 10.15 is
# the first with std::filesystem, which the emulated host uses (the arm64
# slice starts at 11.0 whatever is asked).
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_OSX_ARCHITECTURES "arm64;x86_64" CACHE STRING "Architectures of the universal build")
set(CMAKE_OSX_DEPLOYMENT_TARGET "10.15" CACHE STRING "Minimum macOS version")
