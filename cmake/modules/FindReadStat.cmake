# FindReadStat: the ReadStat library, through which bnlrun reads and writes
# .dta files.
#
#   find_package(ReadStat)
#
# Sets ReadStat_FOUND, and defines the imported target readstat::readstat.
# Debian's libreadstat-dev ships no CMake or pkg-config file, so the header
# and the library are looked up directly; READSTAT_INCLUDE_DIR and
# READSTAT_LIBRARY may be set to point elsewhere.
find_path(READSTAT_INCLUDE_DIR readstat.h)
find_library(READSTAT_LIBRARY readstat)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(ReadStat
  REQUIRED_VARS READSTAT_LIBRARY READSTAT_INCLUDE_DIR)

if(ReadStat_FOUND AND NOT TARGET readstat::readstat)
  add_library(readstat::readstat UNKNOWN IMPORTED)
  set_target_properties(readstat::readstat PROPERTIES
    IMPORTED_LOCATION "${READSTAT_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${READSTAT_INCLUDE_DIR}")
endif()
mark_as_advanced(READSTAT_INCLUDE_DIR READSTAT_LIBRARY)
