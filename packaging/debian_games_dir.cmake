# CPack runs this between installing into its staging folder and building the
# .deb. Debian keeps the programs of games in /usr/games (lintian refuses a
# package in the games section without one), while `cmake --install` puts the
# program in bin/ as everywhere else. From either folder the content is at
# ../share/frostline, so the program finds it the same way.
set(_usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${_usr}/bin/frostline")
  message(FATAL_ERROR "the staged install has no ${_usr}/bin/frostline")
endif()
file(MAKE_DIRECTORY "${_usr}/games")
file(RENAME "${_usr}/bin/frostline" "${_usr}/games/frostline")
file(GLOB _left "${_usr}/bin/*")
if(NOT _left)
  file(REMOVE_RECURSE "${_usr}/bin")
endif()
