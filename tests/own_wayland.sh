#!/usr/bin/env bash
# own_wayland.sh COMMAND...: runs the command as a Wayland client of a weston
# of its own, nested in the X server of DISPLAY (its X11 back end gives it a
# keyboard and a pointer; it draws on the processor), then ends weston. Each
# run has a runtime directory of its own, so runs that start together never
# share a compositor.
#
# Qt 6.4's Wayland client (Debian 12) has a race between its event thread and
# a window being hidden or destroyed (fixed in Qt 6.5): now and then the
# client aborts in libwayland with "wl_proxy_unref: Assertion `proxy->refcount
# > 0' failed". A run that ends that way on Qt 6.4 is said and run again, up
# to twice; any other failure, or that one on a later Qt, fails at once.
set -u
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
socket=wayland-0
weston --backend=x11-backend.so --use-pixman --socket="$socket" --width=1024 --height=768 --idle-time=0 \
    --no-config > "$runtime/weston.log" 2>&1 &
compositor=$!
for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    kill -0 "$compositor" 2> /dev/null || break
    sleep 0.1
done
if [ ! -S "$runtime/$socket" ]; then
    echo "own_wayland.sh: weston did not start" >&2
    cat "$runtime/weston.log" >&2
    kill "$compositor" 2> /dev/null
    rm -rf "$runtime"
    exit 1
fi
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
qt_race='wl_proxy_unref: Assertion `proxy->refcount > 0'"'"' failed'
for attempt in 1 2 3; do
    # Its output is kept to be looked at, and shown as it comes (a run that
    # outlasts its time-out shows how far it got).
    "$@" > "$runtime/run.log" 2>&1 &
    command=$!
    tail -n +1 -f --pid="$command" "$runtime/run.log" &
    follower=$!
    wait "$command"
    status=$?
    wait "$follower"
    [ "$status" -ne 0 ] && grep -qF "$qt_race" "$runtime/run.log" && grep -q 'Qt 6\.4\.' "$runtime/run.log" \
        && [ "$attempt" -lt 3 ] || break
    echo "own_wayland.sh: Qt 6.4's Wayland client aborted in its known race (fixed in Qt 6.5); running again" >&2
done
if ! kill -0 "$compositor" 2> /dev/null; then
    echo "own_wayland.sh: weston ended before the command did; its log:" >&2
    cat "$runtime/weston.log" >&2
fi
kill "$compositor" 2> /dev/null
wait "$compositor" 2> /dev/null
rm -rf "$runtime"
exit "$status"
