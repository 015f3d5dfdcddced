# The filter's fonts, turned at build time into tables under the build folder, included by the
# glyph builders. Both the Linux and the Windows builds make them the same way:
# - scripts/hershey_table.py: the Hershey simplex roman font of Debian's hershey-fonts-data
#   into Common/NAPDraw/hershey_glyphs.inc (the stroke glyphs);
# - scripts/jis_table.py: the 16-dot Shinonome gothic of Debian's xfonts-shinonome into
#   Common/NAPDraw/jis_glyphs.inc (the JIS X 0208 glyphs of two-byte text).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(NAP_HERSHEY_FONT "/usr/share/hershey-fonts/futural.jhf" CACHE FILEPATH
    "Hershey font (.jhf) of the faithful reading's glyphs")
set(NAP_JIS_FONT "/usr/share/fonts/X11/misc/shnmk16.pcf.gz" CACHE FILEPATH
    "16-dot JIS X 0208 bitmap font (PCF) of the faithful reading's two-byte text")
set(NAP_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

# OUT (a path under the build folder) made by scripts/SCRIPT from FONT, of Debian's PACKAGE.
function(nap_font_table out script font package)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "No ${font}: install ${package} (scripts/install-deps.sh)")
  endif()
  get_filename_component(dir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/${script} ${font} ${out}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/${script} ${font}
    COMMENT "Glyph table from ${font}")
endfunction()

set(NAP_GLYPH_TABLE ${NAP_GENERATED_DIR}/Common/NAPDraw/hershey_glyphs.inc)
set(NAP_JIS_TABLE ${NAP_GENERATED_DIR}/Common/NAPDraw/jis_glyphs.inc)
nap_font_table(${NAP_GLYPH_TABLE} hershey_table.py ${NAP_HERSHEY_FONT} hershey-fonts-data)
nap_font_table(${NAP_JIS_TABLE} jis_table.py ${NAP_JIS_FONT} xfonts-shinonome)
add_custom_target(nap_glyph_table DEPENDS ${NAP_GLYPH_TABLE} ${NAP_JIS_TABLE})

# Gives target the generated tables: the build waits for them and finds them by their path.
function(nap_use_glyph_table target)
  add_dependencies(${target} nap_glyph_table)
  target_include_directories(${target} PRIVATE ${NAP_GENERATED_DIR})
endfunction()
