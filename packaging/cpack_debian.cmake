# cpack -G DEB: one Debian package per install component, named for what it holds, each
# with the build's version (read from the version file when cpack runs, so a commit made
# after configuring still names its packages right) and the dependencies that
# dpkg-shlibdeps finds.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME naplps-filter)
set(CPACK_PACKAGE_VENDOR "the naplps_filter authors")
set(CPACK_PACKAGE_CONTACT "the naplps_filter authors <naplps-filter@users.noreply.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL filter dev)
if(TARGET nap)
  list(APPEND CPACK_COMPONENTS_ALL tool)
endif()
# The desktop's loaders (plugins/), each in a package of its own when it was built.
if(TARGET pixbufloader-naplps)
  list(APPEND CPACK_COMPONENTS_ALL pixbuf)
endif()
foreach(major 6 5)
  if(TARGET qnaplps_qt${major})
    list(APPEND CPACK_COMPONENTS_ALL qt${major})
  endif()
endforeach()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# nap's own libraries lie in the filter's package, not yet installed when the tool's
# package is made: dpkg-shlibdeps finds them in the build tree instead.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_FILTER_PACKAGE_NAME libnapfilter)
set(CPACK_DEBIAN_FILTER_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME nap)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION graphics)
# The completion in share/bash-completion works only where bash-completion loads it.
set(CPACK_DEBIAN_TOOL_PACKAGE_RECOMMENDS bash-completion)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libnapfilter-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)

set(CPACK_DEBIAN_PIXBUF_PACKAGE_NAME naplps-gdk-pixbuf)
set(CPACK_DEBIAN_PIXBUF_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_QT6_PACKAGE_NAME qt6-naplps-image-plugin)
set(CPACK_DEBIAN_QT6_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_QT5_PACKAGE_NAME qt5-naplps-image-plugin)
set(CPACK_DEBIAN_QT5_PACKAGE_SECTION graphics)

set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack_version.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} @ONLY CONTENT [[
file(STRINGS "@NAP_VERSION_DIR@/nap_version.txt" CPACK_PACKAGE_VERSION LIMIT_COUNT 1)
set(CPACK_DEBIAN_PACKAGE_VERSION "${CPACK_PACKAGE_VERSION}")
]])

# Each description: the summary line, then the long text.
set(CPACK_DEBIAN_FILTER_DESCRIPTION "NAPLPS picture filter (fltInfo, fltLoad) with its kernels
libnapfilter.so reads NAPLPS pictures (.nap: videotex and Telidon art) into vector
drawings and 24-bit bitmaps for a host that loads it. Beside it in
/usr/lib/naplps_filter: the imaging kernel libcorvane.so, the vector kernel
libvextrel.so and its cairo painter libvextrel_cairo.so.")
set(CPACK_DEBIAN_TOOL_DESCRIPTION "render, export and describe NAPLPS pictures
nap renders NAPLPS pictures (.nap) to PNG, SVG and animated WebP, makes galleries,
lists a picture's drawing objects as JSON and describes pictures. With its man
page, bash completion and the JSON schemas of its output (/usr/share/nap/schema).")
set(CPACK_DEBIAN_DEV_DESCRIPTION "NAPLPS picture filter: headers for hosts
The host records of fltInfo and fltLoad, the kernels' operations and host
functions, and a pkg-config file (naplps_filter).")
set(CPACK_DEBIAN_PIXBUF_DESCRIPTION "NAPLPS pictures in GTK viewers and file managers' thumbnails
A gdk-pixbuf loader module that draws NAPLPS pictures (image/naplps, .nap) with
libnapfilter, so that Eye of GNOME and every program reading pictures through
gdk-pixbuf shows them, and a thumbnailer entry for gdk-pixbuf-thumbnailer.")
set(CPACK_DEBIAN_QT6_DESCRIPTION "NAPLPS pictures in Qt 6 programs
A Qt 6 image-format plugin that draws NAPLPS pictures (image/naplps, .nap) with
libnapfilter, for every program reading pictures through QImageReader.")
set(CPACK_DEBIAN_QT5_DESCRIPTION "NAPLPS pictures in Qt 5 programs (Gwenview, KDE thumbnails)
A Qt 5 image-format plugin that draws NAPLPS pictures (image/naplps, .nap) with
libnapfilter, for every program reading pictures through QImageReader.")
include(CPack)
cpack_add_component(filter DISPLAY_NAME "NAPLPS filter")
cpack_add_component(tool DISPLAY_NAME "nap" DEPENDS filter)
cpack_add_component(dev DISPLAY_NAME "headers" DEPENDS filter)
cpack_add_component(pixbuf DISPLAY_NAME "gdk-pixbuf loader" DEPENDS filter)
cpack_add_component(qt6 DISPLAY_NAME "Qt 6 image plugin" DEPENDS filter)
cpack_add_component(qt5 DISPLAY_NAME "Qt 5 image plugin" DEPENDS filter)
