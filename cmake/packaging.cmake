# Installing Kirilon on a Linux desktop, and the Debian package made of it.
include(GNUInstallDirs)

install(TARGETS kirilon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/kirilon.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/icons/mainicon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
        RENAME kirilon.png)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kirilon)
set(CPACK_PACKAGE_VENDOR "Kirilon")
set(CPACK_PACKAGE_CONTACT "Kirilon developers <kirilon@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Converts DOS Cyrillic (866) text files to Windows Cyrillic (1251)")
set(CPACK_PACKAGE_DESCRIPTION
    "Kirilon copies a DOS text file or printer report into a converted sibling in code page 1251. "
    "Only the 66 Cyrillic letters change; box-drawing and every other byte pass as stored.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kirilon)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
