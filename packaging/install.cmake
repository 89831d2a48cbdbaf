# Installing the two programs with their data, desktop integration and
# manual pages (cmake --install), and the Debian package of it all (cpack).

install(TARGETS melkora melkora-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The read-only data the programs look for in ../share/melkora beside bin.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/melkora)

set(MELKORA_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
install(FILES ${MELKORA_PACKAGING}/melkora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MELKORA_PACKAGING}/org.melkora.Melkora.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The file types that have no standard name: .syx files and the data files.
install(FILES ${MELKORA_PACKAGING}/melkora-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME melkora.xml)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/melkora-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME melkora.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/melkora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${MELKORA_PACKAGING}/melkora-cli.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME melkora-cli)
install(FILES ${MELKORA_PACKAGING}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Manual pages and the package's change log, compressed as Debian installs them.
set(compressed)
foreach(file man/melkora.1 man/melkora-cli.1 doc/changelog.Debian)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man ${CMAKE_BINARY_DIR}/doc
    COMMAND gzip -9 -n -c ${MELKORA_PACKAGING}/${name} > ${CMAKE_BINARY_DIR}/${file}.gz
    DEPENDS ${MELKORA_PACKAGING}/${name})
  list(APPEND compressed ${CMAKE_BINARY_DIR}/${file}.gz)
endforeach()
add_custom_target(melkora_man_pages ALL DEPENDS ${compressed})
install(FILES ${CMAKE_BINARY_DIR}/man/melkora.1.gz ${CMAKE_BINARY_DIR}/man/melkora-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---- the Debian package: scripts/package.sh, or cpack in the build folder ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME melkora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Melkora developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and librarian for the Roland XV-5080 family of synthesizers")
# The synopsis is the summary; CPack indents these lines and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Melkora edits every parameter of an XV-5080, XV-3080 or XV-88 over MIDI
System Exclusive, receives and transmits whole banks, keeps data files and
librarians of patches, effects and rhythm tones, and plays notes. It has a
built-in virtual instrument for working without hardware.

The package holds the editor (melkora) and a command-line tool
(melkora-cli) for scripting, backups and conversions.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Melkora developers <developers@melkora.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Dependencies computed from the libraries the programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
