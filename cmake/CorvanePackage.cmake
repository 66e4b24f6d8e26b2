# The release packages: the portable zip and, for the 32-bit build, the setup program.
# cmake --build --preset win32 --target package
install(TARGETS corvane corvane-convert RUNTIME DESTINATION .)
install(FILES packaging/README.txt LICENSE DESTINATION .)

set(CPACK_PACKAGE_NAME Corvane)
set(CPACK_PACKAGE_VENDOR Corvane)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ADIF converter from MixW to DX4WIN")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(CPACK_GENERATOR ZIP NSIS)
    set(CPACK_PACKAGE_FILE_NAME corvane-${PROJECT_VERSION}-win32)
else()
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME corvane-${PROJECT_VERSION}-win64)
endif()

# The setup program: Program Files\Corvane (the 32-bit one on 64-bit Windows), a Start menu
# folder with the "Corvane" shortcut, an entry under Apps & features; /S installs silently.
set(CPACK_PACKAGE_INSTALL_DIRECTORY Corvane)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Corvane)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES")
set(CPACK_NSIS_PACKAGE_NAME Corvane)
set(CPACK_NSIS_DISPLAY_NAME Corvane)
# The shortcut written out: CPACK_PACKAGE_EXECUTABLES would look for the program in bin\.
set(CPACK_NSIS_CREATE_ICONS_EXTRA
    "CreateShortCut '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\Corvane.lnk' '$INSTDIR\\\\corvane.exe'")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\Corvane.lnk'")
set(CPACK_NSIS_INSTALLED_ICON_NAME corvane.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/ui/corvane.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/ui/corvane.ico)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# Apps & features shows the size from EstimatedSize (KiB); section 0 holds every file.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  SectionGetSize 0 $0
  WriteRegDWORD SHCTX 'Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Corvane' 'EstimatedSize' $0")
# The uninstaller removes Software\Corvane\Corvane but would leave its parent behind, empty;
# the Start menu folder is known without it.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "DeleteRegKey SHCTX 'Software\\\\Corvane'")
configure_file(${PROJECT_SOURCE_DIR}/packaging/PackageOptions.cmake.in
    ${PROJECT_BINARY_DIR}/PackageOptions.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/PackageOptions.cmake)
include(CPack)
