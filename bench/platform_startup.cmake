# The start-up benchmark runs the game and a bare SDL program (C, SDL only) side by side.
add_executable(bench_bare_sdl ${CMAKE_CURRENT_SOURCE_DIR}/bare/bare_sdl.c)
target_link_libraries(bench_bare_sdl PRIVATE PkgConfig::SDL2)
set_target_properties(bench_bare_sdl PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
add_dependencies(bench_platform_startup Skyrend bench_bare_sdl)
target_compile_definitions(bench_platform_startup PRIVATE
  VANTOR_RUNTIME_DIR="${VANTOR_RUNTIME_DIR}" VANTOR_BARE_SDL="$<TARGET_FILE:bench_bare_sdl>")
get_property(startup_plugins GLOBAL PROPERTY VANTOR_PLUGINS)
add_dependencies(bench_platform_startup ${startup_plugins})
