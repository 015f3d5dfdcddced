# One version for everything a build makes (cmake/nap_version.cmake says how it is found).
# Targets that show it link nap_version_header, which orders them after the version files.
set(NAP_VERSION_DIR ${CMAKE_BINARY_DIR}/version)
set(NAP_VERSION_SCRIPT_ARGS -DNAP_SOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DNAP_BASE_VERSION=${PROJECT_VERSION} -DNAP_VERSION_DIR=${NAP_VERSION_DIR}
    -P ${PROJECT_SOURCE_DIR}/cmake/nap_version.cmake)

# Once now, so the configure log shows it; then on every build.
execute_process(COMMAND ${CMAKE_COMMAND} ${NAP_VERSION_SCRIPT_ARGS})
file(STRINGS ${NAP_VERSION_DIR}/nap_version.txt NAP_VERSION LIMIT_COUNT 1)
message(STATUS "naplps_filter version ${NAP_VERSION}")

add_custom_target(nap_version
  COMMAND ${CMAKE_COMMAND} ${NAP_VERSION_SCRIPT_ARGS}
  BYPRODUCTS ${NAP_VERSION_DIR}/nap_version.h ${NAP_VERSION_DIR}/nap_version.txt
  COMMENT "Version from the project and git describe"
  VERBATIM)
add_library(nap_version_header INTERFACE)
target_include_directories(nap_version_header INTERFACE ${NAP_VERSION_DIR})
add_dependencies(nap_version_header nap_version)
