#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR with cmake --install and checks one side of what a
# desktop gets: the folders, the desktop entry, the overlay file type, the thumbnailer.
#
# Usage: check-install.sh BUILD_DIR layout|desktop-entry|file-type|thumbnailer
set -euo pipefail

build=$1
check=$2
prefix=/usr
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dest=$work/dest
root=$dest$prefix

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

need() {
  command -v "$1" >/dev/null || fail "$1 is not installed (tools/install-deps.sh installs it)"
}

# Width and height of a PNG, read from its header.
png_size() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read(24)
if data[:8] != b'\x89PNG\r\n\x1a\n' or data[12:16] != b'IHDR':
    sys.exit('not a PNG: ' + sys.argv[1])
print('%dx%d' % struct.unpack('>II', data[16:24]))
PY
}

# An overlay file of one text and one black filled box (current layout: little-endian, texts in
# code page 932).
write_overlay() {
  python3 - "$1" <<'PY'
import struct, sys
def array(b):
    return struct.pack('<hIi', 1, len(b), 0) + b
out = struct.pack('<h', 10000 + 1)
font = 'ＭＳ ゴシック'.encode('cp932')
out += array('記入'.encode('cp932')) + array(font)
out += struct.pack('<hhhhhihhh', 12, 0, 0, 0, 0, 0, 1500, 1500, 1000)
out += struct.pack('<h', 1)
out += struct.pack('<10i', 11, 2835, 5670, 5670, 8505, 1, 0, 0, 0, 0)  # black box, 50-100 x 100-150 mm
out += struct.pack('<hh', 0, 0)
open(sys.argv[1], 'wb').write(out)
PY
}

DESTDIR=$dest cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
  cat "$work/install.log" >&2
  fail "cmake --install did not succeed"
}

case $check in
layout)
  for program in bin/tracewellplus bin/twlexport libexec/tracewellplus/toimg2; do
    [ -x "$root/$program" ] || fail "$prefix/$program is missing or not executable"
  done
  for file in share/tracewellplus/help/index.html share/tracewellplus/help/help.css \
              share/tracewellplus/help/64.html share/tracewellplus/samples/blank-form.png \
              share/applications/tracewellplus.desktop share/mime/packages/tracewellplus.xml \
              share/icons/hicolor/scalable/apps/tracewellplus.svg share/thumbnailers/tracewellplus.thumbnailer; do
    [ -f "$root/$file" ] || fail "$prefix/$file is missing"
  done
  for size in 48 256; do
    icon=$root/share/icons/hicolor/${size}x$size/apps/tracewellplus.png
    [ -f "$icon" ] || fail "the ${size} px icon is missing"
    [ "$(png_size "$icon")" = "${size}x$size" ] || fail "the ${size} px icon is $(png_size "$icon")"
  done
  grep -q '<svg' "$root/share/icons/hicolor/scalable/apps/tracewellplus.svg" || fail "the scalable icon is not an SVG"
  # Nothing outside the prefix, nothing of the build's own (tests, benchmarks).
  outside=$(cd "$dest" && find . -type f ! -path ".$prefix/*")
  [ -z "$outside" ] || fail "files outside the prefix: $outside"
  strays=$(cd "$root" && find . -type f -name 'test_*' -o -type f -name '*_bench')
  [ -z "$strays" ] || fail "test or benchmark programs installed: $strays"
  ;;

desktop-entry)
  need desktop-file-validate
  entry=$root/share/applications/tracewellplus.desktop
  desktop-file-validate "$entry" || fail "desktop-file-validate reported problems"
  grep -qx 'Name=Tracewellplus' "$entry" || fail "Name is not Tracewellplus"
  grep -qx 'Exec=tracewellplus %f' "$entry" || fail "Exec is not 'tracewellplus %f'"
  grep -qx 'Icon=tracewellplus' "$entry" || fail "Icon is not the installed tracewellplus icon"
  grep -q '^Categories=.*Office;' "$entry" || fail "Categories lacks Office"
  grep -qx 'MimeType=application/x-tracewellplus-overlay;' "$entry" || fail "MimeType is not the overlay file's"
  # GenericName and Comment are read by Japanese users: they must be Japanese text.
  for key in GenericName Comment; do
    value=$(sed -n "s/^$key=//p" "$entry")
    python3 -c 'import sys; t = sys.argv[1]; sys.exit(0 if any(0x3040 <= ord(c) <= 0x9fff for c in t) else 1)' "$value" \
      || fail "$key is not Japanese: '$value'"
  done
  ;;

