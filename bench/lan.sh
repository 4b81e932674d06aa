#!/bin/sh
# Runs a command in a private network namespace in which 10.99.0.1 is an
# address of this host besides loopback, for a benchmark that reaches its
# instrument as on the LAN (--lan-host 10.99.0.1). Nothing it sends leaves
# the namespace: its only interface is its own loopback device. Needs root
# (or a user namespace that allows unshare -n) and iproute2.
#
#   bench/lan.sh build/bench_devicelink --rtt-us 1000,5000 --lan-host 10.99.0.1
set -eu
[ $# -ge 1 ] || { echo "usage: $0 command [arguments...]" >&2; exit 2; }
exec unshare --net sh -c '
    ip link set lo up &&
    ip addr add 10.99.0.1/32 dev lo &&
    exec "$@"' lan.sh "$@"
