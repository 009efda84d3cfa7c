#!/usr/bin/env bash
# make_dist.sh ARCH VERSION OUT PROGRAM.exe...: the Windows downloads of one
# architecture, made afresh in the folder OUT: velmora-VERSION-windows-ARCH.zip
# (the stripped programs, 使用说明.txt and COPYRIGHT.txt in one folder of the
# zip's own name), velmora-VERSION-setup-ARCH.exe (the same files, installed)
# and SHA256SUMS of both.
#
# SOURCE_DATE_EPOCH is every file's time in both, and the time strip writes
# into each program's PE header (else it writes the current time): the same
# commit makes the same bytes, whoever builds it, wherever and whenever.
set -euo pipefail
arch=$1 version=$2 out=$3
shift 3
: "${SOURCE_DATE_EPOCH:?make_dist.sh: set SOURCE_DATE_EPOCH}"
# makensis crashes under a locale the machine has not generated; the same
# installer comes out under any generated one.
export LC_ALL=C.UTF-8
umask 022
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

# The installer keeps each file's time, and installs it with it.
touch -d "@$SOURCE_DATE_EPOCH" "$files" "$files"/*

# Python's zipfile marks a non-ASCII name as UTF-8 (bit 11), which Windows'
# own zip folder reads; unmarked, 使用说明.txt would be read in the local code
# page. (Info-ZIP's zip only marks names under an installed en_US.UTF-8 locale.)
# Each entry is written with fixed metadata, in name order: the time (UTC;
# zip times start in 1980) and the permissions are the same on every build.
(cd "$out/files" && python3 - "../$name.zip" "$name" "$SOURCE_DATE_EPOCH" <<'PY'
import os, sys, time, zipfile
archive_name, folder, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
stamp = time.gmtime(max(epoch, 315532800))[:6]

def entry(name, mode):
    info = zipfile.ZipInfo(name, stamp)
    info.create_system = 3  # Unix, so that the permissions below are read
    info.external_attr = mode << 16
    return info

with zipfile.ZipFile(archive_name, "w") as archive:
    folder_entry = entry(folder + "/", 0o40755)
    folder_entry.external_attr |= 0x10  # the MS-DOS folder flag
    archive.writestr(folder_entry, b"")
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as file:
            archive.writestr(entry(f"{folder}/{name}", 0o100644), file.read(),
                             zipfile.ZIP_DEFLATED, 9)
PY
)
bash "$here/make_installer.sh" "$version" "$arch" "$files" "$out/velmora-$version-setup-$arch.exe"
rm -rf "$out/files"
(cd "$out" && sha256sum -- "$name.zip" "velmora-$version-setup-$arch.exe" >SHA256SUMS)
