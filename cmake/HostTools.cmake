# The build's own tools (asset builders, resource compiler, archive packer) for a cross build:
# taken from a native build of the same tree (VANTOR_HOST_BUILD, default build/release), whose
# tools/bin holds them. Build them there first:
#   cmake --build --preset release --target pixelart sfxsynth rescomp wadpack
set(VANTOR_HOST_BUILD "${CMAKE_SOURCE_DIR}/build/release" CACHE PATH
    "Native build folder whose tools/bin has pixelart, sfxsynth, rescomp and wadpack")
foreach(tool pixelart sfxsynth rescomp wadpack)
  set(location "${VANTOR_HOST_BUILD}/tools/bin/${tool}")
  if(NOT EXISTS "${location}")
    message(FATAL_ERROR "The host tool ${location} is missing: build it in the native build "
                        "first (cmake --build --preset release --target ${tool}).")
  endif()
  add_executable(${tool} IMPORTED GLOBAL)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION "${location}")
endforeach()
