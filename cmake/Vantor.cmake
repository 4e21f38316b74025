# Helpers shared by every folder's CMakeLists.txt.

# vantor_add_library(<name> [DEPS <targets>...] [EXCLUDE <regex>...])
# One static library from every .cpp below the calling folder. An empty folder gives an
# interface library, so dependants build before the sources exist.
function(vantor_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(pattern ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  # Installed, the headers sit under include/vantor in the same folders (VantorInstall.cmake).
  set(includes $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}> $<INSTALL_INTERFACE:include/vantor>)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${includes})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${includes})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# vantor_add_plugin(<name> [DEPS <targets>...])
# A plug-in library (<name>.so beside the executable) from the .cpp files of the calling
# folder. Only GetInterface and the ABI check are exported.
function(vantor_add_plugin name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} MODULE ${sources})
  set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
                                           VISIBILITY_INLINES_HIDDEN ON
                                           LIBRARY_OUTPUT_DIRECTORY ${VANTOR_RUNTIME_DIR})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  # On Windows the toolchain file keeps the runtime out of the exports; "ALL" would also hide
  # the plug-in's own objects there, which CMake links as an archive.
  if(NOT WIN32)
    target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
  endif()
  # The sanitizer runtime lives in the executable, so plug-ins may only be checked for
  # undefined symbols in normal builds.
  if(NOT VANTOR_SANITIZE)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  set_property(GLOBAL APPEND PROPERTY VANTOR_PLUGINS ${name})
endfunction()

# vantor_add_test(<name> SOURCES <files>... DEPS <targets>...)
# A GoogleTest executable registered with CTest; every test case gets a timeout.
function(vantor_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vantor_test_support GTest::gtest GTest::gmock)
  if(CMAKE_CROSSCOMPILING)
    # Under an emulator (Wine) every start costs, so a program runs once with all its cases.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  endif()
endfunction()

# vantor_add_resources(<target> <description> [LIBRARY] [DEPENDS <files>...])
# Compiles a resource description (string tables, version information, binary files) with
# tools/rescomp into <target>'s sources. LIBRARY exports the table from a shared library;
# DEPENDS names the binary files the description includes.
function(vantor_add_resources target description)
  cmake_parse_arguments(ARG "LIBRARY" "" "DEPENDS" ${ARGN})
  get_filename_component(name ${description} NAME_WE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${name}_resources.cpp)
  set(flags "")
  if(ARG_LIBRARY)
    set(flags --library)
  endif()
  add_custom_command(OUTPUT ${output}
    COMMAND rescomp ${flags} ${description} ${output}
    DEPENDS rescomp ${description} ${ARG_DEPENDS}
    COMMENT "Compiling resources ${name}")
  target_sources(${target} PRIVATE ${output})
endfunction()
