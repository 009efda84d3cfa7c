#!/usr/bin/env bash
# Installs what is missing, builds Velmora and runs every test: once normally
# and once more under AddressSanitizer and UBSan, with each fuzz target over
# its seeds; the threaded suites once more under ThreadSanitizer; then builds
# both Windows architectures and runs the Windows tests under Wine; last,
# builds x86_64's release files and the .deb twice and compares them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh

jobs=$(nproc)
# The main build uses CMake's default generator (Unix Makefiles, which
# Debian's packaging tools use) and builds every target; the .deb is made from
# it. The other builds use Ninja, so both generators are proved.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=ON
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
# clang, for libFuzzer: the fuzz targets are built and run here too (label fuzz).
CC=clang-14 CXX=clang++-14 cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DVELMORA_SANITIZE=ON -DVELMORA_FUZZ=ON
cmake --build build-asan -j "$jobs"
(cd build-asan && ctest --output-on-failure -j "$jobs" --timeout 300)

# ThreadSanitizer over the suites whose code runs on more than one thread:
# the off-thread wait, the request engine, the update page read and the
# window's waits. Left out: the GStreamer player suites (GLib's and
# GStreamer's own locks are invisible to the sanitizer), and the one test that
# starts its server through QProcess (the sanitizer's fork check fails there).
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
tsan_tests=(off_thread_test off_thread_workers_test web_request_test curl_redirects_test
            http_read_linux_test update_check_test main_window_qt_wait_test)
CC=clang-14 CXX=clang++-14 cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DVELMORA_SANITIZE_THREAD=ON
cmake --build build-tsan -j "$jobs" --target "${tsan_tests[@]}"
# The binaries not built above show up as *_NOT_BUILT; the AT-SPI test's
# window host is not among them either.
(cd build-tsan && ctest --output-on-failure -j "$jobs" --timeout 300 \
  -E '_NOT_BUILT$|^atspi_window_test$|HttpReadTest.RefusesACertificateTheSystemDoesNotTrust')

bash scripts/test-windows.sh

# The release files rebuild bit for bit: x86_64's and the .deb, each built
# twice from clean clones (`scripts/check-reproducible.sh all` adds i686's).
bash scripts/check-reproducible.sh
