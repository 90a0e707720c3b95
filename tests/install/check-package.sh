#!/usr/bin/env bash
# Builds the Debian package of a build folder with cpack -G DEB (into a temporary folder) and checks
# what apt would install: its name, its fields and dependencies (dpkg-deb -f), its files and their
# owners and modes (dpkg-deb -c), the thumbnailer pointing at the installed exporter, the copyright
# file, the changelog's version, and lintian without errors when lintian is installed.
#
# Usage: check-package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/install-deps.sh installs it)"
done

version=$(sed -n 's/^project(Tracewellplus VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ -n "$version" ] || fail "no version in $source/CMakeLists.txt"

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log" >&2
  fail "cpack -G DEB did not succeed"
}
deb=$work/out/tracewellplus_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(cd "$work/out" && ls ./*.deb 2>/dev/null)"

field() {
  dpkg-deb -f "$deb" "$1"
}

[ "$(field Package)" = tracewellplus ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), the project is $version"
[ "$(field Architecture)" = amd64 ] || fail "Architecture is $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
field Description | grep -q 'overprint' || fail "the Description says nothing of the program"

# The libraries the programs link, as dpkg-shlibdeps found them, and the fonts and the libraries
# loaded at run time (libsane1, libcups2) named by hand.
depends=$(field Depends)
names=$(echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 \
               libpoppler-qt6-3 libpng16-16 libsane1 libcups2 fonts-ipafont-gothic fonts-ipafont-mincho; do
  echo "$names" | grep -qxF "$package" || fail "Depends lacks $package: $depends"
done
# Computed, not written by hand: the library packages carry minimum versions read off their symbols.
echo "$depends" | grep -Eq 'libqt6core6 \(>= [0-9]' || fail "libqt6core6 has no version from dpkg-shlibdeps: $depends"
if echo "$names" | grep -q -- '-dev$'; then
  fail "a development package among the dependencies: $depends"
fi
field Recommends | grep -q qt6-translations-l10n || fail "Qt's translation is not recommended"

dpkg-deb -c "$deb" >"$work/contents"
# Every path under /usr, owned by root, directories 0755, programs 0755, other files 0644.
awk '{print $6}' "$work/contents" | grep -v '^\./usr/' | grep -v '^\./$' >"$work/outside" || true
[ ! -s "$work/outside" ] || fail "paths outside /usr: $(cat "$work/outside")"
awk '$2 != "root/root"' "$work/contents" >"$work/owners"
[ ! -s "$work/owners" ] || fail "not owned by root: $(cat "$work/owners")"
mode_of() {
  awk -v path="./$1" '$6 == path {print $1}' "$work/contents"
}
for program in usr/bin/tracewellplus usr/bin/twlexport usr/libexec/tracewellplus/toimg2; do
  [ "$(mode_of "$program")" = "-rwxr-xr-x" ] || fail "$program is missing or not 0755: $(mode_of "$program")"
done
for file in usr/share/applications/tracewellplus.desktop usr/share/mime/packages/tracewellplus.xml \
            usr/share/icons/hicolor/48x48/apps/tracewellplus.png usr/share/icons/hicolor/256x256/apps/tracewellplus.png \
            usr/share/icons/hicolor/scalable/apps/tracewellplus.svg usr/share/thumbnailers/tracewellplus.thumbnailer \
            usr/share/tracewellplus/help/index.html usr/share/tracewellplus/samples/blank-form.png \
            usr/share/doc/tracewellplus/copyright usr/share/doc/tracewellplus/changelog.gz \
            usr/share/man/man1/tracewellplus.1.gz usr/share/man/man1/twlexport.1.gz; do
  [ "$(mode_of "$file")" = "-rw-r--r--" ] || fail "$file is missing or not 0644: $(mode_of "$file")"
done
strays=$(awk '{print $6}' "$work/contents" | grep -E '/test_[^/]*$|_bench$|\.a$|/include/' || true)
[ -z "$strays" ] || fail "build files in the package: $strays"

# What the installed files say of where they are: the thumbnailer runs /usr/bin/twlexport, not a
# staging folder's copy.
dpkg-deb -x "$deb" "$work/root"
grep -qx 'Exec=/usr/bin/twlexport --thumbnail %s %i %o' "$work/root/usr/share/thumbnailers/tracewellplus.thumbnailer" \
  || fail "the thumbnailer does not run /usr/bin/twlexport: $(cat "$work/root/usr/share/thumbnailers/tracewellplus.thumbnailer")"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$work/root/usr/share/doc/tracewellplus/copyright" || fail "the copyright file is not in Debian's format"
changelog_version=$(gzip -dc "$work/root/usr/share/doc/tracewellplus/changelog.gz" | sed -n '1s/^tracewellplus (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$version" ] || fail "the changelog's newest entry is $changelog_version, the package $version"

if command -v lintian >/dev/null; then
  # Exit status 1: errors found; above 1: lintian could not check the package.
  status=0
  lintian --no-tag-display-limit "$deb" >"$work/lintian" 2>&1 || status=$?
  if [ "$status" -gt 1 ]; then
    cat "$work/lintian" >&2
    fail "lintian could not check the package (status $status)"
  fi
  if grep -E '^E: ' "$work/lintian" >"$work/errors" || [ "$status" -ne 0 ]; then
    fail "lintian errors: $(cat "$work/errors")"
  fi
  grep -E '^W: ' "$work/lintian" || true
else
  echo "lintian is not installed: its check was skipped"
fi
echo "ok: $(basename "$deb")"
