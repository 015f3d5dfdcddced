# The filter's stroke font: scripts/hershey_table.py turns the Hershey simplex roman font of
# Debian's hershey-fonts-data into Common/NAPDraw/hershey_glyphs.inc under the build folder,
# included by the glyph builder. Both the Linux and the Windows builds make it the same way.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(NAP_HERSHEY_FONT "/usr/share/hershey-fonts/futural.jhf" CACHE FILEPATH
    "Hershey font (.jhf) of the faithful reading's glyphs")
if(NOT EXISTS ${NAP_HERSHEY_FONT})
  message(FATAL_ERROR
          "No ${NAP_HERSHEY_FONT}: install hershey-fonts-data (scripts/install-deps.sh)")
endif()
set(NAP_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(NAP_GLYPH_TABLE ${NAP_GENERATED_DIR}/Common/NAPDraw/hershey_glyphs.inc)
add_custom_command(OUTPUT ${NAP_GLYPH_TABLE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${NAP_GENERATED_DIR}/Common/NAPDraw
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/hershey_table.py
          ${NAP_HERSHEY_FONT} ${NAP_GLYPH_TABLE}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/hershey_table.py ${NAP_HERSHEY_FONT}
  COMMENT "Glyph table from ${NAP_HERSHEY_FONT}")
add_custom_target(nap_glyph_table DEPENDS ${NAP_GLYPH_TABLE})

# Gives target the generated table: the build waits for it and finds it by its path.
function(nap_use_glyph_table target)
  add_dependencies(${target} nap_glyph_table)
  target_include_directories(${target} PRIVATE ${NAP_GENERATED_DIR})
endfunction()
