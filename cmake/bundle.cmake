# Makes the test bundle, a zip of the given files at its top level with
# run-tests.cmd given Windows line ends: cmake -DSTAGE=dir -DZIP=file
# -DSCRIPT=run-tests.cmd -DFILES=a;b -P bundle.cmake
#
# Every member has the same permissions and time (SOURCE_DATE_EPOCH when
# set, else a fixed date) and the members keep the order given, so the
# same files make the same zip; only the owner recorded for each member is
# the builder's, which tools/release.sh normalises.
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}")
set(permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(COPY ${FILES} DESTINATION "${STAGE}" FILE_PERMISSIONS ${permissions})
file(READ "${SCRIPT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
get_filename_component(script_name "${SCRIPT}" NAME)
file(WRITE "${STAGE}/${script_name}" "${text}")
file(CHMOD "${STAGE}/${script_name}" PERMISSIONS ${permissions})

set(members "")
foreach(file IN LISTS FILES)
    get_filename_component(name "${file}" NAME)
    list(APPEND members "${name}")
endforeach()
list(APPEND members "${script_name}")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    string(TIMESTAMP mtime "%Y-%m-%d %H:%M:%S UTC" UTC)
else()
    set(mtime "2000-01-01 00:00:00 UTC")
endif()
file(REMOVE "${ZIP}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ZIP}" --format=zip "--mtime=${mtime}" -- ${members}
    WORKING_DIRECTORY "${STAGE}" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "could not write ${ZIP}")
endif()
