# Installed like any Linux game: the binary in bin/, the built assets in share/reefshot/assets
# (the binary looks there, relative to itself), the menu entry, the icon in the hicolor sizes and
# the AppStream metainfo. CPack makes a Debian package of the same tree (./run package).
include(GNUInstallDirs)

set(REEFSHOT_ICON_SIZES 16 24 32 48 64 128 256 512)
set(icon_outputs)
foreach(size ${REEFSHOT_ICON_SIZES})
  set(png ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/reefshot.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps
    COMMAND ${RSVG_CONVERT} --format=png --width=${size} --height=${size} --output=${png}
            ${CMAKE_SOURCE_DIR}/assets/icons/reefshot.svg
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/icons/reefshot.svg COMMENT "icon ${size}x${size}" VERBATIM)
  list(APPEND icon_outputs ${png})
endforeach()
add_custom_target(reefshot_icons ALL DEPENDS ${icon_outputs})
configure_file(${CMAKE_SOURCE_DIR}/packaging/reefshot.metainfo.xml ${CMAKE_BINARY_DIR}/reefshot.metainfo.xml @ONLY)

install(TARGETS reefshot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/reefshot/assets
        PATTERN "reefshot.desktop" EXCLUDE PATTERN "icons" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/assets/reefshot.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/reefshot.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/reefshot.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME reefshot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Underwater fish-shooting arcade game")
set(CPACK_PACKAGE_CONTACT "Reefshot developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The package's dependencies are read off the libraries the binary links (dpkg-shlibdeps); the
# font it draws with is a file, not a library, so it is named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
