#!/usr/bin/env bash
# The real program read through the accessibility bus, as a screen reader
# (Orca) reads it: the names of the inputs, the listing and the result, the
# announcement of the verdict after a run, the Error box, and the About and
# problem-text windows.
# Usage: screen_reader.sh PROGRAM   (on an X server of its own and under dbus-run-session)
set -uo pipefail
program=$1
here=$(dirname "$0")
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() {  # check WHAT EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then echo "ok: $1"; else fail "$1: \"$3\", expected \"$2\""; fi
}
accessible() { /usr/bin/python3 "$here/accessible.py" "$1" fattorita "${@:2}"; }
names() { accessible names "$1" | paste -sd '|' -; }
window() { timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1; }

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
pid=$!
main=$(window "Fattorità")
[ -n "$main" ] || { echo "FAIL: the main window did not appear"; exit 1; }
xdotool windowfocus --sync "$main"

echo "== what a screen reader reads of the main window"
tree=$(accessible tree)
check "number box" 1 "$(grep -c "^\[text\] name='Inserire un numero:' description='il numero da controllare'" <<< "$tree")"
check "divisor box" 1 "$(grep -c "^\[combo box\] name='Divisibie per:' description='il divisore'" <<< "$tree")"
check "listing" 1 "$(grep -c "^\[text\] name='Congruenze:' .*read only" <<< "$tree")"
check "result frame" 1 "$(grep -c "^\[panel\] name=\"E' Divisibile? X\" description='Dato non ancora valutato'" <<< "$tree")"
check "result label" 1 "$(grep -c "^\[label\] name=\"E' Divisibile? X, Dato non ancora valutato\" description='Dato non ancora valutato'" <<< "$tree")"

echo "== the verdict is announced after 1001 / 7 / Enter, and the focus stays"
log=$(mktemp)
accessible events 6 > "$log" &
listener=$!
for _ in $(seq 50); do grep -q READY "$log" 2>/dev/null && break; sleep 0.1; done
xdotool type 1001
xdotool key Tab
xdotool type 7
xdotool key Return
wait "$listener"
check "label named with the verdict and its sentence" 1 "$(grep -c "^label: accessible-name = E' Divisibile? SI, 1001 è divisibile per 7$" "$log")"
check "label described by the sentence" 1 "$(grep -c "^label: accessible-description = 1001 è divisibile per 7$" "$log")"
check "frame named with the verdict" 1 "$(grep -c "^panel: accessible-name = E' Divisibile? SI$" "$log")"
check "frame described by the sentence" 1 "$(grep -c "^panel: accessible-description = 1001 è divisibile per 7$" "$log")"
check "the focus stayed in the divisor box" 1 "$(accessible tree | grep -c "^\[combo box\] name='Divisibie per:' .*focused")"
rm -f "$log"

echo "== an input error is read from the Error box"
xdotool type x
xdotool key Return
if [ -n "$(window Error)" ]; then
    tree=$(accessible tree)
    check "Error box" 1 "$(grep -c "^\[\(alert\|dialog\)\] name='Error'" <<< "$tree")"
    check "its message" 1 "$(grep -c "name='Inserire un numero primo positivo!'" <<< "$tree")"
    check "its button" 1 "$(grep -c "^\[push button\] name='OK'" <<< "$tree")"
    xdotool key Return
else
    fail "no Error box"
fi

echo "== the About and problem-text windows read as dialogs, their texts in order"
xdotool key alt+question
sleep 0.3
xdotool key a
if [ -n "$(window About)" ]; then
    tree=$(accessible tree)
    check "About is a dialog" 1 "$(grep -c "^\[dialog\] name='About'" <<< "$tree")"
    check "About's texts" "Fattorità|Versione 1.0|Anno   1996/97|Scritto dagli autori di Fattorità" \
        "$(sed -n "/^\[dialog\] name='About'/,\$p" <<< "$tree" | sed -n "s/^\[label\] name='\([^']*\)'.*/\1/p" | paste -sd '|' -)"
    check "About's button" 1 "$(sed -n "/^\[dialog\] name='About'/,\$p" <<< "$tree" | grep -c "^\[push button\] name='OK'")"
    xdotool key Return
else
    fail "About did not open"
fi
sleep 0.3
xdotool key alt+question
sleep 0.3
xdotool key t
if [ -n "$(window "Testo del Problema")" ]; then
    dialog=$(accessible tree | sed -n "/^\[dialog\] name='Testo del Problema'/,\$p")
    check "the problem text is a dialog" 1 "$(grep -c "^\[dialog\]" <<< "$dialog")"
    check "its five texts in order" "Si costruisca|- verificare|- determinare|- se n=bn|Nota:" \
        "$(sed -n "s/^\[label\] name='\(Si costruisca\|- verificare\|- determinare\|- se n=bn\|Nota:\).*/\1/p" <<< "$dialog" | paste -sd '|' -)"
    check "its button" 1 "$(grep -c "^\[push button\] name='OK'" <<< "$dialog")"
    xdotool key o
else
    fail "the problem text did not open"
fi

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[ "$failures" -eq 0 ] && echo "all screen-reader checks passed"
exit $((failures > 0))
