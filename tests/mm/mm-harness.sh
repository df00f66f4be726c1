#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ModemManager holding a phone on a pty, without udev and without touching the machine's
# services: a private system bus, polkit saying yes to ModemManager's actions, and
# ModemManager itself, all in a private mount namespace of their own.
#
#   mm-harness.sh DIR TTY
#
# DIR is an empty folder for the bus socket, the configuration and the logs; TTY the phone's
# pty (a symlink to it is fine). Run as root. It prints, one per line as each is ready:
#   bus unix:path=DIR/system_bus_socket    (give it to clients as DBUS_SYSTEM_BUS_ADDRESS)
#   modem /org/freedesktop/ModemManager1/Modem/N
#   failed REASON                           (then it ends with exit code 1)
# and then runs until its standard input ends or it gets SIGTERM or SIGINT, which end the
# daemons it started. ModemManager's debug log (what it asked the phone) is DIR/mm.log.
# MM_HARNESS_WAIT (seconds, default 45) bounds the wait for the modem.
set -uo pipefail

usage() {
    echo "usage: $0 DIR TTY" >&2
    exit 2
}
[ $# -eq 2 ] || usage
dir=$(readlink -f "$1")
tty=$(readlink -f "$2")
wait_secs=${MM_HARNESS_WAIT:-45}
export PATH=$PATH:/usr/sbin:/sbin

fail() {
    echo "failed $*"
    exit 1
}

# Re-run inside a private mount namespace: the mounts below are seen by nothing else.
if [ "${MM_HARNESS_INSIDE:-}" != 1 ]; then
    [ "$(id -u)" -eq 0 ] || fail "needs root (it mounts and runs ModemManager)"
    for p in unshare setpriv dbus-daemon dbus-send ModemManager mmcli /usr/lib/polkit-1/polkitd; do
        command -v "$p" >/dev/null || fail "$p is not installed"
    done
    [ -d "$dir" ] || fail "$dir is not a folder"
    # polkitd runs as its own user and must reach the bus socket in here.
    chmod go+x "$dir" || fail "cannot open $dir to polkitd"
    [ -c "$tty" ] || fail "$tty is not a terminal"
    MM_HARNESS_INSIDE=1 exec unshare -m --propagation private bash "$0" "$dir" "$tty"
    fail "unshare -m did not run"
fi

pids=()
cleanup() {
    # Nothing may cut the teardown short, or the daemons would outlive us.
    trap '' TERM INT HUP
    # Newest first: ModemManager lets go of the tty before the bus goes.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill -TERM "${pids[i]}" 2>/dev/null
    done
    for _ in $(seq 50); do
        running "${pids[@]}" || break
        sleep 0.1
    done
    kill -KILL "${pids[@]}" 2>/dev/null
    wait "${pids[@]}" 2>/dev/null
}
# True while one of the processes has not ended (an ended child not yet reaped counts as ended).
running() {
    local pid state
    for pid in "$@"; do
        state=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d' ' -f1)
        [ -n "$state" ] && [ "$state" != Z ] && return 0
    done
    return 1
}
trap cleanup EXIT
trap 'exit 0' TERM INT HUP

# Each daemon ends with this script even when it is killed.
start() {
    local log=$1
    shift
    setpriv --pdeathsig TERM -- "$@" >"$log" 2>&1 </dev/null &
    pids+=($!)
}

# 1. The bus: the system bus's own rules, its socket here, no user switch, no pid file, no
# activation (every service is started below), and root may own polkit's name.
socket=$dir/system_bus_socket
sed -e "s|<listen>.*</listen>|<listen>unix:path=$socket</listen>|" \
    -e '/<user>/d' -e '/<pidfile>/d' -e '/<fork\/>/d' -e '/<syslog\/>/d' \
    -e '/<servicehelper>/d' -e '/<standard_system_servicedirs\/>/d' \
    -e 's|<includedir>system.d</includedir>|<includedir>/usr/share/dbus-1/system.d</includedir>|' \
    -e 's|</busconfig>|<policy user="root"><allow own="org.freedesktop.PolicyKit1"/></policy></busconfig>|' \
    /usr/share/dbus-1/system.conf >"$dir/system.conf" || fail "cannot write $dir/system.conf"