file-type)
  need update-mime-database
  need update-desktop-database
  need xdg-mime
  data=$work/data
  mkdir -p "$data/mime/packages" "$data/applications" "$work/config" "$work/files"
  cp "$root/share/mime/packages/tracewellplus.xml" "$data/mime/packages/"
  cp "$root/share/applications/tracewellplus.desktop" "$data/applications/"
  update-mime-database "$data/mime"
  update-desktop-database "$data/applications"
  write_overlay "$work/files/order.twl"
  cp "$work/files/order.twl" "$work/files/ORDER.TWL"
  printf '"TwlFile",0\r\n' >"$work/files/older-overlay"
  printf 'not an overlay\n' >"$work/files/notes.txt"
  export XDG_DATA_HOME=$data XDG_CONFIG_HOME=$work/config
  # GNOME asks GLib (gio), other desktops the shared-mime-info database directly (mimetype).
  for desktop in GNOME generic; do
    if [ "$desktop" = GNOME ]; then need gio; else need mimetype; fi
    for file in order.twl ORDER.TWL older-overlay; do
      type=$(XDG_CURRENT_DESKTOP=$desktop xdg-mime query filetype "$work/files/$file")
      [ "$type" = application/x-tracewellplus-overlay ] || fail "$file is $type on $desktop"
    done
    type=$(XDG_CURRENT_DESKTOP=$desktop xdg-mime query filetype "$work/files/notes.txt")
    [ "$type" != application/x-tracewellplus-overlay ] || fail "a text file passes for an overlay file on $desktop"
    # Double-clicking an overlay file opens it with the program.
    app=$(XDG_CURRENT_DESKTOP=$desktop xdg-mime query default application/x-tracewellplus-overlay)
    [ "$app" = tracewellplus.desktop ] || fail "overlay files open with '$app' on $desktop"
  done
  ;;

thumbnailer)
  entry=$root/share/thumbnailers/tracewellplus.thumbnailer
  grep -qx 'MimeType=application/x-tracewellplus-overlay;' "$entry" || fail "the thumbnailer is not for overlay files"
  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  case $exec_line in
    "$prefix/bin/twlexport --thumbnail %s %i %o") ;;
    *) fail "unexpected thumbnailer command: $exec_line" ;;
  esac
  write_overlay "$work/order.twl"
  # The file manager fills in %s, %i and %o; the program is the installed one, under DESTDIR here.
  for size in 128 256; do
    out=$work/thumb-$size.png
    command=${exec_line//%s/$size}
    command=${command//%i/$work/order.twl}
    command=${command//%o/$out}
    read -r -a words <<<"$command"
    words[0]=$dest${words[0]}
    "${words[@]}" || fail "the thumbnailer failed for size $size"
    # A4 portrait: the longer side is the asked size.
    [ "$(png_size "$out")" = "$(( (size * 11907 * 2 / 16840 + 1) / 2 ))x$size" ] || fail "thumbnail of $size is $(png_size "$out")"
  done
  # A file that is not an overlay gives no thumbnail.
  printf 'garbage' >"$work/bad.twl"
  if "$root/bin/twlexport" --thumbnail 128 "$work/bad.twl" "$work/bad.png" 2>/dev/null; then
    fail "a damaged overlay file got a thumbnail"
  fi
  [ ! -e "$work/bad.png" ] || fail "a damaged overlay file left an output file"
  ;;

*)
  fail "unknown check $check"
  ;;
esac
echo "ok: $check"
