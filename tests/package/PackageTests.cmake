# The download as `--target package` zips it, made from what the install step stages: exactly LICENSE,
# LIESMICH.txt, Ordaxo.exe and SHA256SUMS; the texts with CR LF (the guide with a UTF-8 byte order mark); the
# checksums right; the entries in name order; and the same zip bytes whatever times the staged files carry and
# whatever the builder's time zone.
# ctest runs it as: cmake -DBUILD=<build folder> -DSOURCE=<source folder> -P PackageTests.cmake
cmake_minimum_required(VERSION 3.21)
set(work "${BUILD}/package-test")
set(stage "${work}/stage")
file(REMOVE_RECURSE "${work}")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${stage}" OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "The install step failed")
endif()
set(expected LICENSE LIESMICH.txt Ordaxo.exe SHA256SUMS)

file(GLOB staged RELATIVE "${stage}" "${stage}/*")
list(SORT staged)
if(NOT staged STREQUAL expected)
    message(SEND_ERROR "Staged: ${staged}; expected: ${expected}")
endif()

set(sums "")
foreach(name LICENSE LIESMICH.txt Ordaxo.exe)
    file(SHA256 "${stage}/${name}" hash)
    string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(READ "${stage}/SHA256SUMS" written)
if(NOT written STREQUAL sums)
    message(SEND_ERROR "SHA256SUMS holds:\n${written}expected:\n${sums}")
endif()

# Read as bytes (file(READ) as text drops carriage returns), a blank before each: " 0d 0a" is CR LF.
foreach(name LICENSE LIESMICH.txt)
    file(READ "${stage}/${name}" bytes HEX)
    string(REGEX REPLACE "(..)" " \\1" bytes "${bytes}")
    if(bytes MATCHES "(^| ([^0].|0[^d])) 0a" OR NOT bytes MATCHES " 0d 0a")
        message(SEND_ERROR "${name} does not end its lines with CR LF alone")
    endif()
endforeach()
file(READ "${stage}/LIESMICH.txt" mark LIMIT 3 HEX)
file(READ "${stage}/LICENSE" licence LIMIT 3 HEX)
if(NOT mark STREQUAL "efbbbf" OR licence STREQUAL "efbbbf")
    message(SEND_ERROR "Byte order marks: LIESMICH.txt ${mark}, LICENSE ${licence}; only the guide has one")
endif()

# Two zips of the same files: the second after their times have changed, and in another time zone.
function(zip_stage folder)
    file(MAKE_DIRECTORY "${folder}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -DCPACK_TEMPORARY_DIRECTORY=${stage} -DCPACK_TOPLEVEL_DIRECTORY=${folder}
                            -DCPACK_PACKAGE_FILE_NAME=Ordaxo -DCPACK_ORDAXO_SOURCE_DIR=${SOURCE}
                            -P "${SOURCE}/cmake/OrdaxoZip.cmake"
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "Zipping failed")
    endif()
endfunction()
zip_stage("${work}/first")
execute_process(COMMAND touch -d "2001-02-03 04:05:06" ${staged} WORKING_DIRECTORY "${stage}")
set(ENV{TZ} Pacific/Auckland)
zip_stage("${work}/second")

file(SHA256 "${work}/first/Ordaxo.zip" first)
file(SHA256 "${work}/second/Ordaxo.zip" second)
if(NOT first STREQUAL second)
    message(SEND_ERROR "The zip changed with the files' times or the time zone")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${work}/first/Ordaxo.zip" OUTPUT_VARIABLE entries)
string(REPLACE "\n" ";" entries "${entries}")
list(REMOVE_ITEM entries "")
if(NOT entries STREQUAL expected)
    message(SEND_ERROR "Zip entries: ${entries}; expected, in this order: ${expected}")
endif()
