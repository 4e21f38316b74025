# The frame benchmark loads the renderer plug-ins from the runtime folder and draws the same
# frame with SDL's renderer directly for comparison. There is no "plugins" library: the
# renderers are shared libraries, so the benchmark links what it needs to load and feed them.
if(NOT TARGET plugins)
  add_library(plugins INTERFACE)
endif()
target_link_libraries(bench_plugins_frame PRIVATE graphics contracts core platform PkgConfig::SDL2)
add_dependencies(bench_plugins_frame gfxmain gfxbasic)
target_compile_definitions(bench_plugins_frame PRIVATE VANTOR_PLUGIN_DIR="${VANTOR_RUNTIME_DIR}")
