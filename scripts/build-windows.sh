#!/usr/bin/env bash
# Builds the exes a user downloads: dist/velmora-x86_64.exe and
# dist/velmora-i686.exe, release builds, statically linked, without tests.
# Prints each one's size and the DLLs it imports, and fails when one of them
# is not a system DLL.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-2}
mkdir -p dist
status=0
for arch in x86_64 i686; do
  dir=build-dist-$arch
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF >/dev/null
  cmake --build "$dir" -j "$jobs" --target velmora
  exe=dist/velmora-$arch.exe
  "$arch-w64-mingw32-strip" -o "$exe" "$dir/src/app/velmora.exe"
  dlls=$("$arch-w64-mingw32-objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | sort -f | tr '\n' ' ')
  echo "$exe: $(stat -c %s "$exe") bytes; imports: $dlls"
  # A mingw runtime DLL (libstdc++, libgcc, libwinpthread) would be missing
  # on a user's machine.
  if grep -qiE '(^| )lib' <<<"$dlls"; then
    echo "build-windows: $exe imports a DLL that Windows does not ship" >&2
    status=1
  fi
done
exit $status
