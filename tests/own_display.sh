#!/usr/bin/env bash
# own_display.sh COMMAND...: runs the command on an X server of its own, then
# ends the server. Xvfb itself takes the first display no other server holds
# (-displayfd), so tests that start at the same moment never share one or
# lose theirs, as they can when each picks a number first and starts after.
# SCREEN sets the screen (1024x768x24).
set -u
ready=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${SCREEN:-1024x768x24}" -nolisten tcp 3> "$ready" 2> "$ready.log" &
server=$!
for _ in $(seq 100); do
    [ -s "$ready" ] && break
    kill -0 "$server" 2> /dev/null || break
    sleep 0.1
done
if [ ! -s "$ready" ]; then
    echo "own_display.sh: Xvfb did not start" >&2
    cat "$ready.log" >&2
    kill "$server" 2> /dev/null
    rm -f "$ready" "$ready.log"
    exit 1
fi
export DISPLAY=":$(head -n 1 "$ready")"
"$@"
status=$?
kill "$server" 2> /dev/null
wait "$server" 2> /dev/null
rm -f "$ready" "$ready.log"
exit "$status"
