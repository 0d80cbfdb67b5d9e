# Every library's include root holds its own source folder alone (a link in the build tree), so that a header
# is found only through a library that the includer links: an include that the link line does not declare is
# a build error.
function(ordaxo_include_root name folder)
    set(root ${CMAKE_BINARY_DIR}/include/${name})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    target_include_directories(${name} PUBLIC ${root})
endfunction()

# One static library per source folder, its sources found by glob so that adding a file needs no edit here;
# it links exactly the libraries whose headers it includes.
function(ordaxo_library name folder)
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    add_library(${name} STATIC ${sources})
    ordaxo_include_root(${name} ${folder})
    target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# What every test executable links besides the libraries it tests (the still clock: see tests/support).
set(ORDAXO_TEST_LINK ordaxo_test_support ordaxo_test_still_clock GTest::gtest_main)

# One test executable per test folder (one ctest entry each: a Wine process start is expensive).
function(ordaxo_test_suite name folder)
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ORDAXO_TEST_LINK} ${ARGN})
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
endfunction()

# The window tests: every *Tests.cpp of the folder is an executable of its own (so that each has its own
# recycle bin and its own builder keeps it compiling); the other files there are support shared by all.
function(ordaxo_test_executables prefix folder)
    file(GLOB tests CONFIGURE_DEPENDS ${folder}/*Tests.cpp)
    file(GLOB all_sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    set(support ${all_sources})
    if(tests)
        list(REMOVE_ITEM support ${tests})
    endif()
    foreach(test ${tests})
        get_filename_component(stem ${test} NAME_WE)
        set(name ${prefix}_${stem})
        add_executable(${name} ${test} ${support})
        target_include_directories(${name} PRIVATE ${folder})
        target_link_libraries(${name} PRIVATE ${ORDAXO_TEST_LINK} ${ARGN})
        add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
    endforeach()
endfunction()
