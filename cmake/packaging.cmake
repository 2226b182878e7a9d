# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages: cmake --build --preset release --target package writes
# curvarium_<version>_amd64.deb (the programs) and, with the Python module,
# python3-curvarium_<version>_amd64.deb into the build folder, with everything `cmake --install`
# installs placed under /usr.
set(CURVARIUM_PACKAGE_NAME curvarium)
set(CURVARIUM_MAINTAINER "The Curvarium developers <curvarium@example.org>")

set(curvarium_packages ${CURVARIUM_PACKAGE_NAME})
if(CURVARIUM_BUILD_PYTHON)
  list(APPEND curvarium_packages python3-curvarium)
endif()

# What Debian asks of every package's documentation folder: the copyright and licence of the
# files, and the package's changelog, made from CHANGELOG.md.
set(debian_changelogs)
foreach(package IN LISTS curvarium_packages)
  set(debian_changelog ${CMAKE_BINARY_DIR}/package/${package}/changelog.gz)
  add_custom_command(OUTPUT ${debian_changelog}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/CHANGELOG.md
            -DOUTPUT=${debian_changelog} -DPACKAGE=${package}
            -DMAINTAINER=${CURVARIUM_MAINTAINER} -P ${CMAKE_CURRENT_LIST_DIR}/debian_changelog.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${CMAKE_CURRENT_LIST_DIR}/debian_changelog.cmake
    COMMENT "Debian changelog of ${package} from CHANGELOG.md"
    VERBATIM)
  list(APPEND debian_changelogs ${debian_changelog})
  install(FILES ${PROJECT_SOURCE_DIR}/data/package/copyright ${debian_changelog}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${package})
endforeach()
add_custom_target(debian_changelog ALL DEPENDS ${debian_changelogs})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${CURVARIUM_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Curvarium developers")
set(CPACK_PACKAGE_CONTACT ${CURVARIUM_MAINTAINER})
set(curvarium_synopsis "draw mathematical pictures, exact to the pixel")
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
# One package per install component, named as the component.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${curvarium_packages})
set(CPACK_DEBIAN_CURVARIUM_PACKAGE_NAME ${CURVARIUM_PACKAGE_NAME})
# Each package's description starts with its own synopsis. CPack would put the project's
# summary before it unless the summary is CPack's default, which it therefore stays.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_DEBIAN_CURVARIUM_DESCRIPTION "${curvarium_synopsis}\n${CPACK_PACKAGE_DESCRIPTION}")
# The window cannot open without the toolkit's platform plugins, which no binary links.
set(CPACK_DEBIAN_CURVARIUM_PACKAGE_DEPENDS qt6-qpa-plugins)
# The window's font; another sans-serif face is taken without it.
set(CPACK_DEBIAN_CURVARIUM_PACKAGE_RECOMMENDS fonts-liberation2)
# Videos are written through FFmpeg's libraries, loaded only then, so no binary links them.
if(CURVARIUM_WITH_VIDEO)
  foreach(library avcodec avformat swscale)
    string(REGEX MATCH "^[0-9]+" major "${LIBAV_lib${library}_VERSION}")
    string(APPEND CPACK_DEBIAN_CURVARIUM_PACKAGE_RECOMMENDS ", lib${library}${major}")
  endforeach()
endif()
if(CURVARIUM_BUILD_PYTHON)
  set(python_package PYTHON3-CURVARIUM)
  set(CPACK_DEBIAN_${python_package}_PACKAGE_NAME python3-curvarium)
  set(CPACK_DEBIAN_${python_package}_PACKAGE_SECTION python)
  # The module is built for one version of Python; its pixels come as NumPy arrays.
  set(python_version ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR})
  math(EXPR python_next_minor "${Python_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_${python_package}_PACKAGE_DEPENDS
      "python3 (>= ${python_version}), python3 (<< ${Python_VERSION_MAJOR}.${python_next_minor}), python3-numpy")
  set(CPACK_DEBIAN_${python_package}_DESCRIPTION
      "draw mathematical pictures, exact to the pixel, from Python
The Python 3 module curvarium draws the pictures of Curvarium: the same pixels
and files as the window program and curvarium-render, as NumPy arrays, PNG and
SVG bytes, shown inline in Jupyter notebooks. Records of pictures are drawn
again exactly, and sweeps of a parameter are drawn frame by frame.")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Folders in the package are 0755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
