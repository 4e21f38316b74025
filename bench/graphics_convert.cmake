# The conversions are compared with SDL's surface conversion, used by this benchmark only.
target_link_libraries(bench_graphics_convert PRIVATE PkgConfig::SDL2)
