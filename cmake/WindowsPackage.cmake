# The Windows build's runtime folder and zip: the SDL DLLs of the dependency build are copied
# beside the executable and the plug-ins, and the target windows_zip packs that folder (the
# executable, plug-ins, SDL DLLs and the game's data) into Skyrend-<version>-windows-x64.zip.
set(sdl_dlls ${VANTOR_WINDOWS_DEPS}/bin/SDL2.dll ${VANTOR_WINDOWS_DEPS}/bin/SDL2_mixer.dll)
set(copied "")
foreach(dll ${sdl_dlls})
  get_filename_component(name ${dll} NAME)
  add_custom_command(OUTPUT ${VANTOR_RUNTIME_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dll} ${VANTOR_RUNTIME_DIR}/${name}
    DEPENDS ${dll})
  list(APPEND copied ${VANTOR_RUNTIME_DIR}/${name})
endforeach()
add_custom_target(windows_runtime ALL DEPENDS ${copied})

get_property(game_plugins GLOBAL PROPERTY VANTOR_PLUGINS)
set(zip_name Skyrend-${PROJECT_VERSION}-windows-x64)
set(zip ${CMAKE_BINARY_DIR}/${zip_name}.zip)
set(stage ${CMAKE_BINARY_DIR}/zip/Skyrend)
set(plugin_files "")
foreach(plugin ${game_plugins})
  list(APPEND plugin_files $<TARGET_FILE:${plugin}>)
endforeach()
# Only what a player needs, never what test runs left in the runtime folder (logs, screenshots).
add_custom_target(windows_zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Skyrend> ${plugin_files} ${copied}
          ${VANTOR_RUNTIME_DIR}/vantor.cfg ${VANTOR_RUNTIME_DIR}/Skyrend.assetproject
          ${VANTOR_RUNTIME_DIR}/Skyrend.wad ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${VANTOR_RUNTIME_DIR}/gfx ${stage}/gfx
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${VANTOR_RUNTIME_DIR}/sfx ${stage}/sfx
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${VANTOR_RUNTIME_DIR}/gui ${stage}/gui
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/zip
          ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip Skyrend
  DEPENDS Skyrend ${game_plugins} game_data game_archive windows_runtime
  BYPRODUCTS ${zip}
  COMMENT "Packing ${zip_name}.zip"
  VERBATIM)
