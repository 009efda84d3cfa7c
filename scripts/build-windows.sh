#!/usr/bin/env bash
# Makes what a Windows user downloads, in dist/, from release builds without
# tests, statically linked: for x86_64 and i686 the portable zip
# velmora-VERSION-windows-ARCH.zip and the installer
# velmora-VERSION-setup-ARCH.exe (packaging/windows/), and SHA256SUMS of all
# four. Prints each file's size and the DLLs each program imports, and fails
# when one of them is not a system DLL. ARCHES=x86_64 (or i686) makes one
# architecture's only.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-2}
rm -rf dist
mkdir -p dist
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
for arch in ${ARCHES:-x86_64 i686}; do
  dir=build-dist-$arch
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF >/dev/null
  cmake --build "$dir" -j "$jobs" --target velmora_dist
  cp "$dir"/packaging/windows/dist/*.{zip,exe} dist/
  cat "$dir/packaging/windows/dist/SHA256SUMS" >>dist/SHA256SUMS
  # The programs as shipped: the zip's stripped copies.
  unzip -q -o "$dir"/packaging/windows/dist/*.zip -d "$tmp/$arch"
  for exe in "$tmp/$arch"/*/*.exe; do
    dlls=$("$arch-w64-mingw32-objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | sort -f | tr '\n' ' ')
    echo "$arch/$(basename "$exe"): $(stat -c %s "$exe") bytes; imports: $dlls"
    # A mingw runtime DLL (libstdc++, libgcc, libwinpthread) would be missing
    # on a user's machine.
    if grep -qiE '(^| )lib' <<<"$dlls"; then
      echo "build-windows: $arch/$(basename "$exe") imports a DLL that Windows does not ship" >&2
      status=1
    fi
  done
done
(cd dist && sha256sum --quiet -c SHA256SUMS)
for file in dist/*; do echo "$file: $(stat -c %s "$file") bytes"; done
exit $status
