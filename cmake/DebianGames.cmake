# Run by CPack before it packs the Debian package: Debian keeps games in /usr/games, while the
# installed layout of `cmake --install` keeps every program in bin/. The game finds its assets from
# either (PREFIX/games/../share/vantoro is the same folder).
foreach(dir ${CPACK_TEMPORARY_INSTALL_DIRECTORY} ${CPACK_TEMPORARY_DIRECTORY})
  set(usr "${dir}${CPACK_PACKAGING_INSTALL_PREFIX}")
  if(EXISTS "${usr}/bin/vantoro")
    file(MAKE_DIRECTORY "${usr}/games")
    file(RENAME "${usr}/bin/vantoro" "${usr}/games/vantoro")
    message(STATUS "Debian package: vantoro moved to ${CPACK_PACKAGING_INSTALL_PREFIX}/games")
  endif()
endforeach()
