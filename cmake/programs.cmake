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
    src/startup/same_name.cpp
    src/startup/print_usage.cpp
    src/startup/run_command_line.cpp
    src/lookup/lookup_main.cpp
    src/lookup/search_dir_list.cpp
    src/lookup/list_element.cpp
    src/lookup/find_wchar.cpp
    src/lookup/final_component.cpp
    src/lookup/anchored_name.cpp
    src/lookup/copy_mem.cpp
    src/lookup/ext_list.cpp
    src/lookup/next_token.cpp
    src/lookup/fs_redirection.cpp)

# No run-time library: nothing may pull in memcpy, unwind tables,
# exception support or a stack protector. The stack needs only the 4-byte
# alignment that the system's calls need and that the process starts
# with; nothing aligns it further, and nothing needs more.
# Whole-program optimisation lets the compiler pass arguments between the
# program's own routines in registers, which is most of what keeps the
# images within their size budget.
set(PATHSEEK_PROGRAM_FLAGS
    -ffreestanding -fno-builtin -fno-exceptions -fno-rtti -fno-ident -flto
    -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-stack-protector
    -fno-threadsafe-statics -ffunction-sections -fdata-sections)
set(PATHSEEK_PROGRAM_LINK_FLAGS
    -nostdlib -nostartfiles -flto -Wl,--entry=_process_entry -Wl,--subsystem,console
    -Wl,--gc-sections -Wl,--dynamicbase -Wl,--nxcompat -Wl,--no-insert-timestamp -s
    # The programs register no exception handler, and say so.
    -Wl,--no-seh)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    list(APPEND PATHSEEK_PROGRAM_FLAGS -Oz -mstack-alignment=4)
    # Four sections: the constants and the import tables join the
    # read-only code; data, resources and relocations.
    list(APPEND PATHSEEK_PROGRAM_LINK_FLAGS -Oz -Wl,-Xlink=-merge:.rdata=.text)
else()
    # Without -fno-tree-loop-distribute-patterns GCC may turn a copying
    # loop into a call to memcpy; -malign-data=abi keeps it from padding
    # constant arrays to cache lines. GCC can pass arguments with push,
    # which is shorter, only without stack probes; they are needed for a
    # frame of a page (4 KiB) or more only, and no frame may be one.
    list(APPEND PATHSEEK_PROGRAM_FLAGS -Oz -mpreferred-stack-boundary=2 -mno-stack-arg-probe
        -Werror=frame-larger-than=3072 -fno-tree-loop-distribute-patterns -malign-data=abi)
    # The header fields that lld writes by default: Windows Vista (6.0) as
    # the oldest system, terminal-server aware, a 1 MiB stack.
    list(APPEND PATHSEEK_PROGRAM_LINK_FLAGS ${PATHSEEK_PROGRAM_FLAGS}
        -Wl,--major-os-version,6 -Wl,--minor-os-version,0 -Wl,--major-subsystem-version,6
        -Wl,--minor-subsystem-version,0 -Wl,--tsaware -Wl,--stack,0x100000
        -Wl,-T,${CMAKE_CURRENT_SOURCE_DIR}/cmake/program.ld)
endif()

# The resources of each program: the application manifest, the same for
# every program of this kind (it declares the program to run as invoked,
# so that Windows never applies file virtualisation, which would show a
# 32-bit program without one the user's VirtualStore copies merged into
# the system's folders), and a version block naming the file and its
# edition. Windows refuses to start a program whose resources it cannot
# parse, so both keep Microsoft's documented form.
find_program(PATHSEEK_WINDRES NAMES i686-w64-mingw32-windres REQUIRED)
set(PATHSEEK_COPYRIGHT "Copyright (c) 2026 the pathseek authors. MIT License.")
function(pathseek_resources name description)
    set(PATHSEEK_FILE_NAME ${name}.exe)
    set(PATHSEEK_INTERNAL_NAME ${name})
    set(PATHSEEK_DESCRIPTION "${description}")
    set(script ${CMAKE_BINARY_DIR}/resources/${name}.rc)
    set(object ${CMAKE_BINARY_DIR}/resources/${name}.o)
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/src/program.rc.in ${script} @ONLY)
    add_custom_command(OUTPUT ${object}
        COMMAND ${PATHSEEK_WINDRES} -O coff --include-dir ${CMAKE_CURRENT_SOURCE_DIR}/src
            -i ${script} -o ${object}
        DEPENDS ${script} src/program.manifest
        COMMENT "Compiling the resources of ${name}"
        VERBATIM)
    set_source_files_properties(${object} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
    target_sources(${name} PRIVATE ${object})
endfunction()

# A program of this kind: no run-time library, its resources, and headers
# moved up to fit one 512-byte block with up to five section entries.
# pathseek_image(TARGET DESCRIPTION) gives the program its resources;
# pathseek_image(TARGET) leaves them out, for the benchmark's measure of
# what they cost.
function(pathseek_image name)
    if(ARGC GREATER 1)
        pathseek_resources(${name} "${ARGV1}")
    endif()
    target_compile_options(${name} PRIVATE ${PATHSEEK_PROGRAM_FLAGS})
    target_link_libraries(${name} PRIVATE kernel32)
    target_link_options(${name} PRIVATE ${PATHSEEK_PROGRAM_LINK_FLAGS})
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cmake/pack_headers.sh $<TARGET_FILE:${name}>
        VERBATIM)
endfunction()

function(pathseek_program name edition description)
    add_library(pathseek_core_ed${edition} OBJECT ${PATHSEEK_CORE_SOURCES})
    target_compile_definitions(pathseek_core_ed${edition} PUBLIC PATHSEEK_EDITION=${edition})
    target_compile_options(pathseek_core_ed${edition} PRIVATE ${PATHSEEK_PROGRAM_FLAGS})

    add_executable(${name} src/startup/process_entry.cpp)
    target_link_libraries(${name} PRIVATE pathseek_core_ed${edition})
    pathseek_image(${name} "${description}")
    install(TARGETS ${name} RUNTIME DESTINATION .)
endfunction()

pathseek_program(pathseek-ed1 1 "pathseek edition 1: the four classic extensions, WOW64 redirection on")
pathseek_program(pathseek-ed2 2 "pathseek edition 2: PATHEXT, names printed as searched")
pathseek_program(pathseek 3 "pathseek: which file a command name runs, as stored on disk")
