# Runs the cross-built Windows test programs under Wine, in a prefix of their own inside the build
# tree, so that tests never touch the user's Wine setup and a fresh build starts from a clean registry.
find_program(BNX_WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
find_program(BNX_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine REQUIRED)
find_program(BNX_ENV env REQUIRED)

set(BNX_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(BNX_WINE_ENV WINEPREFIX=${BNX_WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BNX_ENV} ${BNX_WINE_ENV} ${BNX_WINE})

# The first start of a prefix takes a minute; do it once, before any test program is run (test
# discovery runs them at build time). Test programs depend on this target.
add_custom_command(
  OUTPUT ${BNX_WINEPREFIX}/system.reg
  COMMAND ${BNX_ENV} ${BNX_WINE_ENV} ${BNX_WINE} wineboot --init
  COMMAND ${BNX_ENV} ${BNX_WINE_ENV} ${BNX_WINESERVER} --wait
  COMMENT "Preparing the Wine prefix for the Windows tests"
  VERBATIM)
add_custom_target(bnx_wine_prefix DEPENDS ${BNX_WINEPREFIX}/system.reg)
