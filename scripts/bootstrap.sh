#!/usr/bin/env bash
# Installs every Debian 12 package Velmora needs to build, run and test.
# Fast when everything is present: apt-get runs only for what is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libcurl4-openssl-dev libicu-dev libpng-dev zlib1g-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  gstreamer1.0-alsa gstreamer1.0-pulseaudio
  fonts-wqy-microhei xdg-utils ca-certificates
  # tests and benchmarks
  libgtest-dev gstreamer1.0-tools openssl tinyproxy curl time
  xvfb xauth xdotool twm xclip
  # the accessibility tests: Qt's switch for its accessibility (private
  # headers), the session and accessibility buses, and libatspi for Python
  qt6-base-private-dev dbus-daemon dbus-bin at-spi2-core python3-pyatspi
  # the Windows build: cross compilers with std::thread, Wine for both widths
  # (wine32 and the 32-bit GStreamer plugins its MCI plays with are i386
  # packages), the installer builder, Python (which writes the zip) and unzip
  # (which checks it)
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools wine64
  wine32:i386 gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386
  nsis unzip python3
  # header-only libraries shared by both platforms
  libcli11-dev nlohmann-json3-dev
  # the icons, the .deb and its checks
  librsvg2-bin icoutils dpkg-dev file desktop-file-utils appstream lintian
  # the reproducibility check: clean clones, and the comparer of two builds
  git diffoscope
  # the sanitizer builds and the fuzz targets (libFuzzer is in clang's runtime package)
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "bootstrap: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # The 32-bit Wine comes from Debian's i386 archive. apt may upgrade amd64
  # libraries to match it, so this runs before anything is built or tested.
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
