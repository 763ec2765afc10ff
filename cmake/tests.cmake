# Unit tests (one program per edition, linked with that edition's objects)
# and end-to-end tests that start the built programs. All of them are
# Windows programs, run through Wine by CTest.

set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest's own sources are not held to this project's warning rules.
target_compile_options(gtest PRIVATE -Wno-error)
target_compile_options(gtest_main PRIVATE -Wno-error)

add_library(test_support STATIC
    tests/support/iat_patch.cpp
    tests/support/faults.cpp
    tests/support/capture.cpp
    tests/support/temp_tree.cpp
    tests/support/run_program.cpp
    tests/support/platform.cpp)
target_link_libraries(test_support PUBLIC gtest)
# Test code has the standard library check each index into its
# containers (operator[], front, back and the like; not iterators, nor
# plain arrays), so that a read out of range there stops the test with a
# message instead of printing a wrong line. Every test program links
# test_support; the programs' own objects use nothing of the library.
target_compile_definitions(test_support PUBLIC _GLIBCXX_ASSERTIONS)

# One Wine prefix serves every build tree that the scripts test.
set(PATHSEEK_WINEPREFIX "$ENV{WINEPREFIX}" CACHE PATH "Wine prefix for the tests")
if(NOT PATHSEEK_WINEPREFIX)
    set(PATHSEEK_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "" FORCE)
endif()
set(PATHSEEK_TEST_ENV "WINEPREFIX=${PATHSEEK_WINEPREFIX};WINEDEBUG=-all")

# The system's random number generator, for the names of what the tests
# make where every run on the machine looks (tests/support/temp_tree.h).
target_link_libraries(test_support PUBLIC bcrypt)

set(PATHSEEK_UNIT_TESTS
    tests/unit/text_format_test.cpp
    tests/unit/console_print_test.cpp
    tests/unit/command_line_test.cpp
    tests/unit/search_dir_list_test.cpp
    tests/unit/lookup_test.cpp
    tests/unit/fault_sweep_test.cpp
    tests/unit/properties_test.cpp
    tests/unit/call_counts_test.cpp)

foreach(edition 1 2 3)
    add_executable(unit_tests_ed${edition} ${PATHSEEK_UNIT_TESTS})
    target_compile_definitions(unit_tests_ed${edition} PRIVATE PATHSEEK_EDITION=${edition})
    target_link_libraries(unit_tests_ed${edition} PRIVATE
        pathseek_core_ed${edition} test_support gtest_main kernel32 pthread)
    target_link_options(unit_tests_ed${edition} PRIVATE -static)
    add_test(NAME unit_ed${edition} COMMAND unit_tests_ed${edition})
    set_tests_properties(unit_ed${edition} PROPERTIES ENVIRONMENT "${PATHSEEK_TEST_ENV}")
endforeach()

# The console that the console test runs the programs at.
add_executable(console_host tests/support/console_host.cpp)
target_link_libraries(console_host PRIVATE pthread)
target_compile_definitions(console_host PRIVATE _GLIBCXX_ASSERTIONS)
target_link_options(console_host PRIVATE -static)

add_executable(e2e_tests
    tests/e2e/program_test.cpp
    tests/e2e/editions_test.cpp
    tests/e2e/image_test.cpp
    tests/e2e/hostile_input_test.cpp
    tests/e2e/console_test.cpp
    tests/e2e/version_test.cpp)
target_compile_definitions(e2e_tests PRIVATE PATHSEEK_VERSION="${PROJECT_VERSION}"
    PATHSEEK_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} PATHSEEK_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    PATHSEEK_VERSION_PATCH=${PROJECT_VERSION_PATCH})
target_link_libraries(e2e_tests PRIVATE test_support gtest_main version pthread)
target_link_options(e2e_tests PRIVATE -static)
add_dependencies(e2e_tests pathseek-ed1 pathseek-ed2 pathseek console_host)
add_test(NAME e2e COMMAND e2e_tests)
set_tests_properties(e2e PROPERTIES ENVIRONMENT "${PATHSEEK_TEST_ENV}")

# Wine gives a program a console only where its desktop has a display,
# and the desktop lives as long as the Wine server that started it. So the
# console test runs again under a virtual display, where it may not skip,
# with a prefix of its own whose server starts there and is stopped before
# the display goes (the other tests share one server, started without a
# display). The overrides keep a new prefix from offering to install Mono
# and Gecko in a dialog that nobody would answer.
find_program(PATHSEEK_XVFB_RUN xvfb-run REQUIRED)
add_test(NAME e2e_console COMMAND ${PATHSEEK_XVFB_RUN} -a sh -c
    "wine \"$0\" --gtest_filter=Console.*; status=$?; wineserver -k; exit $status"
    $<TARGET_FILE:e2e_tests>)
