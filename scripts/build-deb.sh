#!/usr/bin/env bash
# Makes the Linux download, the .deb, in dist/ from a build without tests in
# build-deb (RelWithDebInfo, as the main build; CPack strips the programs).
# scripts/test-package.sh makes the same package from the test build and
# checks it.
set -euo pipefail
cd "$(dirname "$0")/.."
# CPack gives the folders it stages and the members of the .deb the modes
# the umask leaves.
umask 022

jobs=${JOBS:-$(nproc)}
mkdir -p dist
rm -f dist/velmora_*.deb
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF >/dev/null
cmake --build build-deb -j "$jobs" >/dev/null
rm -rf build-deb/package
(cd build-deb && cpack -G DEB -B "$PWD/package" >/dev/null)
cp build-deb/package/velmora_*.deb dist/
for file in dist/velmora_*.deb; do echo "$file: $(stat -c %s "$file") bytes"; done
