# kirilon_add_qt_test(<name> SOURCES <files> LIBS <targets>): a QtTest program
# run by CTest on the offscreen platform. Qt's own allocations outlive the test
# and are no leaks of ours, so LeakSanitizer stays off for these. Wine hands
# no QT_ variable to a Windows program, only WINEQT_ ones, without "WINE".
function(kirilon_add_qt_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/toolkit)
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS} kirilon_warnings)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;WINEQT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
endfunction()
