# Writes the file lists that packaging/windows/kirilon.nsi includes, for the
# folder STAGE that holds what the installer installs:
#   cmake -DSTAGE=dir -DINSTALL_LIST=install.nsh -DUNINSTALL_LIST=uninstall.nsh
#         -P windows_installer_files.cmake
# INSTALL_LIST gets the SetOutPath and File lines that put every file of STAGE
# in its place below $INSTDIR; UNINSTALL_LIST the Delete lines that remove
# exactly those files, then the RMDir lines for their folders, deepest first,
# which leave a folder that holds anything else.
foreach(name STAGE INSTALL_LIST UNINSTALL_LIST)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "windows_installer_files.cmake needs -D${name}=...")
  endif()
endforeach()

# A text as an NSIS string: "$" starts a variable there unless doubled, and a
# '"' would end the string.
function(nsis_string output text)
  if(text MATCHES "\"")
    message(FATAL_ERROR "The installer cannot name a file whose path holds '\"': ${text}")
  endif()
  string(REPLACE "$" "$$" text "${text}")
  set(${output} "\"${text}\"" PARENT_SCOPE)
endfunction()

# The NSIS string of a place below the install folder, from its path in STAGE.
function(installed_path output relative)
  string(REPLACE "/" "\\" relative "${relative}")
  nsis_string(quoted "${relative}")
  string(REPLACE "\"" "" relative "${quoted}")
  set(${output} "\"$INSTDIR\\${relative}\"" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "${STAGE} holds no files to install")
endif()

set(install_lines "")
set(uninstall_lines "")
set(folders "")
set(current_folder "-")
foreach(file IN LISTS files)
  get_filename_component(folder "${file}" DIRECTORY)
  if(NOT folder STREQUAL current_folder)
    set(current_folder "${folder}")
    if(folder STREQUAL "")
      string(APPEND install_lines "SetOutPath \"$INSTDIR\"\n")
    else()
      installed_path(target "${folder}")
      string(APPEND install_lines "SetOutPath ${target}\n")
      # Every folder on the way to this one goes too, once it is empty.
      while(NOT folder STREQUAL "")
        list(APPEND folders "${folder}")
        get_filename_component(folder "${folder}" DIRECTORY)
      endwhile()
    endif()
  endif()
  nsis_string(source "${STAGE}/${file}")
  string(APPEND install_lines "File ${source}\n")
  installed_path(target "${file}")
  string(APPEND uninstall_lines "Delete ${target}\n")
endforeach()

# A folder sorts before everything inside it, so the reverse order removes
# the deepest first.
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
  installed_path(target "${folder}")
  string(APPEND uninstall_lines "RMDir ${target}\n")
endforeach()

file(WRITE "${INSTALL_LIST}" "${install_lines}")
file(WRITE "${UNINSTALL_LIST}" "${uninstall_lines}")
