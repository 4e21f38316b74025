# The Windows test build: the test programs of the layers that run under Wine, compiled with a
# few POSIX spellings the tests use (setenv, unsetenv, the exit-status macros) supplied by
# PosixCompat.h, which every test source includes first.
target_include_directories(vantor_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_options(vantor_test_support PUBLIC
  "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/PosixCompat.h")

# Keeps the folders whose programs run under Wine.
function(vantor_windows_test_dirs dirs_var custom_var)
  set(keep "/tests/(platform|foundation|core|graphics|app)(/|$)")
  list(FILTER ${dirs_var} INCLUDE REGEX "${keep}")
  list(FILTER ${custom_var} INCLUDE REGEX "${keep}")
  set(${dirs_var} ${${dirs_var}} PARENT_SCOPE)
  set(${custom_var} ${${custom_var}} PARENT_SCOPE)
endfunction()
