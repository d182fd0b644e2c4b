# The Debian package: `cpack -G DEB` in a configured and built tree (tools/package.sh).
set(ZT_PACKAGE_CONTACT "ZT4610 maintainers <maintainers@zt4610.invalid>"
    CACHE STRING "Maintainer line of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zt4610)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZT4610")
set(CPACK_PACKAGE_CONTACT ${ZT_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ZT4610静态应变测量系统 - static strain measurement")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed programs carry no debug sections; the build tree keeps them.
set(CPACK_STRIP_FILES TRUE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The summary is the package's synopsis line; CPack indents this text into the extended
# description and turns the empty line into a paragraph break.
set(CPACK_PACKAGE_DESCRIPTION
    "Drives up to sixteen strain measuring boxes on one RS-232 line: finds the
boxes, sets the parameters of every box and measuring point, balances the
bridges, samples on command or on a timer and records the passes in test
data files. Stored passes are browsed, drawn as curves, exported to text
and spreadsheet files and printed.

Also holds zt4610-tool, which inspects, checks and exports the program's
files and searches a line from a terminal, and zt4610-boxsim, a line of
simulated boxes on a pseudo-terminal for practice without hardware.")
# The libraries the programs link (Qt 6 widgets, print support and serial port,
# libxlsxwriter, the C++ runtime) come from dpkg-shlibdeps. Qt loads the platform plugin
# that draws the window at run time, so no linker sees it; without it the program cannot
# open a window. Qt's Chinese translations make the standard dialogs and buttons speak
# Chinese; they too are loaded at run time. The Chinese texts need a CJK font, which any
# other CJK font can replace.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")

include(CPack)
