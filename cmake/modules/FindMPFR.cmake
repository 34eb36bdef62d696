# FindMPFR: the MPFR library and the GMP library it is built on.
#
#   find_package(MPFR [REQUIRED])
#
# Sets MPFR_FOUND, and defines the imported target MPFR::mpfr (MPFR's
# header and library, with GMP linked after it). Debian's libmpfr-dev and
# libgmp-dev ship no CMake or pkg-config files of their own, so the header
# and the libraries are looked up directly; MPFR_INCLUDE_DIR, MPFR_LIBRARY
# and GMP_LIBRARY may be set to point elsewhere.
find_path(MPFR_INCLUDE_DIR mpfr.h)
find_library(MPFR_LIBRARY mpfr)
find_library(GMP_LIBRARY gmp)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(MPFR
  REQUIRED_VARS MPFR_LIBRARY GMP_LIBRARY MPFR_INCLUDE_DIR)

if(MPFR_FOUND AND NOT TARGET MPFR::mpfr)
  add_library(MPFR::mpfr UNKNOWN IMPORTED)
  set_target_properties(MPFR::mpfr PROPERTIES
    IMPORTED_LOCATION "${MPFR_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${MPFR_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${GMP_LIBRARY}")
endif()
mark_as_advanced(MPFR_INCLUDE_DIR MPFR_LIBRARY GMP_LIBRARY)
