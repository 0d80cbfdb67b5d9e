# Zips the download that CPack has staged, so that two builds of one commit give the same bytes: the files in the
# order of their names (CPack's own zip takes them in the order the file system lists them), every entry with the
# time of SOURCE_DATE_EPOCH, or else of the last commit, and zip's local times taken in UTC.
# Runs inside cpack as the External generator's script.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
    execute_process(COMMAND git log -1 --format=%ct
                    WORKING_DIRECTORY "${CPACK_ORDAXO_SOURCE_DIR}"
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT epoch MATCHES "^[0-9]+$")
    # Outside a git checkout: the earliest time a zip entry can hold (1980-01-01).
    set(epoch 315532800)
endif()

# file(GLOB) answers in name order.
file(GLOB files RELATIVE "${CPACK_TEMPORARY_DIRECTORY}" "${CPACK_TEMPORARY_DIRECTORY}/*")
set(zip "${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip")
file(REMOVE "${zip}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC SOURCE_DATE_EPOCH=${epoch}
                        "${CMAKE_COMMAND}" -E tar cf "${zip}" --format=zip -- ${files}
                WORKING_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}"
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "Could not write ${zip}")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES "${zip}")
