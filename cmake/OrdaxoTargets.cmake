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

# The program as it is downloaded: two builds of one commit give the same bytes (no link time in its header), and
# the debug data that the static C and C++ runtimes bring (60 % of the file) go into <program>.debug beside it,
# which a debugger finds through the link left in the program. Binutils' objcopy would stamp the current time into
# both files; SOURCE_DATE_EPOCH 0 keeps them at none.
function(ordaxo_shipped_executable target)
    if(NOT MINGW)
        return()
    endif()
    target_link_options(${target} PRIVATE -Wl,--no-insert-timestamp)
    set(program $<TARGET_FILE:${target}>)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY} --only-keep-debug ${program} ${program}.debug
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
                ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${program}.debug ${program}
        VERBATIM)
endfunction()
