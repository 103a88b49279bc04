# Shared helpers for every test folder: a private scratch directory per test and
# the path of the built programs.
add_library(tarnova_test_support INTERFACE)
target_include_directories(tarnova_test_support INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_definitions(tarnova_test_support INTERFACE TARNOVA_BIN_DIR="${TARNOVA_BIN_DIR}")
target_link_libraries(tarnova_test_support INTERFACE GTest::gtest GTest::gtest_main)

# Preloaded into a tool under test to keep every flag value it writes.
add_library(tarnova_flag_recorder MODULE ${CMAKE_CURRENT_LIST_DIR}/support/flag_recorder.cpp)
target_link_libraries(tarnova_flag_recorder PRIVATE ${CMAKE_DL_LIBS})
target_compile_definitions(tarnova_test_support INTERFACE
    TARNOVA_FLAG_RECORDER="$<TARGET_FILE:tarnova_flag_recorder>")

# tarnova_add_test(<name> SOURCES ... LIBRARIES ... PROGRAMS ...): one GoogleTest
# program; PROGRAMS are built before it so that tool tests run the current build.
function(tarnova_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;PROGRAMS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE tarnova_test_support ${ARG_LIBRARIES})
    add_dependencies(${name} tarnova_flag_recorder)
    if(ARG_PROGRAMS)
        add_dependencies(${name} ${ARG_PROGRAMS})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# Preloaded into a tool under test to bring on a fault at a chosen moment.
add_library(tarnova_fault_injector MODULE ${CMAKE_CURRENT_LIST_DIR}/support/fault_injector.cpp)
target_link_libraries(tarnova_fault_injector PRIVATE ${CMAKE_DL_LIBS})
