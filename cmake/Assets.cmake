# Shipped assets are laid out under build/assets exactly as under assets/, except that
# sprites arrive as PNG (rasterised from SVG) and sounds as WAV (synthesised from recipes).
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(REEFSHOT_ASSET_OUT ${CMAKE_BINARY_DIR}/assets)
set(asset_outputs)

# Sprites: assets/sprites/NAME.svg -> build/assets/sprites/NAME.png at the SVG's own size.
file(GLOB_RECURSE sprite_svgs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sprites/*.svg)
foreach(svg ${sprite_svgs})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets/sprites ${svg})
  string(REGEX REPLACE "\\.svg$" ".png" rel_png ${rel})
  set(png ${REEFSHOT_ASSET_OUT}/sprites/${rel_png})
  get_filename_component(png_dir ${png} DIRECTORY)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
    COMMAND ${RSVG_CONVERT} --format=png --output=${png} ${svg}
    DEPENDS ${svg}
    COMMENT "sprite ${rel_png}" VERBATIM)
  list(APPEND asset_outputs ${png})
endforeach()

# Everything else under assets/ except sprites and sound recipes is copied as it is.
file(GLOB_RECURSE plain_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
foreach(file ${plain_assets})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets ${file})
  if(rel MATCHES "^sprites/" OR rel MATCHES "^sounds/")
    continue()
  endif()
  set(out ${REEFSHOT_ASSET_OUT}/${rel})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${out}
    DEPENDS ${file} COMMENT "asset ${rel}" VERBATIM)
  list(APPEND asset_outputs ${out})
endforeach()

# Sounds: tools/synth renders each recipe assets/sounds/NAME.json to build/assets/sounds/NAME.wav.
if(EXISTS ${CMAKE_SOURCE_DIR}/tools/synth/main.cpp)
  add_executable(reefshot_synth ${CMAKE_SOURCE_DIR}/tools/synth/main.cpp)
  target_link_libraries(reefshot_synth PRIVATE nlohmann_json::nlohmann_json)
  target_compile_options(reefshot_synth PRIVATE ${REEFSHOT_WARNINGS})
  file(GLOB sound_recipes CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sounds/*.json)
  foreach(recipe ${sound_recipes})
    get_filename_component(stem ${recipe} NAME_WE)
    set(wav ${REEFSHOT_ASSET_OUT}/sounds/${stem}.wav)
    add_custom_command(OUTPUT ${wav}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${REEFSHOT_ASSET_OUT}/sounds
      COMMAND reefshot_synth ${recipe} ${wav}
      DEPENDS ${recipe} reefshot_synth COMMENT "sound ${stem}.wav" VERBATIM)
    list(APPEND asset_outputs ${wav})
  endforeach()
endif()

add_custom_target(reefshot_assets ALL DEPENDS ${asset_outputs})
