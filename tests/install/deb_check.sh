#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks it as an
# administrator would: its control fields, the files it brings, and that the
# tool unpacked from it starts.
# Usage: deb_check.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
. "$(dirname "$0")/common.sh"

work=$(mktemp -d /tmp/krv-deb-check.XXXXXX)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" > "$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/pkg/*.deb)
echo "built $(basename "$deb")"

dpkg-deb --field "$deb" Package Version Architecture Maintainer Depends Recommends | tee "$work/fields"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = krv-user-tools ] || fail "package name $(field Package)"
[ "$(field Version)" = 2.2.25 ] || fail "version $(field Version)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "maintainer '$(field Maintainer)' is no 'Name <address>'"
[ -n "$(dpkg-deb --field "$deb" Description)" ] || fail "no description"
# Derived from the binaries: the Qt libraries and cJSON they link.
for lib in libqt6core6 libqt6widgets6 libqt6network6 libqt6pdfwidgets6 libcjson1 libc6; do
  field Depends | grep -q "\b$lib\b" || fail "Depends lacks $lib"
done

dpkg-deb --contents "$deb" | awk '{print $NF}' > "$work/contents"
for f in ./usr/bin/krv-user-tools ./usr/bin/src/qml_de.qm ./usr/bin/krv-sim \
         ./usr/share/applications/krv-user-tools.desktop \
         ./usr/share/icons/hicolor/scalable/apps/krv-user-tools.svg \
         ./usr/share/icons/hicolor/48x48/apps/krv-user-tools.png \
         ./usr/share/icons/hicolor/256x256/apps/krv-user-tools.png; do
  grep -qx -- "$f" "$work/contents" || fail "package lacks $f"
done
if [ -f "$build/Help.pdf" ]; then
  grep -q '/Help\.pdf$' "$work/contents" || fail "package lacks the manual Help.pdf"
else
  echo "SKIP manual: this build has no Help.pdf, so the package is not checked for it"
fi

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/krv-user-tools.desktop" \
  || fail "desktop-file-validate rejects the packaged menu entry"
mkdir -p "$work/cwd"
start_offscreen "$work/root/usr/bin/krv-user-tools" "$work/config" "$work/cwd/tool.log"
grep -qF "Translation loaded  \"$work/root/usr/bin/src/qml_de.qm\"" "$work/cwd/tool.log" \
  || { cat "$work/cwd/tool.log"; fail "unpacked tool did not load its catalogue"; }
if [ -f "$build/Help.pdf" ]; then
  manual_opened "$work/cwd/tool.log" "$work/root/usr" || fail "unpacked tool did not open the packaged manual"
fi
echo "package checked: fields, $(wc -l < "$work/contents") entries, unpacked tool starts with its catalogue"
