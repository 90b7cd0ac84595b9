# Libraries are made of whole folders: every .cpp directly inside each listed folder (subfolders
# are listed on their own). A library without sources yet is a header-only interface library,
# so dependents do not change when the first .cpp arrives.
function(sky_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
    set(sources "")
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB dir_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
        list(APPEND sources ${dir_sources})
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# One GoogleTest executable per test folder, each test labelled with its area so that
# `ctest -L physics` runs one area.
function(sky_tests name dir label)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} sky_testkit GTest::gtest GTest::gmock)
    # Each build's tests keep their files in a folder of the build's own, so that the release and
    # sanitizer builds (or two checkouts) can run their tests at the same time.
    file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/test-tmp")
    gtest_discover_tests(${name}
        PROPERTIES LABELS ${label} ENVIRONMENT "TEST_TMPDIR=${CMAKE_BINARY_DIR}/test-tmp/"
        DISCOVERY_TIMEOUT 60)
endfunction()
