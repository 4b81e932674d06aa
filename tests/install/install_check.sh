#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop needs of
# it: the tool with its catalogues in the data folder, the simulator, the
# manual, the manual pages, the menu entry and the icon; then starts the
# installed tool in a virtual X server and reads its window title.
# Usage: install_check.sh BUILD_DIR PREFIX
set -euo pipefail
build=$1
prefix=$2
. "$(dirname "$0")/common.sh"

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" > /dev/null

tool=$prefix/bin/krv-user-tools
expect_file "$tool"
for lang in de en fr it; do
  expect_file "$prefix/share/krv-user-tools/qml_$lang.qm"
done
[ ! -e "$prefix/bin/src" ] || fail "the installed tree has a folder under bin"
expect_file "$prefix/bin/krv-sim"
modules=$(find "$prefix" -name krv-report.so)
[ "$(echo "$modules" | grep -c .)" = 1 ] || fail "krv-report.so installed $(echo "$modules" | grep -c .) times: $modules"
[[ "$modules" == "$prefix"/lib/*krv-user-tools/krv-report.so ]] || fail "report module outside the private library folder: $modules"
for page in krv-user-tools krv-sim; do
  expect_file "$prefix/share/man/man1/$page.1.gz"
  gzip -t "$prefix/share/man/man1/$page.1.gz" || fail "$page.1.gz is no gzip file"
done
desktop=$prefix/share/applications/krv-user-tools.desktop
expect_file "$desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
grep -qx 'Exec=krv-user-tools' "$desktop" || fail "menu entry does not start the tool"
grep -qx 'Icon=krv-user-tools' "$desktop" || fail "menu entry names another icon"
grep -q '^Comment\[de\]=' "$desktop" || fail "menu entry has no German comment"
expect_file "$prefix/share/icons/hicolor/scalable/apps/krv-user-tools.svg"
for size in 48 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/krv-user-tools.png
  expect_file "$png"
  [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png")"
done

has_manual=0
if [ -f "$build/Help.pdf" ]; then
  has_manual=1
  manual=$(find "$prefix" -name Help.pdf | head -1)
  [ -n "$manual" ] || fail "Help.pdf is built but not installed"
  cmp -s "$manual" "$build/Help.pdf" || fail "installed $manual differs from the built manual"
else
  echo "SKIP manual: this build has no Help.pdf, so its installation is not checked"
fi

work=$(mktemp -d /tmp/krv-install-check.XXXXXX)
trap 'rm -rf "$work"' EXIT
check_krv_report_module "$prefix/bin/krv" "$work"
isolated_config "$work/config"
mkdir -p "$work/cwd"
# Started from an empty folder, as a menu would, with the store isolated.
cat > "$work/show.sh" <<'SH'
set -u
cd "$1/cwd"
# On the X server, whatever platform the caller's environment names.
XDG_CONFIG_HOME=$1/config QT_QPA_PLATFORM=xcb "$2" > "$1/tool.log" 2>&1 &
pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --name 'KRV_User_Tools' | head -1)
[ -n "$wid" ] && xdotool getwindowname "$wid" > "$1/title"
kill -TERM "$pid" 2>/dev/null
wait "$pid"
echo "$?" > "$1/rc"
SH
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/show.sh" "$work" "$tool"

cat "$work/tool.log"
[ -f "$work/title" ] || fail "no window of the installed tool appeared"
title=$(cat "$work/title")
[ "$title" = "KRV_User_Tools - 2.2.25 de" ] || fail "window title is '$title'"
[ "$(cat "$work/rc")" = 143 ] || fail "installed tool ended with $(cat "$work/rc") before it was stopped"
grep -qF "Translation loaded  \"$prefix/share/krv-user-tools/qml_de.qm\"" "$work/tool.log" \
  || fail "installed tool did not load its catalogue"
if [ "$has_manual" = 1 ]; then
  manual_opened "$work/tool.log" "$prefix" || fail "installed tool did not open the manual installed under $prefix"
fi
echo "installed tree at $prefix: tool, krv without Qt Gui and its report module, catalogues, simulator, manual pages, menu entry, icons; title '$title'"
