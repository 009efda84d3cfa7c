#!/usr/bin/env bash
# make_installer.sh VERSION ARCH FILES OUTFILE: the NSIS installer of the
# programs and texts in the folder FILES (velmora.nsi), for ARCH (x86_64 or
# i686), itself an executable of ARCH.
set -euo pipefail
version=$1 arch=$2 files=$3 outfile=$4
here=$(cd "$(dirname "$0")" && pwd)
# The version resource takes four numbers: 1.0 is 1.0.0.0.
numbers=$(awk -F. '{ printf "%d.%d.%d.%d", $1, $2, $3, $4 }' <<<"$version")
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DVERSION_NUMBERS="$numbers" \
  -DARCH="$arch" -DFILES="$(realpath "$files")" -DICON="$here/../../assets/velmora.ico" \
  -DOUTFILE="$(realpath "$(dirname "$outfile")")/$(basename "$outfile")" "$here/velmora.nsi"
