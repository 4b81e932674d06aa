#!/usr/bin/env bash
# Builds the Debian packages from the build tree and checks them as an
# administrator would: lintian finds no error and no warning, the control
# fields, the files each brings (the tool's package without the simulator),
# and that the tool unpacked from them starts from an empty folder in German
# with its catalogue from /usr/share, and in English with the English manual.
# Usage: deb_check.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
. "$(dirname "$0")/common.sh"

work=$(mktemp -d /tmp/krv-deb-check.XXXXXX)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" > "$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
tool_deb=$(ls "$work"/pkg/krv-user-tools_*.deb) || fail "no krv-user-tools package"
sim_deb=$(ls "$work"/pkg/krv-sim_*.deb) || fail "no krv-sim package"
[ "$(ls "$work"/pkg/*.deb | wc -l)" = 2 ] || fail "more packages than the tool and the simulator: $(ls "$work"/pkg)"
echo "built $(basename "$tool_deb") $(basename "$sim_deb")"

field() { dpkg-deb --field "$1" "$2"; }
for deb in "$tool_deb" "$sim_deb"; do
  dpkg-deb --field "$deb" Package Version Architecture Maintainer Section Depends Recommends Suggests
  [ "$(field "$deb" Version)" = 2.2.25-1 ] || fail "version $(field "$deb" Version)"
  [[ "$(field "$deb" Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] \
    || fail "maintainer '$(field "$deb" Maintainer)' is no 'Name <address>'"
  # No package named twice among the dependencies.
  dups=$(field "$deb" Depends | tr ',' '\n' | sed 's/(.*//; s/|.*//; s/ //g' | sort | uniq -d)
  [ -z "$dups" ] || fail "$(basename "$deb") depends twice on: $dups"
done
[ "$(field "$tool_deb" Package)" = krv-user-tools ] || fail "package name $(field "$tool_deb" Package)"
[ "$(field "$sim_deb" Package)" = krv-sim ] || fail "package name $(field "$sim_deb" Package)"
# Derived from the binaries: the Qt libraries and cJSON they link; named:
# a sans font to stand in for the Windows font.
for lib in libqt6core6 libqt6widgets6 libqt6network6 libqt6pdfwidgets6 libqt6svg6 libcjson1 libc6 fonts-liberation2; do
  field "$tool_deb" Depends | grep -q "\b$lib\b" || fail "Depends of the tool lacks $lib"
done
field "$sim_deb" Depends | grep -q "\blibqt6network6\b" || fail "Depends of the simulator lacks libqt6network6"
if field "$sim_deb" Depends | grep -q "libqt6widgets6"; then fail "the simulator depends on the widgets"; fi

# What lintian says, errors and warnings failing the check.
lintian --fail-on error,warning --tag-display-limit 0 "$tool_deb" "$sim_deb" | tee "$work/lintian.log" \
  || fail "lintian reports errors or warnings"

dpkg-deb --contents "$tool_deb" | awk '{print $NF}' > "$work/tool.contents"
dpkg-deb --contents "$sim_deb" | awk '{print $NF}' > "$work/sim.contents"
for f in ./usr/bin/krv-user-tools ./usr/bin/krv ./usr/share/man/man1/krv.1.gz \
         ./usr/share/doc/krv-user-tools/examples/krv-receive.service \
         ./usr/share/krv-user-tools/qml_de.qm ./usr/share/krv-user-tools/qml_en.qm \
         ./usr/share/krv-user-tools/qml_fr.qm ./usr/share/krv-user-tools/qml_it.qm \
         ./usr/share/man/man1/krv-user-tools.1.gz \
         ./usr/share/doc/krv-user-tools/copyright ./usr/share/doc/krv-user-tools/changelog.Debian.gz \
         ./usr/share/applications/krv-user-tools.desktop \
         ./usr/share/icons/hicolor/scalable/apps/krv-user-tools.svg \
         ./usr/share/icons/hicolor/48x48/apps/krv-user-tools.png \
         ./usr/share/icons/hicolor/256x256/apps/krv-user-tools.png; do
  grep -qx -- "$f" "$work/tool.contents" || fail "krv-user-tools lacks $f"
done
for f in ./usr/bin/krv-sim ./usr/share/man/man1/krv-sim.1.gz \
         ./usr/share/doc/krv-sim/copyright ./usr/share/doc/krv-sim/changelog.Debian.gz; do
  grep -qx -- "$f" "$work/sim.contents" || fail "krv-sim lacks $f"
done
grep -qE '^\./usr/lib/([^/]+/)?krv-user-tools/krv-report\.so$' "$work/tool.contents" \
  || fail "krv-user-tools lacks the report module in its private library folder"
if grep -q 'krv-sim' "$work/tool.contents"; then fail "the tool's package carries the simulator"; fi
if grep -q '^\./usr/bin/src' "$work/tool.contents"; then fail "the tool's package has a folder under /usr/bin"; fi
if [ -f "$build/Help.pdf" ]; then
  grep -qx './usr/share/krv-user-tools/Help.pdf' "$work/tool.contents" || fail "package lacks the manual Help.pdf"
else
  echo "SKIP manual: this build has no Help.pdf, so the package is not checked for it"
fi

dpkg-deb -x "$tool_deb" "$work/root"
dpkg-deb -x "$sim_deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/krv-user-tools.desktop" \
  || fail "desktop-file-validate rejects the packaged menu entry"
"$work/root/usr/bin/krv-sim" --help > "$work/sim.help" 2>&1 || fail "unpacked simulator does not start"
check_krv_report_module "$work/root/usr/bin/krv" "$work"

# German, from an empty folder.
mkdir -p "$work/cwd"
start_offscreen "$work/root/usr/bin/krv-user-tools" "$work/config" "$work/cwd/tool.log"
grep -qF "Translation loaded  \"$work/root/usr/share/krv-user-tools/qml_de.qm\"" "$work/cwd/tool.log" \
  || { cat "$work/cwd/tool.log"; fail "unpacked tool did not load its German catalogue from /usr/share"; }
grep -qF "Qt translation loaded " "$work/cwd/tool.log" || echo "note: Qt's German texts are not installed here"
if [ -f "$build/Help.pdf" ]; then
  manual_opened "$work/cwd/tool.log" "$work/root/usr" Help.pdf || fail "unpacked tool did not open the packaged manual"
fi

# English, chosen in the preferences.
mkdir -p "$work/cwd-en"
start_offscreen "$work/root/usr/bin/krv-user-tools" "$work/config-en" "$work/cwd-en/tool.log" en
grep -qF "Translation loaded  \"$work/root/usr/share/krv-user-tools/qml_en.qm\"" "$work/cwd-en/tool.log" \
  || { cat "$work/cwd-en/tool.log"; fail "unpacked tool did not load its English catalogue"; }
if grep -qx './usr/share/krv-user-tools/Help_en.pdf' "$work/tool.contents"; then
  manual_opened "$work/cwd-en/tool.log" "$work/root/usr" Help_en.pdf || fail "English tool did not open Help_en.pdf"
else
  echo "SKIP English manual: this build has no Help_en.pdf"
fi
echo "packages checked: lintian clean, fields, $(wc -l < "$work/tool.contents") + $(wc -l < "$work/sim.contents") entries, unpacked tool starts in German and English, krv finds its report module"
