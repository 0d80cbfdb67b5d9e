# The download for Windows users: `cmake --build --preset release --target package` makes
# Ordaxo-<version>-win64.zip with Ordaxo.exe, the README and SHA256SUMS (the checksums of both, in the form
# `sha256sum -c` and PowerShell's Get-FileHash can be compared with).
install(TARGETS Ordaxo RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
install(CODE [[
    set(staged "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    set(sums "")
    foreach(name Ordaxo.exe README.md)
        file(SHA256 "${staged}/${name}" hash)
        string(APPEND sums "${hash}  ${name}\n")
    endforeach()
    file(WRITE "${staged}/SHA256SUMS" "${sums}")
]])

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Ordaxo)
set(CPACK_PACKAGE_VENDOR Ordaxo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ordaxo ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR} BETA")
set(CPACK_PACKAGE_FILE_NAME Ordaxo-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
