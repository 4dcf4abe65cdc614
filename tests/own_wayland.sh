#!/usr/bin/env bash
# own_wayland.sh COMMAND...: runs the command as a Wayland client of a weston
# of its own, nested in the X server of DISPLAY (its X11 back end gives it a
# keyboard and a pointer; it draws on the processor), then ends weston. Each
# run has a runtime directory of its own, so runs that start together never
# share a compositor.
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
"$@"
status=$?
if ! kill -0 "$compositor" 2> /dev/null; then
    echo "own_wayland.sh: weston ended before the command did; its log:" >&2
    cat "$runtime/weston.log" >&2
fi
kill "$compositor" 2> /dev/null
wait "$compositor" 2> /dev/null
rm -rf "$runtime"
exit "$status"
