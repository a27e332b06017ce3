# The Debian package of Tollvane, made by CPack from what `make install` installs: the programs
# in /usr/bin (stripped), the help library in /usr/share/tollvane, the desktop entry, the
# AppStream metainfo, the icons and the manual pages. The libraries it needs are read off the
# programs by dpkg-shlibdeps (Debian package dpkg-dev), so that Depends names the Qt 6 and C++
# runtime packages of the system it was built on.
#
#   cd build && cpack -G DEB        ->  build/tollvane_1.3_amd64.deb

# CPack installs from a build tree that is built already (`make package` builds first): its
# install step does not build everything again, so that a test can make the package while
# other tests run.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tollvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tollvane maintainers")
set(CPACK_PACKAGE_CONTACT "The Tollvane maintainers <maintainers@tollvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "review and change the CONFIG.SYS and AUTOEXEC.BAT of an OS/2 system")
set(CPACK_PACKAGE_DESCRIPTION
    "Tollvane edits the start-up configuration of an OS/2 system, CONFIG.SYS and the AUTOEXEC.BAT
of its DOS sessions, through a notebook of settings pages: shells, start-up objects,
multitasking, search paths, buffers and prompt, swap file, FAT and HPFS caches, DOS sessions.
A Save writes only the statements that were changed, and replaces a file in one step.
.
The files are found through a table of drives, each a host directory such as a mounted boot
partition. tollvane-cfg runs the same engine from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The package holds only what the install rules put in place, never the build tree.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
set(CPACK_PACKAGE_FILE_NAME "tollvane_${PROJECT_VERSION}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tollvane.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The editor that the User settings page starts is the user's $VISUAL or $EDITOR, else the
# desktop's application for plain text, which xdg-mime and xdg-open find; a terminal editor
# runs in x-terminal-emulator.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "x-terminal-emulator")

include(CPack)
