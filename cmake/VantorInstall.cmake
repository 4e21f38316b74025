# What `cmake --install` puts where, and the Debian package made from it.
#
# Two components:
#   game    Skyrend as players get it: the executable, its plug-ins and its data together in
#           one folder (<prefix>/lib/games/skyrend, the game's data folder), the `skyrend`
#           launcher in <prefix>/games (Debian's place for games, on every user's PATH), the
#           desktop entry, icons, AppStream metadata and the man page.
#   engine  the engine for game makers: static libraries, public headers, the plug-in
#           contracts, the six plug-ins and the asset tools, found with find_package(Vantor).
# The .deb holds the game component only.
include(CMakePackageConfigHelpers)

set(SKYREND_APP_ID "org.example.skyrend" CACHE STRING "Reverse-DNS application id (desktop entry, AppStream)")
set(SKYREND_HOMEPAGE "https://skyrend.example.org" CACHE STRING "Project home page (AppStream)")
set(VANTOR_ENGINE_PLUGINS gfxmain gfxbasic sfxmain ctlmain tunemain tunestream)
set(VANTOR_ENGINE_LIBRARIES platform core foundation graphics assets gui app contracts)
set(VANTOR_LIBRARY_DIR "${CMAKE_INSTALL_LIBDIR}/vantor")
set(VANTOR_PLUGIN_DIR "${VANTOR_LIBRARY_DIR}/plugins")
set(VANTOR_INCLUDE_DIR "include/vantor")
set(VANTOR_CONFIG_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/Vantor")

# --- game ---------------------------------------------------------------------------------------
get_property(game_plugins GLOBAL PROPERTY VANTOR_PLUGINS)
install(TARGETS Skyrend RUNTIME DESTINATION ${SKYREND_GAME_DIR} COMPONENT game)
install(TARGETS ${game_plugins} LIBRARY DESTINATION ${SKYREND_GAME_DIR} COMPONENT game)
# The data files are installed by data/CMakeLists.txt beside the rules that make them.

# The launcher is a relative link: /proc/self/exe resolves it, so the data folder stays the game
# folder wherever the prefix is.
file(RELATIVE_PATH launcher_target /${SKYREND_LAUNCHER_DIR} /${SKYREND_GAME_DIR}/Skyrend)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/launcher)
file(CREATE_LINK ${launcher_target} ${CMAKE_BINARY_DIR}/launcher/skyrend SYMBOLIC)
install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/skyrend DESTINATION ${SKYREND_LAUNCHER_DIR}
        COMPONENT game)

set(packaging ${CMAKE_SOURCE_DIR}/packaging)
configure_file(${packaging}/skyrend.desktop.in ${CMAKE_BINARY_DIR}/packaging/${SKYREND_APP_ID}.desktop
               @ONLY)
configure_file(${packaging}/skyrend.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${SKYREND_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${SKYREND_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${SKYREND_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)

# Man pages and Debian's changelog are installed compressed (reproducibly: no name, no time).
find_program(GZIP gzip REQUIRED)
function(skyrend_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP} -9nc ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}")
endfunction()
skyrend_gzip(${packaging}/skyrend.6 ${CMAKE_BINARY_DIR}/packaging/skyrend.6.gz)
skyrend_gzip(${packaging}/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_target(packaging_files ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/skyrend.6.gz
                  ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/skyrend.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
        COMPONENT game)
install(FILES ${packaging}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/skyrend
        COMPONENT game)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/skyrend COMPONENT game)

# --- engine -------------------------------------------------------------------------------------
add_library(vantor_engine INTERFACE)
target_link_libraries(vantor_engine INTERFACE app gui assets graphics foundation contracts core
                                              platform)
set_target_properties(vantor_engine PROPERTIES EXPORT_NAME Engine)
if(VANTOR_SANITIZE)
  # Sanitized static libraries need the sanitizer runtime in every program that links them.
  target_link_options(vantor_engine INTERFACE -fsanitize=address,undefined)
endif()
foreach(tool pixelart sfxsynth)
  set_target_properties(${tool} PROPERTIES EXPORT_NAME ${tool})
endforeach()
install(TARGETS ${VANTOR_ENGINE_LIBRARIES} vantor_engine pixelart sfxsynth EXPORT VantorTargets
        ARCHIVE DESTINATION ${VANTOR_LIBRARY_DIR} COMPONENT engine
        RUNTIME DESTINATION ${VANTOR_LIBRARY_DIR}/tools COMPONENT engine)
install(TARGETS ${VANTOR_ENGINE_PLUGINS} LIBRARY DESTINATION ${VANTOR_PLUGIN_DIR} COMPONENT engine)

# Public headers: everything in the engine folders a game includes, plus what those headers
# include in turn (the few platform types they use). Plug-in internals, the platform's
# implementation headers, tools and the game stay private.
file(GLOB_RECURSE public_roots RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/app/*.h ${CMAKE_SOURCE_DIR}/core/*.h ${CMAKE_SOURCE_DIR}/assets/*.h
     ${CMAKE_SOURCE_DIR}/graphics/*.h ${CMAKE_SOURCE_DIR}/gui/*.h
     ${CMAKE_SOURCE_DIR}/foundation/*.h ${CMAKE_SOURCE_DIR}/plugins/contracts/*.h)
set(public_headers "")
set(pending ${public_roots})
while(pending)
  list(POP_FRONT pending header)
  if(header IN_LIST public_headers)
    continue()
  endif()
  list(APPEND public_headers ${header})
  file(STRINGS ${CMAKE_SOURCE_DIR}/${header} include_lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  get_filename_component(header_dir ${header} DIRECTORY)
  foreach(line ${include_lines})
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
    if(EXISTS ${CMAKE_SOURCE_DIR}/${included})
      list(APPEND pending ${included})
    elseif(EXISTS ${CMAKE_SOURCE_DIR}/${header_dir}/${included})
      list(APPEND pending ${header_dir}/${included})
    endif()
  endforeach()
endwhile()
foreach(header ${public_headers})
  get_filename_component(dir ${header} DIRECTORY)
  install(FILES ${header} DESTINATION ${VANTOR_INCLUDE_DIR}/${dir} COMPONENT engine)
endforeach()

install(EXPORT VantorTargets NAMESPACE Vantor:: DESTINATION ${VANTOR_CONFIG_DIR}
        COMPONENT engine)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VantorConfig.cmake.in
  ${CMAKE_BINARY_DIR}/VantorConfig.cmake
  INSTALL_DESTINATION ${VANTOR_CONFIG_DIR}
  PATH_VARS VANTOR_PLUGIN_DIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/VantorConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/VantorConfig.cmake ${CMAKE_BINARY_DIR}/VantorConfigVersion.cmake
        DESTINATION ${VANTOR_CONFIG_DIR} COMPONENT engine)

# --- Debian package -----------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skyrend)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Skyrend developers")
set(CPACK_PACKAGE_CONTACT "Skyrend developers <skyrend@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small arcade shoot-'em-up with a mouse-aimed laser")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Your ship sits at the bottom of the screen and moves with the cursor keys;\n"
    "a laser aimed with the mouse burns through flies, butterflies, bars and\n"
    "missiles that drop from the sky in sixteen rotating phases. Runs on the\n"
    "Vantor 2D engine, with an accelerated and a software renderer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SKYREND_HOMEPAGE})
# Depends is worked out by dpkg-shlibdeps from the installed files: the game and the plug-ins
# link SDL2 and SDL2_mixer, so those runtime packages (at the versions built against) are named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
