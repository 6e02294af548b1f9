# Install rules: the three shared libraries, their public headers in one
# folder, a CMake package (QORLumGraphViewBase::QORLumGraphViewBase,
# ::QORPlatform, ::QORCairo) and a pkg-config file. Every file is placed
# relative to the prefix, so `cmake --install --prefix` can put it anywhere.
include(CMakePackageConfigHelpers)

set(QOR_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/QORLumGraphViewBase)
set(QOR_INSTALLED_TARGETS QORLumGraphViewBase QORPlatform QORCairo)

# The libraries find each other in the folder they are installed in.
set_target_properties(${QOR_INSTALLED_TARGETS} PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS ${QOR_INSTALLED_TARGETS} EXPORT QORLumGraphViewBaseTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

# Public headers are named QOR*.h or TIE*.h; the layout algorithms' own
# headers (layout/LayoutGraph.h, layout/layered, layout/force) are not, and
# no public header includes them.
set(public_header_dirs
    interfaces model node view
    platform/runtime platform/graph platform/graph/layout platform/view
    render/cairo)
set(public_headers
    ${PROJECT_BINARY_DIR}/lum/QORLumExport.h
    ${PROJECT_BINARY_DIR}/platform/QORPlatformExport.h
    ${PROJECT_BINARY_DIR}/render/cairo/QORCairoExport.h)
foreach(dir IN LISTS public_header_dirs)
    file(GLOB dir_headers CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/${dir}/QOR*.h ${PROJECT_SOURCE_DIR}/${dir}/TIE*.h)
    list(APPEND public_headers ${dir_headers})
endforeach()
install(FILES ${public_headers} DESTINATION ${QOR_INSTALL_INCLUDEDIR})

# The CMake package.
get_directory_property(QOR_CAIRO_PUBLIC_MODULES DIRECTORY render/cairo DEFINITION QOR_CAIRO_PUBLIC_MODULES)
list(JOIN QOR_CAIRO_PUBLIC_MODULES " " QOR_CAIRO_MODULES)
install(EXPORT QORLumGraphViewBaseTargets
    NAMESPACE QORLumGraphViewBase::
    DESTINATION ${QOR_PACKAGE_DIR})
configure_package_config_file(cmake/QORLumGraphViewBaseConfig.cmake.in
    ${PROJECT_BINARY_DIR}/QORLumGraphViewBaseConfig.cmake
    INSTALL_DESTINATION ${QOR_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QORLumGraphViewBaseConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES
    ${PROJECT_BINARY_DIR}/QORLumGraphViewBaseConfig.cmake
    ${PROJECT_BINARY_DIR}/QORLumGraphViewBaseConfigVersion.cmake
    DESTINATION ${QOR_PACKAGE_DIR})

# The pkg-config file finds the prefix from its own place, as many "../" as
# the library folder is deep plus one for pkgconfig/.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    message(FATAL_ERROR "CMAKE_INSTALL_LIBDIR must be relative to the prefix: ${CMAKE_INSTALL_LIBDIR}")
endif()
file(RELATIVE_PATH QOR_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" QOR_PC_TO_PREFIX "${QOR_PC_TO_PREFIX}")
list(JOIN QOR_CAIRO_PUBLIC_MODULES " " QOR_PC_REQUIRES)
configure_file(cmake/qorlumgraphviewbase.pc.in ${PROJECT_BINARY_DIR}/qorlumgraphviewbase.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qorlumgraphviewbase.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
