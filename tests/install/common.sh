# Helpers shared by the install and package checks.

fail() { echo "FAIL: $*" >&2; exit 1; }

expect_file() { [ -f "$1" ] || fail "missing $1"; }

# Width and height of a PNG from its IHDR chunk.
png_size() {
  local w h
  w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  echo "${w}x${h}"
}

# A settings store of its own whose instrument address is loopback: the tool
# queries the instrument at start, and nothing may reach the default address.
# A second argument chooses the language.
isolated_config() {
  mkdir -p "$1/vask"
  printf '[General]\nip_addr=127.0.0.1\n' > "$1/vask/KRV_User_Tools.conf"
  if [ -n "${2:-}" ]; then printf 'Language=%s\n' "$2" >> "$1/vask/KRV_User_Tools.conf"; fi
}

# Waits (bounded) until file $1 has a line matching $2 or process $3 is gone.
wait_for_line() {
  local i
  for i in $(seq 300); do
    grep -q -- "$2" "$1" 2>/dev/null && return 0
    kill -0 "$3" 2>/dev/null || { grep -q -- "$2" "$1" 2>/dev/null; return; }
    sleep 0.1
  done
  return 1
}

# Starts the tool at $1 offscreen with the isolated store under $2 (language
# $4 if given), waits for its start-up lines in $3, then stops it. Fails when
# it does not come up or dies on its own.
start_offscreen() {
  local tool=$1 cfg=$2 log=$3 lang=${4:-} pid rc
  isolated_config "$cfg" "$lang"
  ( cd "$(dirname "$log")" && XDG_CONFIG_HOME=$cfg QT_QPA_PLATFORM=offscreen exec "$tool" ) > "$log" 2>&1 &
  pid=$!
  wait_for_line "$log" "Tftp client new on port" "$pid" || { cat "$log"; fail "$tool did not come up"; }
  kill -0 "$pid" 2>/dev/null || { cat "$log"; fail "$tool ended by itself"; }
  kill -TERM "$pid"
  rc=0; wait "$pid" || rc=$?
  [ "$rc" -eq 143 ] || { cat "$log"; fail "$tool ended with $rc instead of being stopped"; }
}

# Whether the tool's log ($1) shows it opened the manual $3 (default
# Help.pdf) found under $2 (the help viewer logs the location it opens).
manual_opened() {
  local name=${3:-Help.pdf}
  grep -qE "QUrl\\(\"file://$2/.*/${name//./\\.}\"\\)" "$1"
}

# The command krv at $1 starts without Qt Gui and finds its report module
# where the install put it: asked for a PDF into a missing folder it gets as
# far as checking the file (the module and its Gui application are loaded
# by then) and refuses it before contacting anything. $2 is a scratch folder.
check_krv_report_module() {
  local krv=$1 work=$2 rc=0
  if ldd "$krv" | grep -q 'libQt6Gui'; then fail "$krv links Qt Gui"; fi
  isolated_config "$work/krv-config"
  XDG_CONFIG_HOME=$work/krv-config "$krv" --host 127.0.0.1 series get --pdf "$work/no/such/folder/r.pdf" \
    > "$work/krv.out" 2> "$work/krv.err" || rc=$?
  [ "$rc" -eq 2 ] || { cat "$work/krv.err"; fail "krv --pdf into a missing folder ended with $rc, not 2"; }
  grep -q 'konnte nicht geschrieben werden' "$work/krv.err" \
    || { cat "$work/krv.err"; fail "$krv did not load its report module"; }
}
