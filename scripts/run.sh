#!/usr/bin/env bash
# Installs what is missing, builds, starts the instrument simulator on
# loopback with sample data and starts the tool pointed at it. The tool's
# preferences live in a temporary folder, never in the user's own store.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${KRV_BUILD_DIR:-build}

work=$(mktemp -d /tmp/krv-run.XXXXXX)
mkdir -p "$work/config/vask" "$work/series"
cat > "$work/config/vask/KRV_User_Tools.conf" <<CONF
[General]
ip_addr=127.0.0.1
csv_path=$work/series
CONF

sim_pid=
cleanup() { [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -x "$BUILD_DIR/krv-sim" ]; then
  # The tool speaks to fixed ports (7 device link, 69 TFTP); binding them needs root.
  # In remote mode the simulator pushes a series to the tool every 20 s.
  "$BUILD_DIR/krv-sim" --address 127.0.0.1 --device-port 7 --sample-series 12 --push-interval 20000 \
    --ready-file "$work/sim.ready" &
  sim_pid=$!
  # The tool asks the instrument at once; give the simulator up to 5 s to listen.
  for _ in $(seq 50); do [ -e "$work/sim.ready" ] && break; sleep 0.1; done
fi

export XDG_CONFIG_HOME="$work/config"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec_cmd=(xvfb-run -a "$BUILD_DIR/krv-user-tools")
else
  exec_cmd=("$BUILD_DIR/krv-user-tools")
fi
"${exec_cmd[@]}"
