# The Windows package: `cpack -G ZIP` gives kirilon-<version>-windows-x86_64.zip,
# one folder that runs from wherever it is unpacked: both programs, the Qt
# libraries and plugins they load, the compiler's runtime libraries, the
# README, the licence, and the notices of the libraries (THIRD-PARTY.txt and
# the licenses folder). Only what is installed as the windows_package
# component goes in, whatever other install rules say. The target `installer`
# makes kirilon-<version>-windows-x86_64-setup.exe of the same files with
# Debian's makensis (packaging/windows/kirilon.nsi).
set(kirilon_package_component windows_package)

set(kirilon_windows_programs kirilon)
if(TARGET kirilon-convert)
  list(APPEND kirilon_windows_programs kirilon-convert)
endif()
install(TARGETS ${kirilon_windows_programs} RUNTIME DESTINATION . COMPONENT ${kirilon_package_component})

# Qt: the libraries beside the programs, each plugin in the folder Qt looks
# for it in below the program's own: the platform, the native style and the
# ICO reader for the icon.
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
        DESTINATION . COMPONENT ${kirilon_package_component})
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
        DESTINATION platforms COMPONENT ${kirilon_package_component})
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>
        DESTINATION styles COMPONENT ${kirilon_package_component})
install(FILES $<TARGET_FILE:Qt6::QICOPlugin>
        DESTINATION imageformats COMPONENT ${kirilon_package_component})

# The MinGW runtime that the Qt libraries link against, found where the
# compiler keeps it.
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${runtime_path}" OR NOT EXISTS "${runtime_path}")
    message(FATAL_ERROR "The compiler's runtime library ${runtime} was not found")
  endif()
  install(FILES ${runtime_path} DESTINATION . COMPONENT ${kirilon_package_component})
endforeach()

install(FILES README.md DESTINATION . COMPONENT ${kirilon_package_component})
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  install(FILES LICENSE DESTINATION . COMPONENT ${kirilon_package_component})
endif()

include(cmake/windows_notices.cmake)

# The DLLs ship stripped, as the programs do: MinGW's libstdc++-6.dll comes
# with its debugging sections, twelve times the size of its code.
install(CODE "set(kirilon_strip \"${CMAKE_STRIP}\")" COMPONENT ${kirilon_package_component})
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(installed IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
      if(installed MATCHES "\\.[dD][lL][lL]$")
        execute_process(COMMAND "${kirilon_strip}" --strip-unneeded "${installed}" COMMAND_ERROR_IS_FATAL ANY)
      endif()
    endforeach()
  endif()
]] COMPONENT ${kirilon_package_component})

set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_NAME kirilon)
set(CPACK_PACKAGE_VENDOR "Kirilon")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Converts DOS Cyrillic (866) text files to Windows Cyrillic (1251)")
set(CPACK_PACKAGE_FILE_NAME kirilon-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_COMPONENTS_ALL ${kirilon_package_component})
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_ARCHIVE_FILE_NAME ${CPACK_PACKAGE_FILE_NAME})
include(CPack)

include(cmake/windows_installer.cmake)
