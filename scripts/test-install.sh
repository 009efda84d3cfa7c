#!/usr/bin/env bash
# test-install.sh ARCH (x86_64 or i686): the Windows downloads of ARCH's test
# build, checked under Wine: SHA256SUMS, the zip's files, then the installer's
# round trip. An older version (the same files, registered as 0.9) is
# installed first, then this one over it, silently (/S): the files, the
# Start-menu shortcut and the Uninstall entry are in place, the installed
# velmora.exe shows its window and ends with Esc (exit code 0), the installed
# velmora-cli.exe prints the version; a silent uninstall leaves no file,
# shortcut or registry key.
#
# scripts/test-windows.sh calls it after ARCH's suites, in its Wine prefix,
# session and X server (WINEPREFIX, DISPLAY). With files-only as a second
# argument (a machine that cannot run ARCH's programs) it stops before the
# round trip.
set -euo pipefail
cd "$(dirname "$0")/.."

arch=${1:?usage: test-install.sh x86_64|i686 [files-only]}
: "${WINEPREFIX:?run from scripts/test-windows.sh}" "${DISPLAY:?run from scripts/test-windows.sh}"
wine=/usr/lib/wine/wine64  # cmd, reg and winepath
case $arch in  # the loader of ARCH's programs, installer and uninstaller included
  x86_64) build=build-win64 loader=$wine ;;
  i686) build=build-win32 loader=/usr/lib/wine/wine ;;
  *) echo "test-install: unknown architecture $arch" >&2; exit 64 ;;
esac
# Shortcuts stay in the prefix: winemenubuilder would add menu entries to the host.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d"

started=$SECONDS
stage() { echo "test-install $arch: $1 ($((SECONDS - started)) s)"; }
fail() { echo "test-install $arch: $*" >&2; exit 1; }
# The installers, the uninstaller and the programs run through the loader
# directly, never retried: ending early without a word is how they fail.

cmake --build "$build" --target velmora_dist
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
dist=$build/packaging/windows/dist
name=velmora-$version-windows-$arch
setup=velmora-$version-setup-$arch.exe
programs=(velmora.exe velmora-cli.exe)
files=("${programs[@]}" 使用说明.txt COPYRIGHT.txt)

# SHA256SUMS: one line for every download, each of them matching.
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "sha256sum -c SHA256SUMS failed"
listed=$(cut -c67- "$dist/SHA256SUMS" | sort)
present=$(ls "$dist" | grep -vx SHA256SUMS | sort)
[[ $listed == "$present" && $listed == "$(printf '%s\n' "$setup" "$name.zip" | sort)" ]] ||
  fail "SHA256SUMS lists '$listed', the folder holds '$present'"
stage "SHA256SUMS checked"

