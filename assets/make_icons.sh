#!/usr/bin/env bash
# Makes the icon's PNG sizes (assets/icons/velmora-N.png, for the hicolor theme)
# and the Windows icon (assets/velmora.ico) from assets/velmora.svg.
# With --check, makes them in a temporary folder and fails when the committed
# files differ, i.e. when the SVG was changed without running this script.
set -euo pipefail
cd "$(dirname "$0")"

png_sizes=(16 24 32 48 64 128 256)
ico_sizes=(16 24 32 48 64)  # stored as bitmaps; 256 goes in as PNG

make_icons() {
  local out=$1
  mkdir -p "$out/icons"
  for size in "${png_sizes[@]}"; do
    rsvg-convert --width "$size" --height "$size" --output "$out/icons/velmora-$size.png" velmora.svg
  done
  local bitmaps=()
  for size in "${ico_sizes[@]}"; do bitmaps+=("$out/icons/velmora-$size.png"); done
  icotool --create --output "$out/velmora.ico" "${bitmaps[@]}" --raw "$out/icons/velmora-256.png"
}

if [[ ${1:-} == --check ]]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  make_icons "$tmp"
  for file in velmora.ico "${png_sizes[@]/#/icons/velmora-}"; do
    [[ $file == *.ico ]] || file+=.png
    cmp -s "$tmp/$file" "$file" || { echo "make_icons: assets/$file is not what velmora.svg gives; run assets/make_icons.sh" >&2; exit 1; }
  done
  echo "make_icons: the icons match velmora.svg"
else
  make_icons .
fi
