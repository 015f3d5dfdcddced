# The image-format plugin for Qt MAJOR (5 or 6), installed in that Qt's plugin folder
# PLUGINS (absolute, under PREFIX), with its reading test program: included by qt/qt5 and
# qt/qt6 once each has found its Qt.
function(nap_qt_image_plugin major prefix plugins)
  set(target qnaplps_qt${major})
  add_library(${target} MODULE ${CMAKE_CURRENT_LIST_DIR}/../naplps_imageio.cpp
              ${CMAKE_CURRENT_LIST_DIR}/../naplps_imageio.h)
  target_link_libraries(${target} PRIVATE ${nap_desktop_libraries} Qt${major}::Gui)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
  set_target_properties(${target} PROPERTIES AUTOMOC ON OUTPUT_NAME qnaplps
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins/qt${major}/imageformats)
  file(RELATIVE_PATH dir ${prefix} ${plugins}/imageformats)
  nap_plugin_rpath(${target} ${dir})
  install(TARGETS ${target} LIBRARY DESTINATION ${dir} COMPONENT qt${major})
  install(FILES ${NAP_DOC_FILES}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/qt${major}-naplps-image-plugin
          COMPONENT qt${major})

  # tests/desktop: reads pages through QImageReader at a chosen size.
  if(NAP_BUILD_TESTS)
    add_executable(nap_qt${major}_read ${PROJECT_SOURCE_DIR}/tests/desktop/qt_read.cpp)
    target_link_libraries(nap_qt${major}_read PRIVATE Qt${major}::Gui)
  endif()
endfunction()
