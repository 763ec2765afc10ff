# The benchmark: a floor program and a probe program of the same kind as
# the deliverables, a runner that times them all, and a per-edition report
# of the system calls a lookup makes.

function(bench_program name source)
    add_executable(${name} ${source})
    pathseek_image(${name} "pathseek benchmark: ${name}")
endfunction()

bench_program(bench_floor bench/floor.cpp)
bench_program(bench_probe bench/probe.cpp)

# The floor without resources, everything else alike: what the manifest
# and the version block cost at start-up is the difference between the
# two floors.
add_executable(bench_floor_plain bench/floor.cpp)
pathseek_image(bench_floor_plain)

add_executable(bench_runner bench/bench_runner.cpp)
target_link_libraries(bench_runner PRIVATE test_support pthread)
target_link_options(bench_runner PRIVATE -static)

foreach(edition 1 2 3)
    add_executable(bench_calls_ed${edition} bench/call_report.cpp)
    target_compile_definitions(bench_calls_ed${edition} PRIVATE PATHSEEK_EDITION=${edition})
    target_link_libraries(bench_calls_ed${edition} PRIVATE pathseek_core_ed${edition} test_support kernel32 pthread)
    target_link_options(bench_calls_ed${edition} PRIVATE -static)
endforeach()
