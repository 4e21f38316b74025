# The blitter is measured against SDL's software blits on the same surfaces.
target_link_libraries(bench_graphics_blit PRIVATE PkgConfig::SDL2)
