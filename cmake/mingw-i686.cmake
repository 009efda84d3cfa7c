# Cross-compiles the 32-bit Windows build with Debian's mingw-w64. Its
# executables are built and linked but never run here: a wine64-only setup
# ends a 32-bit executable silently with exit code 0, which would pass any
# test. The emulator therefore refuses every run.
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/refuse-i686-run.sh)