start "$dir/dbus.log" dbus-daemon --config-file="$dir/system.conf" --nofork
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$socket
for _ in $(seq 100); do
    [ -S "$socket" ] && break
    sleep 0.05
done
[ -S "$socket" ] || fail "the bus did not start: $(tail -c 500 "$dir/dbus.log")"
echo "bus $DBUS_SYSTEM_BUS_ADDRESS"

# 2. polkit: yes to every ModemManager action.
mkdir -p "$dir/polkit-rules"
cat >"$dir/polkit-rules/10-mm-test.rules" <<'RULES'
polkit.addRule(function(action, subject) {
    if (action.id.indexOf("org.freedesktop.ModemManager1.") == 0)
        return polkit.Result.YES;
});
RULES
mount --bind "$dir/polkit-rules" /etc/polkit-1/rules.d || fail "cannot mount the polkit rules"
start "$dir/polkit.log" /usr/lib/polkit-1/polkitd --no-debug

# 3. ModemManager's rules with one that makes ttyS0 a modem's primary AT port; the no-udev
# backend reads only files named 77-mm-* to 80-mm-*.
rules=/usr/lib/udev/rules.d
mkdir -p "$dir/udev-rules"
cp -a "$rules"/. "$dir/udev-rules/" || fail "cannot copy $rules"
printf '%s\n' 'KERNEL=="ttyS0", ENV{ID_MM_DEVICE_PROCESS}="1"' \
    'KERNEL=="ttyS0", ENV{ID_MM_PORT_TYPE_AT_PRIMARY}="1"' >"$dir/udev-rules/79-mm-test-pty.rules"
mount --bind "$dir/udev-rules" "$rules" || fail "cannot mount the udev rules"

# 4. The pty as ttyS0: the no-udev backend wants /sys/class/tty/NAME, which a pty lacks.
[ -e /dev/ttyS0 ] || fail "/dev/ttyS0 is missing: nothing to mount the pty over"
mount --bind "$tty" /dev/ttyS0 || fail "cannot mount $tty over /dev/ttyS0"

# 5. ModemManager, once polkit is on the bus, and the kernel event that gives it the port.
for _ in $(seq 300); do
    dbus-send --system --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.PolicyKit1 2>/dev/null |
        grep -q 'boolean true' && break
    sleep 0.05
done
dbus-send --system --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.PolicyKit1 2>/dev/null |
    grep -q 'boolean true' || fail "polkitd is not on the bus: $(tail -c 500 "$dir/polkit.log")"
start "$dir/mm.stderr" ModemManager --test-no-udev --no-auto-scan --debug \
    --log-level=DEBUG --log-file="$dir/mm.log" --log-timestamps
for _ in $(seq 200); do
    mmcli -L >/dev/null 2>&1 && break
    sleep 0.05
done
mmcli --report-kernel-event="action=add,subsystem=tty,name=ttyS0,uid=mrsms-phone" \
    >"$dir/kernel-event.log" 2>&1 || fail "the kernel event was refused: $(cat "$dir/kernel-event.log")"

modem=
deadline=$((SECONDS + wait_secs))
while [ $SECONDS -lt "$deadline" ]; do
    modem=$(mmcli -L 2>/dev/null | grep -o '/org/freedesktop/ModemManager1/Modem/[0-9]*' | head -1)
    [ -n "$modem" ] && break
    running "${pids[-1]}" || fail "ModemManager ended: $(tail -c 500 "$dir/mm.stderr")"
    sleep 0.2
done
[ -n "$modem" ] || fail "no modem within ${wait_secs} s (see $dir/mm.log)"
echo "modem $modem"

# Until the caller goes (its end closes our stdin) or says stop.
while read -r -t 1 _ || [ $? -gt 128 ]; do :; done
