# The three deliverables and the edition-specific objects they share with
# the unit tests.

set(PATHSEEK_CORE_SOURCES
    src/output/conversion.cpp
    src/output/text_vformat.cpp
    src/output/text_vmeasure.cpp
    src/output/text_format.cpp
    src/output/console_vprint.cpp
    src/output/console_print.cpp
    src/startup/split_command_line.cpp
    src/startup/parse_options.cpp
    src/startup/print_usage.cpp
    src/startup/run_command_line.cpp
    src/lookup/lookup_main.cpp
    src/lookup/search_dir_list.cpp
    src/lookup/list_element.cpp
    src/lookup/find_wchar.cpp
    src/lookup/final_component.cpp
    src/lookup/copy_mem.cpp
    src/lookup/ext_list.cpp
    src/lookup/next_token.cpp
    src/lookup/fs_redirection.cpp)

# No run-time library: nothing may pull in memcpy, unwind tables,
# exception support or a stack protector. The stack needs only the 4-byte
# alignment of the system's calls; the entry point aligns for itself.
# Whole-program optimisation lets the compiler pass arguments between the
# program's own routines in registers, which is most of what keeps the
# images within their size budget.
set(PATHSEEK_PROGRAM_FLAGS
    -ffreestanding -fno-builtin -fno-exceptions -fno-rtti -fno-ident -flto
    -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-stack-protector
    -fno-threadsafe-statics -ffunction-sections -fdata-sections)
set(PATHSEEK_PROGRAM_LINK_FLAGS
    -nostdlib -nostartfiles -flto -Wl,--entry=_process_entry -Wl,--subsystem,console
    -Wl,--gc-sections -Wl,--dynamicbase -Wl,--nxcompat -Wl,--no-insert-timestamp -s)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    list(APPEND PATHSEEK_PROGRAM_FLAGS -Oz -mstack-alignment=4)
    # Three sections, so that the headers fit one 512-byte block: the
    # constants and the import tables join the read-only code.
    list(APPEND PATHSEEK_PROGRAM_LINK_FLAGS -Oz -Wl,-Xlink=-merge:.rdata=.text)
else()
    # Without -fno-tree-loop-distribute-patterns GCC may turn a copying
    # loop into a call to memcpy; -malign-data=abi keeps it from padding
    # constant arrays to cache lines.
    list(APPEND PATHSEEK_PROGRAM_FLAGS -Os -mpreferred-stack-boundary=2
        -fno-tree-loop-distribute-patterns -malign-data=abi)
    list(APPEND PATHSEEK_PROGRAM_LINK_FLAGS ${PATHSEEK_PROGRAM_FLAGS}
        -Wl,-T,${CMAKE_CURRENT_SOURCE_DIR}/cmake/program.ld)
endif()

function(pathseek_program name edition)
    add_library(pathseek_core_ed${edition} OBJECT ${PATHSEEK_CORE_SOURCES})
    target_compile_definitions(pathseek_core_ed${edition} PUBLIC PATHSEEK_EDITION=${edition})
    target_compile_options(pathseek_core_ed${edition} PRIVATE ${PATHSEEK_PROGRAM_FLAGS})

    add_executable(${name} src/startup/process_entry.cpp)
    target_compile_options(${name} PRIVATE ${PATHSEEK_PROGRAM_FLAGS})
    target_link_libraries(${name} PRIVATE pathseek_core_ed${edition} kernel32)
    target_link_options(${name} PRIVATE ${PATHSEEK_PROGRAM_LINK_FLAGS})
    install(TARGETS ${name} RUNTIME DESTINATION .)
endfunction()

pathseek_program(pathseek-ed1 1)
pathseek_program(pathseek-ed2 2)
pathseek_program(pathseek 3)
