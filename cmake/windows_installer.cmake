# The Windows installer: `cmake --build <dir> --target installer` gives
# kirilon-<version>-windows-x86_64-setup.exe in the build folder. It stages
# the package's component (stripped, as the zip is), lists its files for the
# installer and the uninstaller, and runs Debian's makensis on
# packaging/windows/kirilon.nsi. Included by windows_packaging.cmake, with
# kirilon_package_component set.
find_program(KIRILON_MAKENSIS makensis)
if(NOT KIRILON_MAKENSIS)
  message(STATUS "makensis not found (Debian's nsis): no target for the installer")
  return()
endif()

set(KIRILON_INSTALLER ${CMAKE_BINARY_DIR}/kirilon-${PROJECT_VERSION}-windows-x86_64-setup.exe)
set(installer_work ${CMAKE_BINARY_DIR}/installer)
# Windows' version numbers have four parts.
set(file_version ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
foreach(part PATCH TWEAK)
  if(PROJECT_VERSION_${part} STREQUAL "")
    string(APPEND file_version .0)
  else()
    string(APPEND file_version .${PROJECT_VERSION_${part}})
  endif()
endforeach()

add_custom_target(installer
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${installer_work}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --component ${kirilon_package_component}
          --prefix ${installer_work}/stage --strip
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${installer_work}/stage -DINSTALL_LIST=${installer_work}/install.nsh
          -DUNINSTALL_LIST=${installer_work}/uninstall.nsh
          -P ${PROJECT_SOURCE_DIR}/cmake/windows_installer_files.cmake
  COMMAND ${KIRILON_MAKENSIS} -V2 -INPUTCHARSET UTF8
          -DVERSION=${PROJECT_VERSION} -DFILE_VERSION=${file_version}
          -DOUTFILE=${KIRILON_INSTALLER}
          -DINSTALL_FILES=${installer_work}/install.nsh -DUNINSTALL_FILES=${installer_work}/uninstall.nsh
          -DICON=${PROJECT_SOURCE_DIR}/resources/icons/mainicon.ico
          -DLICENSE_FILE=${PROJECT_SOURCE_DIR}/LICENSE
          ${PROJECT_SOURCE_DIR}/packaging/windows/kirilon.nsi
  BYPRODUCTS ${KIRILON_INSTALLER}
  COMMENT "Making kirilon-${PROJECT_VERSION}-windows-x86_64-setup.exe"
  VERBATIM)
add_dependencies(installer ${kirilon_windows_programs})
