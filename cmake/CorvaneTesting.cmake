# One place that turns a test source into a GoogleTest program registered with CTest.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
# GoogleTest is built without link-time optimisation: its old minimum CMake version would warn
# that it ignores it, and with it MinGW warns about its visibility attributes.
set(CMAKE_POLICY_DEFAULT_CMP0069 NEW)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
set_target_properties(gtest gtest_main PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)
include(GoogleTest)

# Where every process start is slow (the emulated 32-bit machine), a GoogleTest program runs
# once with all its tests, except those that ask to run each test alone.
option(CORVANE_ONE_RUN_PER_PROGRAM "Register each test program as one CTest test" OFF)

# corvane_add_test(NAME [EACH_TEST_ALONE] SOURCES... LIBRARIES libs... [PROPERTIES name value...])
function(corvane_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "EACH_TEST_ALONE" "" "SOURCES;LIBRARIES;PROPERTIES")
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest_main)
    if(CORVANE_ONE_RUN_PER_PROGRAM AND NOT ARG_EACH_TEST_ALONE)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES TIMEOUT 900 ${ARG_PROPERTIES})
        return()
    endif()
    # Under Wine the first call may have to create the prefix.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
        PROPERTIES TIMEOUT 120 ${ARG_PROPERTIES})
endfunction()