# The zip: its files in one folder of its name, the Chinese name flagged as
# UTF-8 (bit 11), the notes with a BOM and Windows line ends.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
in_zip=$(zipinfo -1 "$dist/$name.zip" | sort)
[[ $in_zip == "$(printf '%s\n' "$name/" "${files[@]/#/$name/}" | sort)" ]] ||
  fail "the zip holds: $in_zip"
python3 - "$dist/$name.zip" <<'PY' || fail "the zip's non-ASCII names are not marked as UTF-8"
import sys, zipfile
names = zipfile.ZipFile(sys.argv[1]).infolist()
sys.exit(any(not i.filename.isascii() and not i.flag_bits & 0x800 for i in names))
PY
unzip -q "$dist/$name.zip" -d "$tmp"
unpacked=$tmp/$name
[[ $(head -c 3 "$unpacked/使用说明.txt" | od -An -tx1) == " ef bb bf" ]] || fail "使用说明.txt has no BOM"
for text in 使用说明.txt COPYRIGHT.txt; do
  if grep -qv $'\r$' "$unpacked/$text"; then fail "$text has a line without CR LF"; fi
done
grep -q "No licence has been granted yet" "$unpacked/COPYRIGHT.txt" || fail "COPYRIGHT.txt lacks the copyright text"
stage "zip checked"

# product_version EXE: the ProductVersion of EXE's version resource.
product_version() {
  wrestool --extract --raw --type=16 "$1" | python3 -c '
import sys
data = sys.stdin.buffer.read()
key = "ProductVersion\0".encode("utf-16-le")
at = data.find(key)
if at >= 0:
    start = (at + len(key) + 3) & ~3  # the value starts on a 32-bit boundary
    end = start
    while end + 1 < len(data) and data[end:end + 2] != b"\0\0":
        end += 2
    print(data[start:end].decode("utf-16-le"))'
}
for exe in "${programs[@]/#/$unpacked/}" "$dist/$setup"; do
  [[ $(product_version "$exe") == "$version" ]] ||
    fail "$(basename "$exe") carries version '$(product_version "$exe")', not $version"
done
stage "version resources checked"
[[ ${2:-} != files-only ]] || { stage "files only: no install round trip"; exit 0; }

windows_variable() { "$wine" cmd /c "echo %$1%" | tr -d '\r'; }
host_path() { "$wine" winepath -u "$1"; }
install_dir=$(host_path "$(windows_variable LOCALAPPDATA)\\Programs\\Velmora")
shortcut=$(host_path "$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")/"Velmora 歌曲解析.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora'
registered() { "$wine" reg query "$key" >/dev/null 2>&1; }
# registry_value NAME: the value's data as reg prints it (a DWORD as 0x...).
registry_value() {
  "$wine" reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z]* *//p"
}
[[ ! -e $install_dir && ! -e $shortcut ]] && ! registered || fail "the prefix already holds Velmora"

# The older version, made from the same files, then this one over it.
bash packaging/windows/make_installer.sh 0.9 "$arch" "$unpacked" "$tmp/velmora-0.9-setup-$arch.exe"
"$loader" "$tmp/velmora-0.9-setup-$arch.exe" /S || fail "the 0.9 installer failed: exit code $?"
[[ $(registry_value DisplayVersion) == 0.9 ]] || fail "0.9 is not registered: $(registry_value DisplayVersion)"
"$loader" "$dist/$setup" /S || fail "the installer failed: exit code $?"
stage "installed over 0.9"

[[ $(ls "$install_dir" | sort) == "$(printf '%s\n' "${files[@]}" uninstall.exe | sort)" ]] ||
  fail "the install folder holds: $(ls "$install_dir")"
for file in "${files[@]}"; do
  cmp -s "$install_dir/$file" "$unpacked/$file" || fail "the installed $file differs from the zip's"
done
windows_dir=$(windows_variable LOCALAPPDATA)\\Programs\\Velmora
[[ -f $shortcut ]] || fail "no Start-menu shortcut at $shortcut"
# A shortcut holds its target's path in the local code page and its icon's
# location in UTF-16.
strings -a "$shortcut" | grep -Fx "$windows_dir\\velmora.exe" >/dev/null || fail "the shortcut's target is not velmora.exe"
strings -el "$shortcut" | grep -F "$windows_dir\\velmora.exe" >/dev/null || fail "the shortcut's icon is not velmora.exe's"
expected=(
  "DisplayName=Velmora"
  "DisplayVersion=$version"
  "Publisher=The Velmora developers"
  "DisplayIcon=$windows_dir\\velmora.exe,0"
  "InstallLocation=$windows_dir"
  "UninstallString=\"$windows_dir\\uninstall.exe\""
  "QuietUninstallString=\"$windows_dir\\uninstall.exe\" /S"
)
for pair in "${expected[@]}"; do
  value=$(registry_value "${pair%%=*}")
  [[ $value == "${pair#*=}" ]] || fail "Uninstall entry: ${pair%%=*} is '$value', not '${pair#*=}'"
done
# EstimatedSize is in KiB; each file rounds down on its own.
size=$(($(registry_value EstimatedSize)))
total=$(($(cat "$install_dir"/* | wc -c) / 1024))
((size <= total && size >= total - ${#files[@]} - 1)) || fail "EstimatedSize is $size KiB, the files $total KiB"
[[ $(product_version "$install_dir/uninstall.exe") == "$version" ]] || fail "uninstall.exe carries another version"
stage "files, shortcut and Uninstall entry in place"

# The installed window shows and Esc ends it with exit code 0. Every wait
# is bounded; its update check goes to a .invalid host.
log=$tmp/velmora.log
"$loader" "$install_dir/velmora.exe" >"$log" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Velmora$' | head -n 1) || true
[[ -n $window ]] || { kill "$pid"; fail "the installed velmora.exe showed no window: $(cat "$log")"; }
xdotool windowfocus --sync "$window" key Escape
timeout 20 tail --pid="$pid" -f /dev/null || { kill "$pid"; fail "Esc did not end velmora.exe"; }
status=0
wait "$pid" || status=$?
((status == 0)) || fail "velmora.exe ended with exit code $status: $(cat "$log")"
printed=$("$loader" "$install_dir/velmora-cli.exe" --version | tr -d '\r')
[[ $printed == *"$version"* ]] || fail "velmora-cli.exe --version printed '$printed'"
stage "the installed programs run"

# The uninstaller copies itself away and returns at once; its copy removes
# the folder last.
"$loader" "$install_dir/uninstall.exe" /S || fail "the uninstaller failed: exit code $?"
timeout 60 bash -c "while [[ -e '$install_dir' ]]; do sleep 0.2; done" ||
  fail "the uninstall left: $(ls -A "$install_dir")"
[[ ! -e $shortcut ]] || fail "the uninstall left the shortcut"
! registered || fail "the uninstall left the registry key $key"
stage "uninstalled without a trace"
