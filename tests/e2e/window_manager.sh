#!/usr/bin/env bash
# The real program under a window manager whose focus follows the pointer
# (evilwm), driven with real keys and clicks and read back through the
# accessibility bus as a screen reader reads it: the focus and the
# activation after message boxes and secondary windows, and a disabled main
# window that must not react to clicks.
# Usage: window_manager.sh PROGRAM   (on an X server of its own and under dbus-run-session)
set -uo pipefail
program=$1
here=$(dirname "$0")
failures=0
pid=

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() {  # check WHAT EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then echo "ok: $1"; else fail "$1: \"$3\", expected \"$2\""; fi
}
accessible() { /usr/bin/python3 "$here/accessible.py" "$1" fattorita "${@:2}"; }
number() { accessible text text 0; }
window() { timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1; }
gone() {
    for _ in $(seq 50); do
        [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
        sleep 0.1
    done
    return 1
}
click_on() {  # click_on ROLE NAME
    local at
    at=$(accessible centre "$1" "$2") || { fail "no $1 \"$2\" to click"; return 1; }
    # shellcheck disable=SC2086
    xdotool mousemove --sync $at click 1
}
# The pointer leaves every window of the program: with focus following the
# pointer, nothing but the program itself can give its windows the focus.
pointer_away() { xdotool mousemove --sync 2 2; }

start() {
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
    pid=$!
    [ -n "$(window "Fattorità")" ] || { fail "the main window did not appear"; return 1; }
    sleep 0.3
}
stop() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

evilwm -fn fixed &
wm=$!
sleep 0.5

echo "== after a number error the number box is focused with its text selected (keys)"
if start; then
    pointer_away
    xdotool type 12a4
    xdotool key Tab
    xdotool type 7
    xdotool key Return
    [ -n "$(window Error)" ] || fail "no Error box"
    xdotool key Return
    gone Error || fail "the Error box stayed"
    sleep 0.3
    xdotool type 5
    sleep 0.3
    check "typed after the Error box" 5 "$(number)"
    stop
fi

echo "== the same with the mouse: Esegui, then OK"
if start; then
    xdotool type 12a4
    click_on "push button" Esegui
    [ -n "$(window Error)" ] || fail "no Error box"
    click_on "push button" OK
    gone Error || fail "the Error box stayed"
    sleep 0.3
    xdotool type 5
    sleep 0.3
    check "typed after closing the Error box by mouse" 5 "$(number)"
    stop
fi

echo "== a click on the main window while About is open moves nothing"
if start; then
    xdotool type 1001
    xdotool key Tab
    xdotool type 7
    xdotool key alt+question
    sleep 0.3
    xdotool key a
    [ -n "$(window About)" ] || fail "About did not open"
    click_on "push button" Refresh
    sleep 0.3
    click_on "push button" OK
    gone About || fail "About stayed"
    sleep 0.3
    xdotool key Return
    sleep 0.3
    check "number kept" 1001 "$(number)"
    # The result's label reads "E' Divisibile? SI, ..." (its caption, the verdict, the sentence).
    check "Enter answered the question" SI "$(accessible names label | sed -n "s/^E' Divisibile? \(SI\|NO\|X\),.*/\1/p")"
    stop
fi

echo "== the main window is active again after a secondary window closes"
if start; then
    pointer_away
    xdotool key alt+question
    sleep 0.3
    xdotool key t
    [ -n "$(window "Testo del Problema")" ] || fail "the problem text did not open"
    xdotool key o
    gone "Testo del Problema" || fail "the problem text stayed"
    sleep 0.3
    xdotool type 42
    sleep 0.3
    check "typed after the problem text" 42 "$(number)"
    stop
fi

echo "== ... and after the Confirmation box answered No"
if start; then
    pointer_away
    xdotool type 3
    xdotool key alt+u
    [ -n "$(window Confirm)" ] || fail "no Confirmation box"
    xdotool key alt+n
    gone Confirm || fail "the Confirmation box stayed"
    sleep 0.3
    xdotool type 4
    sleep 0.3
    check "typed after No" 34 "$(number)"
    stop
fi

kill "$wm" 2>/dev/null
[ "$failures" -eq 0 ] && echo "all window-manager checks passed"
exit $((failures > 0))
