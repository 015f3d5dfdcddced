# Where the packages put things, for packaging/ and plugins/ alike: the filter's private
# folder, and the licence files that every package carries.
include(GNUInstallDirs)
set(NAP_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/naplps_filter)
# Debian keeps a package's licence terms in share/doc/PACKAGE/copyright: LICENSE, then NOTICE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE nap_license)
file(READ ${PROJECT_SOURCE_DIR}/NOTICE nap_notice)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/packaging/copyright
     CONTENT "${nap_license}\n\n${nap_notice}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE
             ${PROJECT_SOURCE_DIR}/NOTICE)
set(NAP_DOC_FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NOTICE
    ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${CMAKE_BINARY_DIR}/packaging/copyright)

