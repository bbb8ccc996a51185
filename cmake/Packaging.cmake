# The Linux program as a Debian package, made by CPack's DEB generator: `cpack -G DEB` in a build of
# the `release` preset (scripts/release). The package installs the program as
# /usr/bin/bnx-items-installer with its icon, a desktop entry that file managers offer for a package's
# Config.dat (a file type of its own, by its name), a manual page and the files every Debian package
# carries.
set(BNX_PACKAGE_NAME bnx-items-installer)

include(GNUInstallDirs)
# The build keeps the name players know, `Install`; on the system the program carries the package's
# name, stripped of its symbols as Debian wants.
set(BNX_PACKAGED_PROGRAM ${CMAKE_BINARY_DIR}/packaging/${BNX_PACKAGE_NAME})
add_custom_command(
  OUTPUT ${BNX_PACKAGED_PROGRAM}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND ${CMAKE_STRIP} --strip-unneeded --remove-section=.comment --remove-section=.note
          -o ${BNX_PACKAGED_PROGRAM} $<TARGET_FILE:Install>
  DEPENDS Install
  VERBATIM)
add_custom_target(bnx_packaged_program ALL DEPENDS ${BNX_PACKAGED_PROGRAM})
install(PROGRAMS ${BNX_PACKAGED_PROGRAM} DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${BNX_PACKAGE_NAME})
install(FILES ${PROJECT_SOURCE_DIR}/resources/icon.png
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/32x32/apps RENAME ${BNX_PACKAGE_NAME}.png)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${BNX_PACKAGE_NAME}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
# Debian's shared-mime-info and desktop-file-utils rebuild their databases from these by dpkg triggers.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${BNX_PACKAGE_NAME}.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/mime/packages)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${BNX_PACKAGE_NAME})

# Debian wants the manual page and the changelog compressed to the full, with no time stamp inside.
find_program(BNX_GZIP gzip REQUIRED)
set(BNX_PACKAGED_MAN ${CMAKE_BINARY_DIR}/packaging/${BNX_PACKAGE_NAME}.1.gz)
set(BNX_PACKAGED_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${BNX_PACKAGED_MAN} ${BNX_PACKAGED_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND ${BNX_GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/${BNX_PACKAGE_NAME}.1 > ${BNX_PACKAGED_MAN}
  COMMAND ${BNX_GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${BNX_PACKAGED_CHANGELOG}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${BNX_PACKAGE_NAME}.1 ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(bnx_packaged_docs ALL DEPENDS ${BNX_PACKAGED_MAN} ${BNX_PACKAGED_CHANGELOG})
install(FILES ${BNX_PACKAGED_MAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${BNX_PACKAGED_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${BNX_PACKAGE_NAME})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${BNX_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The BNX Items Installer authors")
set(CPACK_PACKAGE_CONTACT "The BNX Items Installer authors <${BNX_AUTHOR_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "installer for add-on items of the game Brawlnix")
# The long description; CPack puts the summary above it as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Authors of fighters, weapons and backgrounds for Brawlnix ship their item
as a package folder named Files. This program shows the item and installs it
with one click into the game folder, also one inside a Wine prefix: it copies
the item's files, gives the item a free object id in the game's table and
records it in the ledger that every installer of this kind shares. Another
click uninstalls it and gives the game folder back.
.
Open a package folder with it from the file manager, or run it as
bnx-items-installer --package FOLDER. For authors it checks a package with
--check; for scripts it installs and uninstalls without a window.")
# Not "games": the package holds no game, only a tool for one.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Folders of the package are root's and readable by all, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
