#!/usr/bin/env bash
# The real program on a real X server (Xvfb, no window manager), driven from
# outside as a user and the desktop would drive it. Checks how it starts and
# every way it ends, with the exit code.
# Usage: end_to_end.sh PROGRAM XWINDOW   (run on an X server of its own)
set -uo pipefail
program=$1
xwindow=$2
failures=0
pid=

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

start() {
    "$program" &
    pid=$!
    main=$("$xwindow" wait "Fattorità") || { fail "the main window did not appear"; return 1; }
    xdotool windowfocus --sync "$main"
}

# Waits for the program to end and checks its exit code.
expect_exit() {
    local expected=$1 what=$2
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "$what: the program is still running"
        kill "$pid"
        wait "$pid" 2>/dev/null
        return
    fi
    wait "$pid"
    local code=$?
    [ "$code" -eq "$expected" ] || { fail "$what: exit code $code, expected $expected"; return; }
    echo "ok: $what (exit code $code)"
}

# Gives the exit command with its access key and answers the Confirmation box
# with the key given.
answer_exit() {
    xdotool key --clearmodifiers alt+u
    local box
    box=$("$xwindow" wait "Confirm") || { fail "the exit command showed no Confirmation box"; return 1; }
    xdotool windowfocus --sync "$box"
    xdotool key "$1"
}

still_running() {
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || fail "$1: the program ended"
}

echo "== start-up shows only the main window; closing it ends the program without a question"
if start; then
    count=$("$xwindow" count)
    [ "$count" -eq 1 ] || fail "start-up: $count windows visible, expected 1"
    "$xwindow" close "Fattorità"
    "$xwindow" wait "Confirm" 1 >/dev/null 2>&1 && fail "closing the main window asked a question"
    expect_exit 0 "main window closed"
fi

for key in Return alt+y; do
    echo "== the exit command asks, and Yes ($key) ends the program at once"
    if start; then
        answer_exit "$key"
        expect_exit 0 "exit command confirmed with $key"
    fi
done

echo "== answering Esc leaves the program running"
if start; then
    if answer_exit Escape; then
        "$xwindow" gone "Confirm" || fail "Esc did not close the Confirmation box"
        still_running "exit command answered with Esc"
    fi
    "$xwindow" close "Fattorità"
    expect_exit 0 "main window closed after Esc"
fi

echo "== log-off or shut-down (SIGTERM) ends the program with exit code 0"
if start; then
    kill -TERM "$pid"
    expect_exit 0 "ended by the desktop"
fi

# The box belongs to the main window, which the session's end takes away
# while the box's own loop runs.
for box in Error Confirm; do
    echo "== SIGTERM while the \"$box\" box is open ends the program with exit code 0"
    if start; then
        if [ "$box" = Error ]; then
            xdotool key Return  # no number: the Error box
        else
            xdotool key --clearmodifiers alt+u
        fi
        if "$xwindow" wait "$box" > /dev/null; then
            kill -TERM "$pid"
            expect_exit 0 "ended by the desktop with the \"$box\" box open"
        else
            fail "the \"$box\" box did not open"
            kill "$pid"; wait "$pid" 2>/dev/null
        fi
    fi
done

for secondary in "About" "Testo del Problema"; do
    echo "== closing the main window while \"$secondary\" is open ends the program"
    if start; then
        if [ "$secondary" = "About" ]; then
            xdotool key Menu
            "$xwindow" menu && xdotool key a
        else
            xdotool key --clearmodifiers alt+question
            "$xwindow" menu && xdotool key t
        fi
        if "$xwindow" wait "$secondary" >/dev/null; then
            "$xwindow" close "Fattorità"
            expect_exit 0 "main window closed while \"$secondary\" is open"
        else
            fail "\"$secondary\" did not open"
            kill "$pid"; wait "$pid" 2>/dev/null
        fi
    fi
done

[ "$failures" -eq 0 ] && echo "all end-to-end checks passed"
exit $((failures > 0))
