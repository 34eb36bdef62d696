# CLI11 for a cross build. The library is header-only, so the headers of the
# build machine's package serve every target; this package file puts them on
# the include path by themselves, without the build machine's /usr/include,
# whose C library headers must not mix with the target's.
set(CLI11_HEADERS_DIR "/usr/include/CLI" CACHE PATH "Directory holding CLI.hpp")
if(NOT EXISTS "${CLI11_HEADERS_DIR}/CLI.hpp")
  set(CLI11_FOUND FALSE)
  set(CLI11_NOT_FOUND_MESSAGE "no CLI.hpp in ${CLI11_HEADERS_DIR} (apt-get install libcli11-dev)")
  return()
endif()
if(NOT TARGET CLI11::CLI11)
  set(_cli11_include "${CMAKE_BINARY_DIR}/cli11-include")
  file(MAKE_DIRECTORY "${_cli11_include}")
  file(CREATE_LINK "${CLI11_HEADERS_DIR}" "${_cli11_include}/CLI" SYMBOLIC)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_cli11_include}")
  unset(_cli11_include)
endif()
set(CLI11_FOUND TRUE)
