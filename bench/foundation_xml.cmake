# The XML benchmark compares against pugixml and tinyxml2 (Debian packages); only here.
target_link_libraries(bench_foundation_xml PRIVATE pugixml tinyxml2)
target_compile_definitions(bench_foundation_xml PRIVATE VANTOR_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
