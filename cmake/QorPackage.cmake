# `cpack -G DEB` in a build tree: one Debian package of everything the
# install rules place (the libraries, their headers and package files, the
# tool with its modules, manual page, completion and desktop entry), under
# /usr, depending on what dpkg-shlibdeps reads off its binaries.
set(CPACK_PACKAGE_VENDOR "QORLumGraphViewBase")
set(CPACK_PACKAGE_CONTACT "QORLumGraphViewBase maintainers <maintainers@qorlumgraphviewbase.invalid>")
set(library_description "the QORLumGraphViewBase libraries (base classes for an interactive graph viewer, \
their host platform and a Cairo and Pango drawing surface) with their headers, CMake and pkg-config files")
if(QOR_BUILD_APPS)
    set(CPACK_PACKAGE_NAME lumgraph)
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graph neighbourhood viewer and its graph view library")
    set(CPACK_PACKAGE_DESCRIPTION "lumgraph draws the neighbourhood of one object of a graph (DOT, JSON or \
this machine's packages) to PNG, SVG or PDF, lays graphs out and explores them in a GTK window. \
The package also holds ${library_description}.")
else()
    set(CPACK_PACKAGE_NAME qorlumgraphviewbase)
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graph view library")
    set(CPACK_PACKAGE_DESCRIPTION "The package holds ${library_description}.")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The tool's modules are loaded by path, not by the dynamic linker's search.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_INSTALL_LIBDIR}/lumgraph)
# A program built against the headers includes Cairo's and Pango's.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libcairo2-dev, libpango1.0-dev")
include(CPack)
