# ankrix_add_test(NAME SOURCES file… LIBRARIES lib…)
# A Qt Test executable run by CTest offscreen, with a fixed German locale; data in tests/data.
function(ankrix_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ankrix_testsupport Qt6::Test ${ARG_LIBRARIES})
  target_compile_definitions(${name} PRIVATE
    ANKRIX_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    ANKRIX_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=de_DE.UTF-8;LC_ALL=de_DE.UTF-8;QT_LOGGING_RULES=qt.qpa.*=false"
    TIMEOUT 300)
endfunction()
