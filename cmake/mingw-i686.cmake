# Cross-compiles the 32-bit Windows build with Debian's mingw-w64. Test
# executables run under Wine's 32-bit loader, which wine32:i386 installs.
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh /usr/lib/wine/wine)
