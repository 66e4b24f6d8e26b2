# The command line where Linux users look for it: corvane-convert in bin/, its manual page in
# share/man/man1/, the copyright and the changelog in share/doc/corvane-convert/
# (`cmake --install build/release --prefix /usr/local`), and a .deb of them
# (`cmake --build --preset release --target package`). The page and the changelog go in gzipped,
# as Debian's packages have them; the copyright file is Debian's machine-readable one.
include(GNUInstallDirs)
configure_file(${PROJECT_SOURCE_DIR}/cli/corvane-convert.1.in
    ${PROJECT_BINARY_DIR}/corvane-convert.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in
    ${PROJECT_BINARY_DIR}/changelog.Debian @ONLY)
foreach(compressed corvane-convert.1 changelog.Debian)
    execute_process(COMMAND gzip -9 -n -c ${PROJECT_BINARY_DIR}/${compressed}
        OUTPUT_FILE ${PROJECT_BINARY_DIR}/${compressed}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(TARGETS corvane-convert RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/corvane-convert.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${PROJECT_BINARY_DIR}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/corvane-convert)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane-convert)
set(CPACK_PACKAGE_VENDOR Corvane)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ADIF converter from MixW to DX4WIN, for the command line")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Converts the ADIF files that MixW exports into ADIF files that DX4WIN
 imports with every field in its place, one log or a whole folder of them
 at a time.")
# Packaged outside Debian: the first package of this version.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "Corvane maintainers <maintainers@users.noreply.c-seed-0927525e.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries it needs, as the system's own tool reads them from the program.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
