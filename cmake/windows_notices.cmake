# The notices that go with the libraries the Windows package ships:
# THIRD-PARTY.txt (which DLL is which project, its version, its licence and
# where its source is) and the licenses folder with the licence texts. Both
# are taken from the Debian packages that the DLLs come from, as installed
# on the building machine: the copyright file of each (which holds the
# licences of the files it covers, the GCC runtime library exception and
# winpthreads' included) and the GPL and LGPL texts they refer to.
# Included by windows_packaging.cmake, with kirilon_package_component set.

# The Debian package that holds `file`, and its source package's name and version.
function(kirilon_debian_source file package_var source_var version_var)
  execute_process(COMMAND dpkg-query -S "${file}" OUTPUT_VARIABLE owner
                  RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(failed)
    message(FATAL_ERROR "No Debian package holds ${file}: the package's notices cannot be made")
  endif()
  string(REGEX REPLACE ":.*" "" owner "${owner}")
  execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}" "${owner}"
                  OUTPUT_VARIABLE source COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(source UNIX_COMMAND "${source}")
  list(GET source 0 source_name)
  list(GET source 1 source_version)
  set(${package_var} "${owner}" PARENT_SCOPE)
  set(${source_var} "${source_name}" PARENT_SCOPE)
  set(${version_var} "${source_version}" PARENT_SCOPE)
endfunction()

find_program(KIRILON_DPKG_QUERY dpkg-query)
if(NOT KIRILON_DPKG_QUERY)
  message(WARNING "Not a Debian system: the Windows package gets no THIRD-PARTY.txt and no licenses folder, "
                  "and must not be published as it is")
  return()
endif()

# Qt for Windows is built from the source of Debian's own Qt, the one its
# host tools (moc, rcc) come from.
execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}" qt6-base-dev-tools
                OUTPUT_VARIABLE qt_source RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "qt6-base-dev-tools is not installed: which Qt source was built is not known")
endif()
separate_arguments(qt_source UNIX_COMMAND "${qt_source}")
list(GET qt_source 0 KIRILON_QT_SOURCE)
list(GET qt_source 1 KIRILON_QT_SOURCE_VERSION)
set(KIRILON_QT_VERSION ${Qt6_VERSION})

execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE gcc_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                OUTPUT_VARIABLE winpthreads OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(gcc_runtime "${gcc_runtime}" REALPATH)
get_filename_component(winpthreads "${winpthreads}" REALPATH)
kirilon_debian_source("${gcc_runtime}" gcc_package KIRILON_GCC_SOURCE KIRILON_GCC_SOURCE_VERSION)
kirilon_debian_source("${winpthreads}" mingw_package KIRILON_MINGW_SOURCE KIRILON_MINGW_SOURCE_VERSION)
# gcc-mingw-w64 builds GCC from the source of Debian's GCC package, which it
# names as built-using.
execute_process(COMMAND dpkg-query -W "-f=\${Built-Using}" "${gcc_package}"
                OUTPUT_VARIABLE gcc_built_using COMMAND_ERROR_IS_FATAL ANY)
if(gcc_built_using MATCHES "^([^ ]+) \\(= ([^)]+)\\)")
  set(KIRILON_GCC_UPSTREAM_SOURCE ${CMAKE_MATCH_1})
  set(KIRILON_GCC_UPSTREAM_SOURCE_VERSION ${CMAKE_MATCH_2})
  string(REGEX REPLACE "-.*" "" KIRILON_GCC_VERSION "${KIRILON_GCC_UPSTREAM_SOURCE_VERSION}")
else()
  message(FATAL_ERROR "${gcc_package} does not say which GCC source it was built from: [${gcc_built_using}]")
endif()
string(REGEX REPLACE "-.*" "" KIRILON_MINGW_VERSION "${KIRILON_MINGW_SOURCE_VERSION}")

# kirilon-convert.exe links in GNU libintl, built from Debian's gettext
# source by scripts/build-libintl-windows.sh.
execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}" gettext
                OUTPUT_VARIABLE gettext_source RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gettext is not installed: which libintl source was built is not known")
endif()
separate_arguments(gettext_source UNIX_COMMAND "${gettext_source}")
list(GET gettext_source 0 KIRILON_GETTEXT_SOURCE)
list(GET gettext_source 1 KIRILON_GETTEXT_SOURCE_VERSION)
string(REGEX REPLACE "-.*" "" KIRILON_GETTEXT_VERSION "${KIRILON_GETTEXT_SOURCE_VERSION}")

set(notices ${CMAKE_BINARY_DIR}/notices)
configure_file(packaging/windows/THIRD-PARTY.txt.in ${notices}/THIRD-PARTY.txt @ONLY)

# Each text under the name it has in the package.
set(licence_texts
  /usr/share/common-licenses/LGPL-3 LGPL-3.0.txt
  /usr/share/common-licenses/GPL-3 GPL-3.0.txt
  /usr/share/doc/qt6-base-dev-tools/copyright qt6-base-copyright.txt
  /usr/share/doc/${gcc_package}/copyright gcc-mingw-w64-copyright.txt
  /usr/share/doc/${mingw_package}/copyright mingw-w64-copyright.txt
  /usr/share/common-licenses/LGPL-2.1 LGPL-2.1.txt
  /usr/share/doc/gettext/copyright gettext-copyright.txt)
while(licence_texts)
  list(POP_FRONT licence_texts source name)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} is missing: the licence ${name} cannot be packaged")
  endif()
  configure_file(${source} ${notices}/licenses/${name} COPYONLY)
endwhile()

install(FILES ${notices}/THIRD-PARTY.txt DESTINATION . COMPONENT ${kirilon_package_component})
install(DIRECTORY ${notices}/licenses/ DESTINATION licenses COMPONENT ${kirilon_package_component})
