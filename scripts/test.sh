#!/usr/bin/env bash
# Installs what is missing, builds Velmora and runs every test: once normally
# and once more under AddressSanitizer and UBSan; then builds both Windows
# architectures and runs the Windows tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=ON
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 300)
bash scripts/test-package.sh  # the .deb, made from build, and its checks

# Sanitizer settings, also for the build, whose test discovery runs each test binary:
# - detect_leaks=1: a leak at exit fails the test (exit code 1).
# - malloc_context_size=6: a suppression matches any recorded frame, and GLib's
#   main loop lies under every Qt slot. Recording only the innermost frames lets
#   a library line match what the library itself allocated, never a leak in our
#   code that merely runs inside the event loop.
# - suppressions: system libraries' own allocations kept until exit.
# - print_stacktrace=1: UBSan shows where; -fno-sanitize-recover makes it fatal.
export ASAN_OPTIONS=detect_leaks=1:malloc_context_size=6
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON
cmake --build build-asan -j "$jobs"
(cd build-asan && ctest --output-on-failure -j "$jobs" --timeout 300)

bash scripts/test-windows.sh
