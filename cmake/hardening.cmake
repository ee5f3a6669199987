# Debian's hardening flags, as `dpkg-buildflags` gives them on Debian 12 with
# every hardening feature on, for the Release build that the package is made
# of: stack protection, checked string and memory calls, format strings
# checked, relocations read-only and bound at start. The compiler builds
# position-independent executables by default. The sanitizer build keeps its
# own instrumentation and goes without them.
option(KIRILON_HARDENING "Build Release with Debian's hardening flags" ON)
if(KIRILON_HARDENING)
  add_compile_options("$<$<CONFIG:Release>:-fstack-protector-strong;-Wformat;-Werror=format-security>")
  add_compile_definitions("$<$<CONFIG:Release>:_FORTIFY_SOURCE=2>")
  # Relocation hardening is ELF's; MinGW's linker marks Windows programs for
  # address-space randomisation and no-execute data by default, and its
  # compiler driver links the stack checks' library (libssp) when told.
  if(WIN32)
    add_link_options("$<$<CONFIG:Release>:-fstack-protector-strong>")
  else()
    add_link_options("$<$<CONFIG:Release>:LINKER:-z,relro;LINKER:-z,now>")
  endif()
endif()