set_tests_properties(e2e_console PROPERTIES ENVIRONMENT
    "WINEPREFIX=${PATHSEEK_WINEPREFIX}-console;WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;PATHSEEK_EXPECT_CONSOLE=1")

# The same programs under a double-byte ANSI code page and under UTF-8:
# Wine derives the code page from the locale of the process tree, and
# takes UTF-8 for a locale that has no ANSI code page of its own (Hindi),
# as Windows does with its "Use Unicode UTF-8 for worldwide language
# support" setting. Under UTF-8 the whole suite runs, so that a row that
# states a single-byte code page's answer fails.
add_test(NAME e2e_code_page_932 COMMAND e2e_tests --gtest_filter=CodePage.*)
set_tests_properties(e2e_code_page_932 PROPERTIES
    ENVIRONMENT "${PATHSEEK_TEST_ENV};LC_ALL=ja_JP.UTF-8;PATHSEEK_EXPECT_ACP=932")
add_test(NAME e2e_code_page_65001 COMMAND e2e_tests)
set_tests_properties(e2e_code_page_65001 PROPERTIES
    ENVIRONMENT "${PATHSEEK_TEST_ENV};LC_ALL=hi_IN.UTF-8;PATHSEEK_EXPECT_ACP=65001")

# The option letter and the list variable's name under a user locale whose
# comparison of words takes two letters for one (Vietnamese "th"), where
# a linguistic comparison would not take "pAtH" for PATH. Wine takes the
# user locale from LC_ALL, and the started programs inherit it (measured);
# on Windows it is the user's own setting (GetUserDefaultLocaleName's
# reference), which no environment variable changes, so these run under
# Wine alone and fail where the locale is not vi-VN.
set(PATHSEEK_VIETNAMESE "LC_ALL=vi_VN.UTF-8;LANG=vi_VN.UTF-8;PATHSEEK_EXPECT_LOCALE=vi-VN")
add_test(NAME e2e_locale_vi COMMAND e2e_tests --gtest_filter=Editions.SeePastRedirectionOnlyForPath)
set_tests_properties(e2e_locale_vi PROPERTIES ENVIRONMENT "${PATHSEEK_TEST_ENV};${PATHSEEK_VIETNAMESE}")
foreach(edition 2 3)
    add_test(NAME unit_ed${edition}_locale_vi COMMAND unit_tests_ed${edition}
        --gtest_filter=Lookup.TheRedirectionSwitch*:ParseOptions.*:SameName.*)
    set_tests_properties(unit_ed${edition}_locale_vi PROPERTIES
        ENVIRONMENT "${PATHSEEK_TEST_ENV};${PATHSEEK_VIETNAMESE}")
endforeach()

# The build's and the release's own scripts, run on this machine: the
# header packer against a table of synthetic images, and the package
# managers' manifests against their rules. The system's Python comes
# first: tools/setup.sh gives it the YAML module.
find_program(PATHSEEK_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(PATHSEEK_PYTHON python3 REQUIRED)
add_test(NAME pack_headers COMMAND ${PATHSEEK_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/tests/tools/pack_headers_test.py)
add_test(NAME manifests COMMAND ${PATHSEEK_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/tests/tools/manifests_test.py)

include(cmake/truth.cmake)

# The test bundle for a Windows machine: the three programs, every test
# program, the licence and run-tests.cmd, which runs them all from
# wherever the zip is unpacked (the test programs find the programs beside
# themselves).
set(PATHSEEK_BUNDLE ${CMAKE_BINARY_DIR}/pathseek-${PROJECT_VERSION}-win32-tests.zip)
set(bundle_targets pathseek-ed1 pathseek-ed2 pathseek
    unit_tests_ed1 unit_tests_ed2 unit_tests_ed3 e2e_tests console_host truth_verdicts_test
    truth_test truth_probe)
set(bundle_files "")
foreach(target IN LISTS bundle_targets)
    list(APPEND bundle_files $<TARGET_FILE:${target}>)
endforeach()
list(APPEND bundle_files ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
add_custom_command(OUTPUT ${PATHSEEK_BUNDLE}
    COMMAND ${CMAKE_COMMAND} -DSTAGE=${CMAKE_BINARY_DIR}/bundle -DZIP=${PATHSEEK_BUNDLE}
        -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/tests/bundle/run-tests.cmd
        "-DFILES=${bundle_files}" -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/bundle.cmake
    DEPENDS ${bundle_targets} LICENSE tests/bundle/run-tests.cmd cmake/bundle.cmake
    COMMENT "Making the test bundle"
    VERBATIM)
add_custom_target(test_bundle DEPENDS ${PATHSEEK_BUNDLE})
