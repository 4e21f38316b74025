# The decoders are compared with stb_image (Debian's libstb), used by this benchmark only.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
target_link_libraries(bench_graphics_decode PRIVATE PkgConfig::STB)
