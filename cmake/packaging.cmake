# Installing Kirilon on a Linux desktop, and the Debian package made of it.
include(GNUInstallDirs)

# The installed programs, and their manual pages in docs/. The package test
# checks each of them; a new program adds its target and its page here.
set(KIRILON_PROGRAMS kirilon)
set(KIRILON_MAN_PAGES kirilon.1)

set(KIRILON_MAINTAINER "Kirilon developers <kirilon-developers@example.org>" CACHE STRING
    "The package's maintainer, a name and a mail address: whoever publishes the package sets their own")
set(KIRILON_HOMEPAGE "https://kirilon.example.org" CACHE STRING
    "Where the project's pages are published; software centres take the screenshots from its docs/")

# Debian wants manual pages and changelogs compressed at the highest level,
# with no file name or time stamp in the header.
function(kirilon_gzipped_copy source output)
  get_filename_component(name ${output} NAME_WLE)
  get_filename_component(folder ${output} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${name}
    COMMAND gzip -9 -n -f ${name}
    DEPENDS ${source}
    WORKING_DIRECTORY ${folder}
    COMMENT "Compressing ${name}"
    VERBATIM)
endfunction()

set(packaged_files)

install(TARGETS ${KIRILON_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (the package's) also drops the compiler's notes, as
# Debian's own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program ${KIRILON_PROGRAMS})
      execute_process(
        COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
foreach(page IN LISTS KIRILON_MAN_PAGES)
  get_filename_component(section ${page} LAST_EXT)
  string(SUBSTRING ${section} 1 -1 section)
  kirilon_gzipped_copy(${PROJECT_SOURCE_DIR}/docs/${page} ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  list(APPEND packaged_files ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
  # Its Russian translation, beside it in docs/ as NAME.ru.SECTION.
  get_filename_component(stem ${page} NAME_WLE)
  set(russian ${CMAKE_CURRENT_BINARY_DIR}/man/ru/${page}.gz)
  kirilon_gzipped_copy(${PROJECT_SOURCE_DIR}/docs/${stem}.ru.${section} ${russian})
  install(FILES ${russian} DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man${section})
  list(APPEND packaged_files ${russian})
endforeach()

# The desktop entry, the icon at each size of the hicolor theme, and what
# software centres show of the program.
install(FILES resources/kirilon.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/icons/mainicon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
        RENAME kirilon.png)
foreach(size IN LISTS KIRILON_ICON_SCALED_SIZES)
  install(FILES resources/icons/mainicon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME kirilon.png)
endforeach()
configure_file(resources/kirilon.metainfo.xml.in kirilon.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kirilon.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The licence in Debian's machine-readable form, its text taken from LICENSE
# (each line indented by one space, a blank line written as " ."), and the
# changelog.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(FIND "${licence}" "Permission is hereby granted" terms_start)
string(SUBSTRING "${licence}" ${terms_start} -1 terms)
string(STRIP "${terms}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " KIRILON_LICENSE_TEXT " ${terms}")
configure_file(packaging/copyright.in copyright @ONLY)
kirilon_gzipped_copy(${PROJECT_SOURCE_DIR}/packaging/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
list(APPEND packaged_files ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_custom_target(kirilon_packaged_files ALL DEPENDS ${packaged_files})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kirilon)
set(CPACK_PACKAGE_VENDOR "Kirilon developers")
set(CPACK_PACKAGE_CONTACT "${KIRILON_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${KIRILON_HOMEPAGE}")
# The first line is the summary; the lines below it, each shorter than 80
# characters, the body.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Converts DOS Cyrillic (866) text files to Windows Cyrillic (1251)")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Kirilon copies a DOS text file or printer report into a converted sibling"
  "in code page 1251, under the source's name with _c added. Only the 66"
  "Cyrillic letters change; box-drawing characters and every other byte pass"
  "as stored. An option, on by default, writes each run of spaces as one.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kirilon)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows' declared font is shown in Liberation Sans, whose widths keep
# every caption inside its control.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2 | fonts-liberation")
include(CPack)
