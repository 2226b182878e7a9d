# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: cmake --build --preset release --target package writes
# curvarium_<version>_amd64.deb into the build folder, with everything `cmake --install`
# installs placed under /usr.
set(CURVARIUM_PACKAGE_NAME curvarium)
set(CURVARIUM_MAINTAINER "The Curvarium developers <curvarium@example.org>")

# What Debian asks of every package's documentation folder: the copyright and licence of the
# files, and the changelog, made from CHANGELOG.md.
set(package_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CURVARIUM_PACKAGE_NAME})
set(debian_changelog ${CMAKE_BINARY_DIR}/package/changelog.gz)
add_custom_command(OUTPUT ${debian_changelog}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/CHANGELOG.md
          -DOUTPUT=${debian_changelog} -DPACKAGE=${CURVARIUM_PACKAGE_NAME}
          -DMAINTAINER=${CURVARIUM_MAINTAINER} -P ${CMAKE_CURRENT_LIST_DIR}/debian_changelog.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${CMAKE_CURRENT_LIST_DIR}/debian_changelog.cmake
  COMMENT "Debian changelog from CHANGELOG.md"
  VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${debian_changelog})
install(FILES ${PROJECT_SOURCE_DIR}/data/package/copyright ${debian_changelog}
        DESTINATION ${package_doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${CURVARIUM_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Curvarium developers")
set(CPACK_PACKAGE_CONTACT ${CURVARIUM_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draw mathematical pictures, exact to the pixel")
set(CPACK_PACKAGE_DESCRIPTION
    "Curvarium draws mathematical pictures into a 401 x 401 area: a Hopalong
attractor, ring interference, the Mandelbrot set, a fern and a tree grown by
iterated function systems, epicycloids and hypocycloids, string art, a Koch
snowflake and the dragon curve. Pictures pile up until the area is cleared;
Save writes a BMP file and logs the parameters that made it.

Every value is stored in a 6-byte real format and computed in the x87 80-bit
format, so the same parameters give the same pixels on every machine.

The command curvarium-render draws the same pictures without a window, as PNG,
BMP or SVG, for scripts, printing and pen plotters.")
set(CPACK_PACKAGE_HOMEPAGE_URL https://curvarium.example.org)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian ships programs without their debugging symbols.
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip_package_binaries.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link, with their versions, from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window cannot open without the toolkit's platform plugins, which no binary links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# The window's font; another sans-serif face is taken without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation2)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Folders in the package are 0755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
