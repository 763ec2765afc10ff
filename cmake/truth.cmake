# The truth test: the file that the system's cmd.exe runs against the one
# that pathseek names, on random trees. Its probe is a program of the same
# kind as the deliverables, copied to every .com and .exe of the trees.

add_executable(truth_probe tests/truth/print_own_path.cpp)
pathseek_image(truth_probe "pathseek truth test: prints the path it was started from")

add_executable(truth_test
    tests/truth/truth_main.cpp
    tests/truth/truth_tree.cpp
    tests/truth/truth_case.cpp
    tests/truth/search_rule.cpp
    tests/truth/shell_ways.cpp
    tests/truth/case_table.cpp
    tests/truth/answers.cpp
    tests/truth/verdicts.cpp)
target_link_libraries(truth_test PRIVATE test_support pthread)
target_link_options(truth_test PRIVATE -static)
add_dependencies(truth_test pathseek-ed1 pathseek-ed2 pathseek truth_probe)
add_test(NAME truth COMMAND truth_test)
set_tests_properties(truth PROPERTIES ENVIRONMENT "${PATHSEEK_TEST_ENV}")

# The truth test's verdicts on hand-made answers and trees, which need no
# shell: in CTest and in the bundle.
add_executable(truth_verdicts_test
    tests/truth/verdicts_test.cpp
    tests/truth/hand_made_trees.cpp
    tests/truth/generated_runs.cpp
    tests/truth/verdicts_property_test.cpp
    tests/truth/verdicts.cpp
    tests/truth/search_rule.cpp
    tests/truth/shell_ways.cpp
    tests/truth/case_table.cpp
    tests/truth/answers.cpp
    tests/support/pooled_heap.cpp)
target_link_libraries(truth_verdicts_test PRIVATE test_support gtest_main pthread)
target_link_options(truth_verdicts_test PRIVATE -static)
add_test(NAME truth_verdicts COMMAND truth_verdicts_test --gtest_filter=-VerdictProperties.*)
set_tests_properties(truth_verdicts PROPERTIES ENVIRONMENT "${PATHSEEK_TEST_ENV}")
# The judge's promises on as many generated runs as a minute allows, from
# seed 1; tools/test.sh shows the test's count of them in its log.
add_test(NAME truth_verdict_properties
    COMMAND truth_verdicts_test --gtest_filter=VerdictProperties.*)
set_tests_properties(truth_verdict_properties PROPERTIES
    ENVIRONMENT "${PATHSEEK_TEST_ENV};PATHSEEK_VERDICT_FIRST=1;PATHSEEK_VERDICT_RUNS=100000")
