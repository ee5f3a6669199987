# The Windows resources of a program: the icon MAINICON (Explorer, the
# taskbar and the Start menu show it), the version shown in the file's
# properties, made from the project's version, and the application manifest
# (resources/kirilon.rc.in, resources/kirilon.manifest.in).
#   kirilon_windows_resources(<object library> <program> <description>)
# makes an object library to link into <program>; <description> is the
# file's description in its version resource.
enable_language(RC)

function(kirilon_windows_resources library program description)
  set(KIRILON_PROGRAM ${program})
  set(KIRILON_DESCRIPTION "${description}")
  set(KIRILON_ICON_PATH ${PROJECT_SOURCE_DIR}/resources/icons/mainicon.ico)
  set(version_parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR}
                    ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
  list(TRANSFORM version_parts REPLACE "^$" "0")
  list(LENGTH version_parts version_count)
  while(version_count LESS 4)
    list(APPEND version_parts 0)
    math(EXPR version_count "${version_count} + 1")
  endwhile()
  list(JOIN version_parts "," KIRILON_VERSION_COMMAS)
  list(JOIN version_parts "." KIRILON_VERSION_DOTS)

  set(folder ${CMAKE_BINARY_DIR}/windows_resources/${program})
  set(KIRILON_MANIFEST_PATH ${folder}/${program}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/resources/kirilon.manifest.in ${KIRILON_MANIFEST_PATH} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/resources/kirilon.rc.in ${folder}/${program}.rc @ONLY)
  add_library(${library} OBJECT ${folder}/${program}.rc)
  set_source_files_properties(${folder}/${program}.rc PROPERTIES
    OBJECT_DEPENDS "${KIRILON_ICON_PATH};${KIRILON_MANIFEST_PATH}")
endfunction()
