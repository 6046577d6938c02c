# The installed layout (PREFIX/bin, PREFIX/share/vantoro, desktop entry, icons, AppStream metadata,
# manual pages) and the Debian package built from it with CPack.
include(GNUInstallDirs)

set(VANTORO_PROGRAMS vantoro vantoro-save vantoro-levelcheck)
install(TARGETS ${VANTORO_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The programs look for PREFIX/share/vantoro beside their own bin folder.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vantoro)

set(VANTORO_APP_ID org.vantoro.Vantoro)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${VANTORO_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${VANTORO_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon is painted by the game's own sprite painter at every size a desktop asks for.
set(VANTORO_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_files)
foreach(size ${VANTORO_ICON_SIZES})
  list(APPEND icon_files ${icon_dir}/${size}x${size}/vantoro.png)
  install(FILES ${icon_dir}/${size}x${size}/vantoro.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_command(OUTPUT ${icon_files} COMMAND vantoro-icon ${icon_dir} DEPENDS vantoro-icon
  COMMENT "Painting the desktop icon" VERBATIM)

# Manual pages come from each program's --help and --version.
find_program(VANTORO_HELP2MAN help2man)
find_program(VANTORO_GZIP gzip)
set(man_files)
if(VANTORO_HELP2MAN AND VANTORO_GZIP)
  set(vantoro_man_section 6)
  set(vantoro_man_name "a soccer game of runs, passes and shots")
  set(vantoro-save_man_section 1)
  set(vantoro-save_man_name "inspect and edit Vantoro's save files")
  set(vantoro-levelcheck_man_section 1)
  set(vantoro-levelcheck_man_name "play Vantoro's levels with a bot and report the outcome")
  foreach(program ${VANTORO_PROGRAMS})
    set(section ${${program}_man_section})
    set(page ${CMAKE_BINARY_DIR}/man/${program}.${section})
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${VANTORO_HELP2MAN} --no-info --no-discard-stderr --section=${section}
              "--name=${${program}_man_name}" --output=${page} $<TARGET_FILE:${program}>
      COMMAND ${VANTORO_GZIP} -9nf ${page}
      DEPENDS ${program} COMMENT "Writing the manual page of ${program}" VERBATIM)
    list(APPEND man_files ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endforeach()
else()
  message(WARNING "help2man or gzip is missing: no manual pages (scripts/setup.sh installs help2man)")
endif()

# Debian wants the copyright and a compressed changelog in the package's doc folder.
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND ${VANTORO_GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_custom_target(vantoro_install_files ALL DEPENDS ${icon_files} ${man_files} ${changelog})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantoro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vantoro developers")
set(CPACK_PACKAGE_CONTACT "Vantoro developers <developers@vantoro.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # vantoro_<version>_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON) # the run-time libraries' packages, read from the programs
# SDL and SDL_mixer are opened at run time (engine/app/SdlOnDemand.cpp), so the programs do not
# name them and they are listed by hand.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libsdl2-mixer-2.0-0")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vantoro.org")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "soccer game of runs, passes and shots")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A single-player soccer game. Each level is a run down the pitch: the
footballer with the ball runs by himself, the player steers him by dragging
sideways and aims a pass by dragging down. Team-mates catch, defenders chase
and a goalkeeper guards the goal. Levels form a league of countries, then an
endless league.")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianGames.cmake)
include(CPack)
