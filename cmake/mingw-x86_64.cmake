# Cross-compiles the 64-bit Windows build with Debian's mingw-w64. Test
# executables run under Wine (wine64; Debian keeps it off PATH).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh /usr/lib/wine/wine64)
