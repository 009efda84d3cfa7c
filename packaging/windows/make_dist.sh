#!/usr/bin/env bash
# make_dist.sh ARCH VERSION OUT PROGRAM.exe...: the Windows downloads of one
# architecture, made afresh in the folder OUT: velmora-VERSION-windows-ARCH.zip
# (the stripped programs, 使用说明.txt and COPYRIGHT.txt in one folder of the
# zip's own name), velmora-VERSION-setup-ARCH.exe (the same files, installed)
# and SHA256SUMS of both.
set -euo pipefail
arch=$1 version=$2 out=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
name=velmora-$version-windows-$arch
files=$out/files/$name

rm -rf "$out"
mkdir -p "$files"
for program in "$@"; do
  "$arch-w64-mingw32-strip" -o "$files/$(basename "$program")" "$program"
done
# Windows line ends; the BOM makes Notepad before Windows 10 read UTF-8.
{ printf '\xEF\xBB\xBF'; sed 's/$/\r/' "$here/usage.zh_CN.txt"; } >"$files/使用说明.txt"
sed 's/$/\r/' "$here/../copyright" >"$files/COPYRIGHT.txt"

# Python's zipfile marks a non-ASCII name as UTF-8 (bit 11), which Windows'
# own zip folder reads; unmarked, 使用说明.txt would be read in the local code
# page. (Info-ZIP's zip only marks names under an installed en_US.UTF-8 locale.)
(cd "$out/files" && python3 - "../$name.zip" "$name" <<'PY'
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
    archive.write(sys.argv[2])
    for name in sorted(os.listdir(sys.argv[2])):
        archive.write(os.path.join(sys.argv[2], name))
PY
)
bash "$here/make_installer.sh" "$version" "$arch" "$files" "$out/velmora-$version-setup-$arch.exe"
rm -rf "$out/files"
(cd "$out" && sha256sum -- "$name.zip" "velmora-$version-setup-$arch.exe" >SHA256SUMS)
