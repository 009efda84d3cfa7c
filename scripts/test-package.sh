#!/usr/bin/env bash
# Makes the .deb from the Linux build in `build` (scripts/test.sh builds it) and
# checks it: the icons against their SVG, the desktop entry, the AppStream
# metainfo, lintian, the files in place, and both programs run from the
# unpacked package (the window under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."

# The one switch for every velmora-cli check (its files, its --version run).
check_cli=true

started=$SECONDS
stage() { echo "test-package: $1 ($((SECONDS - started)) s)"; }
fail() { echo "test-package: $*" >&2; exit 1; }

bash assets/make_icons.sh --check

# cpack installs from the build tree and strips the executables. The build is
# brought up to date first (nothing to do after scripts/test.sh's build), so
# cpack reads the package settings of the current CMake files.
cmake --build build
rm -rf build/package
(cd build && cpack -G DEB -B "$PWD/package" >/dev/null)
deb=$(echo build/package/velmora_*.deb)
[[ -f $deb ]] || fail "cpack made no .deb"
stage "built $deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

expected=(
  usr/bin/velmora
  usr/share/applications/velmora.desktop
  usr/share/metainfo/org.example.velmora.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/velmora.svg
  usr/share/man/man1/velmora.1.gz
  usr/share/doc/velmora/copyright
  usr/share/doc/velmora/changelog.gz
)
for size in 16 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x$size/apps/velmora.png")
done
if $check_cli; then
  expected+=(usr/bin/velmora-cli usr/share/man/man1/velmora-cli.1.gz)
fi
for path in "${expected[@]}"; do
  [[ -f $root/$path ]] || fail "$path is missing from the package"
done

# dpkg-shlibdeps found the linked libraries. libpng runs only while the
# program is built.
depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libqt6widgets6 libicu72; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

# One hint is left out: the three categories are the ones wanted, and two of
# them being main categories only means the entry may show in two menus.
desktop-file-validate --no-hints "$root/usr/share/applications/velmora.desktop"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.example.velmora.metainfo.xml"
stage "desktop entry and metainfo valid"

# Info tags fail too; the ones left out are explained in docs/decisions.md.
# lintian advises against running as root.
lintian_as=()
((EUID != 0)) || lintian_as=(runuser -u nobody --)
"${lintian_as[@]}" lintian --fail-on error,warning,info --display-info \
  --suppress-tags binary-has-unneeded-section "$deb"
stage "lintian clean"

# One version everywhere: the package's (which the Windows installer shares:
# both come from the project's version), the newest section of CHANGELOG.md
# and the newest entry of the package's own changelog.
package_version=$(dpkg-deb --field "$deb" Version)
newest=$(sed -n 's/^## \([0-9][0-9.]*\) .*/\1/p' CHANGELOG.md | head -n 1)
debian=$(sed -n '1s/^velmora (\([^)]*\)).*/\1/p' packaging/changelog)
[[ $newest == "$package_version" && $debian == "$package_version" ]] ||
  fail "versions disagree: package $package_version, CHANGELOG.md $newest, packaging/changelog $debian"

if $check_cli; then
  version=$("$root/usr/bin/velmora-cli" --version)
  [[ $version == *"$package_version"* ]] || fail "velmora-cli --version printed: $version"
fi

# The window from the package shows, stays up, and Esc ends it with status 0.
# Every wait is bounded; its update check goes to a .invalid host.
export VELMORA_BIN="$root/usr/bin/velmora" VELMORA_LOG="$root/velmora.log"
timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -uo pipefail
  fail() { echo "test-package: $*; its output:" >&2; cat "$VELMORA_LOG" >&2; kill "$pid" 2>/dev/null; exit 1; }
  "$VELMORA_BIN" >"$VELMORA_LOG" 2>&1 &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^Velmora\$" | head -n 1)
  [[ -n $window ]] || fail "the window did not show"
  sleep 3
  kill -0 "$pid" 2>/dev/null || fail "the window did not stay up"
  xdotool search --onlyvisible --name "^Velmora\$" >/dev/null || fail "the window went away"
  xdotool windowfocus --sync "$window" key Escape
  timeout 10 tail --pid="$pid" -f /dev/null || fail "Esc did not end the window"
  wait "$pid" || fail "the window ended with status $?"
'
stage "the packaged programs run"
