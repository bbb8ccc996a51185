# Runs the cross-built Windows test programs under Wine, in prefixes of their own inside the build
# tree, so that tests never touch the user's Wine setup and a fresh build starts from a clean registry.
find_program(BNX_WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
find_program(BNX_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine REQUIRED)
find_program(BNX_ENV env REQUIRED)

# The environment of a Wine prefix below the build folder, for `env`.
function(bnx_wine_env out prefix)
  set(${out} WINEPREFIX=${CMAKE_BINARY_DIR}/${prefix} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= PARENT_SCOPE)
endfunction()

# A target that prepares a prefix: its first start takes a while, so it happens once, at build time,
# before any test program is run in it (test discovery runs them at build time too).
function(bnx_wine_prefix target prefix)
  bnx_wine_env(environment ${prefix})
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${prefix}/system.reg
    COMMAND ${BNX_ENV} ${environment} ${BNX_WINE} wineboot --init
    COMMAND ${BNX_ENV} ${environment} ${BNX_WINESERVER} --wait
    COMMENT "Preparing the Wine prefix ${prefix}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${CMAKE_BINARY_DIR}/${prefix}/system.reg)
endfunction()

# Test programs without windows share one prefix.
bnx_wine_env(BNX_WINE_ENV wineprefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BNX_ENV} ${BNX_WINE_ENV} ${BNX_WINE})
bnx_wine_prefix(bnx_wine_prefix wineprefix)
