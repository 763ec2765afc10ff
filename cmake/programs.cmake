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
    -Wl,--gc-sections -Wl,--dynamicbase -Wl,--nxcompat -Wl,--no-insert-timestamp -s)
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

# The application manifest, the same for every program of this kind: it
# declares the program to run as invoked, so that Windows never applies
# file virtualisation, which would show a 32-bit program without one the
# user's VirtualStore copies merged into the system's folders.
find_program(PATHSEEK_WINDRES NAMES i686-w64-mingw32-windres REQUIRED)
set(PATHSEEK_MANIFEST_OBJECT ${CMAKE_BINARY_DIR}/program_manifest.o)
add_custom_command(OUTPUT ${PATHSEEK_MANIFEST_OBJECT}
    COMMAND ${PATHSEEK_WINDRES} -O coff --include-dir ${CMAKE_CURRENT_SOURCE_DIR}/src
        -i ${CMAKE_CURRENT_SOURCE_DIR}/src/program.rc -o ${PATHSEEK_MANIFEST_OBJECT}
    DEPENDS src/program.rc src/program.manifest
    COMMENT "Compiling the application manifest"
    VERBATIM)
set_source_files_properties(${PATHSEEK_MANIFEST_OBJECT} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)

# A program of this kind: no run-time library, the manifest, and headers
# moved up to fit one 512-byte block with four section entries.
# pathseek_image(TARGET [NO_MANIFEST]) leaves the manifest out, for the
# benchmark's measure of what it costs.
function(pathseek_image name)
    if(NOT "NO_MANIFEST" IN_LIST ARGN)
        target_sources(${name} PRIVATE ${PATHSEEK_MANIFEST_OBJECT})
    endif()
    target_compile_options(${name} PRIVATE ${PATHSEEK_PROGRAM_FLAGS})
    target_link_libraries(${name} PRIVATE kernel32)
    target_link_options(${name} PRIVATE ${PATHSEEK_PROGRAM_LINK_FLAGS})
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cmake/pack_headers.sh $<TARGET_FILE:${name}>
        VERBATIM)
endfunction()

function(pathseek_program name edition)
    add_library(pathseek_core_ed${edition} OBJECT ${PATHSEEK_CORE_SOURCES})
    target_compile_definitions(pathseek_core_ed${edition} PUBLIC PATHSEEK_EDITION=${edition})
    target_compile_options(pathseek_core_ed${edition} PRIVATE ${PATHSEEK_PROGRAM_FLAGS})

    add_executable(${name} src/startup/process_entry.cpp)
    target_link_libraries(${name} PRIVATE pathseek_core_ed${edition})
    pathseek_image(${name})
    install(TARGETS ${name} RUNTIME DESTINATION .)
endfunction()

pathseek_program(pathseek-ed1 1)
pathseek_program(pathseek-ed2 2)
pathseek_program(pathseek 3)
