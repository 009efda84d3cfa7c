#!/usr/bin/env bash
# check-reproducible.sh [PART...]: builds the release files of the last commit
# twice and compares them byte for byte. PART is x86_64 or i686 (that
# architecture's velmora.exe, velmora-cli.exe, zip, installer and SHA256SUMS,
# made by scripts/build-windows.sh) or deb (the .deb, made by
# scripts/build-deb.sh); `all` is all three. Without a PART: x86_64 and deb,
# the part scripts/test.sh runs.
#
# Each build starts from its own clean clone of HEAD, in folders of different
# names and lengths, at a different time, and under a different umask,
# locale and time zone; the second clone's files also carry another date.
# diffoscope compares each pair; its report of a difference is kept in
# build-repro/. Uncommitted changes are not built.
set -euo pipefail
cd "$(dirname "$0")/.."

parts=("$@")
((${#parts[@]})) || parts=(x86_64 deb)
[[ ${parts[*]} == all ]] && parts=(x86_64 i686 deb)
arches=()
for part in "${parts[@]}"; do
  case $part in
    x86_64 | i686) arches+=("$part") ;;
    deb) ;;
    *) echo "usage: check-reproducible.sh [x86_64|i686|deb|all]..." >&2; exit 64 ;;
  esac
done

started=$SECONDS
stage() { echo "check-reproducible: $1 ($((SECONDS - started)) s)"; }
reports=$PWD/build-repro
rm -rf "$reports"
work=$(mktemp -d /tmp/velmora-repro.XXXXXX)
trap 'rm -rf "$work"' EXIT
commit=$(git rev-parse HEAD)

# build FOLDER [DATE]: HEAD's release files, built in a clone at FOLDER whose
# files are dated DATE (else the clone's time), gathered in FOLDER.out/ (the
# environment is the caller's).
build() {
  local clone=$1
  git clone -q --no-checkout "$PWD" "$clone"
  git -C "$clone" -c advice.detachedHead=false checkout -q "$commit"
  [[ -z ${2:-} ]] || find "$clone" -path "$clone/.git" -prune -o -exec touch -h -d "$2" {} +
  mkdir -p "$clone.out"
  if ((${#arches[@]})); then
    (cd "$clone" && ARCHES="${arches[*]}" bash scripts/build-windows.sh >/dev/null)
    cp "$clone"/dist/* "$clone.out/"
    for arch in "${arches[@]}"; do
      mkdir "$clone.out/$arch"
      # The programs as linked, before make_dist.sh strips them for the zip.
      find "$clone/build-dist-$arch" \( -name velmora.exe -o -name velmora-cli.exe \) \
        -not -path '*/dist/*' -exec cp {} "$clone.out/$arch/" \;
    done
  fi
  if [[ " ${parts[*]} " == *" deb "* ]]; then
    (cd "$clone" && bash scripts/build-deb.sh >/dev/null)
    cp "$clone"/dist/velmora_*.deb "$clone.out/"
  fi
}

# The first build as a builder in Greenwich would make it.
(umask 022; export LC_ALL=C.UTF-8 TZ=UTC; build "$work/one")
stage "first build done (${parts[*]})"
# The second in another folder, later, as a user in China would: files that
# only the owner reads, the Chinese locale (whether or not the machine has
# generated it), and sources dated years back.
(
  umask 077
  unset LC_ALL
  export LANG=zh_CN.UTF-8 TZ=Asia/Shanghai
  build "$work/a-second-folder/with-a-longer-name" "2003-03-03 03:03:03"
)
stage "second build done"

differ=0
mkdir -p "$reports"
cd "$work/one.out"
while IFS= read -r file; do
  other=$work/a-second-folder/with-a-longer-name.out/$file
  report=$reports/${file//\//_}.txt
  if [[ ! -f $other ]]; then
    echo "MISSING from the second build: $file"
    differ=1
  elif diffoscope --text "$report" "$file" "$other" >/dev/null; then
    rm -f "$report"
    echo "identical: $(sha256sum "$file" | cut -c1-16)… $file"
  else
    echo "DIFFERENT: $file (diffoscope's report: $report)"
    differ=1
  fi
done < <(find . -type f -printf '%P\n' | sort)
stage "compared"
if ((differ)); then
  echo "check-reproducible: the two builds differ" >&2
  exit 1
fi
rmdir "$reports" 2>/dev/null || true
echo "check-reproducible: every file is identical in both builds"
