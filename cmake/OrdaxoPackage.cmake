# The download for Windows users: `cmake --build --preset release --target package` makes
# Ordaxo-<version>-win64.zip with Ordaxo.exe, LICENSE, the German guide LIESMICH.txt and SHA256SUMS (the checksums
# of the other three, in the form `sha256sum -c` and PowerShell's Get-FileHash can be compared with). The debug
# data stay in the build folder (src/Ordaxo.exe.debug).

# The text files with CR LF, which Notepad before Windows 10 1809 needs to see lines; the guide also with a UTF-8
# byte order mark, without which Notepad before 1903 reads it in the ANSI code page.
function(ordaxo_windows_text source target)
    cmake_parse_arguments(PARSE_ARGV 2 text "BYTE_ORDER_MARK" "" "")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} content)
    string(REPLACE "\r\n" "\n" content "${content}")
    string(REPLACE "\n" "\r\n" content "${content}")
    set(mark "")
    if(text_BYTE_ORDER_MARK)
        string(ASCII 239 187 191 mark)
    endif()
    file(WRITE ${target} "${mark}${content}")
endfunction()

set(ORDAXO_PACKAGE_TEXTS ${CMAKE_BINARY_DIR}/package)
ordaxo_windows_text(${PROJECT_SOURCE_DIR}/LICENSE ${ORDAXO_PACKAGE_TEXTS}/LICENSE)
ordaxo_windows_text(${PROJECT_SOURCE_DIR}/docs/LIESMICH.txt ${ORDAXO_PACKAGE_TEXTS}/LIESMICH.txt BYTE_ORDER_MARK)

install(TARGETS Ordaxo RUNTIME DESTINATION .)
install(FILES ${ORDAXO_PACKAGE_TEXTS}/LICENSE ${ORDAXO_PACKAGE_TEXTS}/LIESMICH.txt DESTINATION .)
install(CODE [[
    set(staged "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    set(sums "")
    foreach(name LICENSE LIESMICH.txt Ordaxo.exe)
        file(SHA256 "${staged}/${name}" hash)
        string(APPEND sums "${hash}  ${name}\n")
    endforeach()
    file(WRITE "${staged}/SHA256SUMS" "${sums}")
    # The zip keeps the Unix permissions; without this they would follow the builder's umask.
    file(CHMOD "${staged}/SHA256SUMS" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
]])

# CPack stages the files above; cmake/OrdaxoZip.cmake zips them (see there why not CPack's own zip).
set(CPACK_GENERATOR External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/OrdaxoZip.cmake)
set(CPACK_ORDAXO_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PACKAGE_NAME Ordaxo)
set(CPACK_PACKAGE_VENDOR Ordaxo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ordaxo ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR} BETA")
set(CPACK_PACKAGE_FILE_NAME Ordaxo-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
