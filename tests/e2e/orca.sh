#!/usr/bin/env bash
# Orca, the screen reader, beside the real program, which is driven from the
# keyboard as a blind user drives it. What Orca speaks goes through
# speech-dispatcher to a module that writes each utterance as a line of a
# file instead of to a sound card; each step waits for what it must hear.
# Usage: orca.sh PROGRAM   (on an X server of its own and under dbus-run-session, LC_ALL=C.UTF-8)
set -uo pipefail
program=$1
work=$(mktemp -d)
spoken=$work/spoken
failures=0
pids=()
: > "$spoken"
cleanup() {
    local pid alive
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null; done
    # Orca may take a while to end, or not end at all: five seconds, then
    # for good. (A bare wait could outlast the test's time-out.)
    for _ in $(seq 50); do
        alive=no
        for pid in "${pids[@]}"; do kill -0 "$pid" 2> /dev/null && alive=yes; done
        [ "$alive" = no ] && break
        sleep 0.1
    done
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2> /dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
said() { tail -n "+$((mark + 1))" "$spoken" 2>/dev/null; }
# heard PATTERN: an utterance of this step matches, now.
heard() { said | grep -Eq -- "$1"; }
# step NAME: what is spoken from here on belongs to this step.
step() {
    name=$1
    mark=$(wc -l < "$spoken" 2>/dev/null || echo 0)
    log_mark=$(wc -l < "$work/orca.log" 2>/dev/null || echo 0)
    echo "== $name"
}
# hear PATTERN [SECONDS]: an utterance of this step matches the extended
# regular expression, within ten seconds (or SECONDS); a failure shows all
# that was spoken.
hear() {
    for _ in $(seq $((${2:-10} * 10))); do
        if heard "$1"; then
            echo "ok: heard /$1/"
            return 0
        fi
        sleep 0.1
    done
    fail "$name: nothing matched /$1/; Orca said:"
    said | sed 's/^/    | /'
    return 1
}
# hear_in_log PATTERN: Orca's debug log of this step has a line that matches.
hear_in_log() {
    for _ in $(seq 100); do
        if tail -n "+$((log_mark + 1))" "$work/orca.log" 2>/dev/null | grep -Eq -- "$1"; then
            echo "ok: Orca's log has /$1/"
            return 0
        fi
        sleep 0.1
    done
    fail "$name: nothing in Orca's log matched /$1/"
}
# heard_once PATTERN: a second later, exactly one utterance of this step
# matches.
heard_once() {
    sleep 1
    local count
    count=$(said | grep -Ec -- "$1")
    [ "$count" -eq 1 ] && echo "ok: heard /$1/ once" && return 0
    fail "$name: /$1/ heard $count times; Orca said:"
    said | sed 's/^/    | /'
}
# never PATTERN: no utterance of this step matches.
never() {
    heard "$1" || { echo "ok: never heard /$1/"; return 0; }
    fail "$name: heard /$1/; Orca said:"
    said | sed 's/^/    | /'
}
window() { timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1; }

# speech-dispatcher with the writing module, on a socket of its own.
mkdir -p "$work/conf/modules" "$work/orca"
cat > "$work/conf/speechd.conf" <<EOF
CommunicationMethod "unix_socket"
SocketPath "$work/speechd.sock"
Timeout 0
LogDir "$work"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
EOF
# The module hands each text to the shell quoted; UTF-8 for every language
# the screen reader may ask for.
cat > "$work/conf/modules/file.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> '$spoken'"
GenericLanguage "c" "c" "utf-8"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "it" "it" "utf-8"
AddVoice "en" "MALE1" "file"
DefaultVoice "file"
EOF
export SPEECHD_ADDRESS=unix_socket:$work/speechd.sock
# Its own pid file too: one that runs already elsewhere is no reason to end.
speech-dispatcher -s -C "$work/conf" -P "$work/speechd.pid" > "$work/speechd.out" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -S "$work/speechd.sock" ] && break; sleep 0.1; done
[ -S "$work/speechd.sock" ] || { echo "FAIL: speech-dispatcher did not start"; cat "$work/speechd.out"; exit 1; }

# Orca 48 (Debian 13) handles each key after the program has had it, so the
# key that opens a box cuts what Orca says of the box short (a fault of that
# pairing still open): there the boxes are asserted by their buttons only.
cutting_orca=no
[ "$(orca --version 2> /dev/null | grep -o '[0-9]\+' | head -n 1)" -ge 48 ] && cutting_orca=yes

step "Orca starts"
orca --replace -u "$work/orca" --debug-file "$work/orca.log" > "$work/orca.out" 2>&1 &
pids+=($!)
# A screen reader in Python takes its time to start on a busy machine.
hear "^Screen reader on" 60 || { tail -n 20 "$work/orca.out"; exit 1; }

step "start-up: the window and its number box"
# While Orca listens to keys, Qt's bridge holds a copy of each key event until
# Orca answers, and drops without freeing the copies whose widget has closed
# meanwhile (a message box closed by that key): Qt's leak, not ours. Built
# with the sanitizers, this run leaves leaks to the runs without Orca and
# still stops at any other error.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
app=$!
pids+=("$app")
main=$(window "Fattorità")
[ -n "$main" ] || { echo "FAIL: the main window did not appear"; exit 1; }
hear "^Fattorità frame"
hear "^Inserire un numero: text"

step "typing 1001: each digit"
# Newer Orca hands a typed key to speech-dispatcher as a character, which the
# writing module does not write: the key echo is read from Orca's own log.
xdotool type --delay 150 1001
hear_in_log "SPEECH OUTPUT: '0 ?'"
hear_in_log "SPEECH OUTPUT: '1 ?'"

# Orca 43 reads the value as an utterance of its own, Orca 48 at the end of
# the box's.
step "Tab: the divisor box by its label, its value once"
xdotool key Tab
hear "^Divisibie per: editable combo box"
heard_once "(^|,? )2\.?$"
never "selected"

step "where am I (keypad Enter): the divisor's field by the box's label"
xdotool key KP_Enter
hear "Divisibie per:"

step "Tab, Shift+Tab: away from the divisor and back, nothing unselected"
xdotool key Tab
hear "^Esegui (push )?button"
xdotool key shift+Tab
hear "^Divisibie per: editable combo box"
heard_once "(^|,? )2\.?$"
never "selected"

step "7, Enter: the verdict and its sentence, once"
xdotool type 7
xdotool key Return
# A notification (Qt 6.4) is read as its name and description, an
# announcement (Qt 6.8) as one text.
hear "^(notification )?SI(\.?$|, )"
hear "(^|, )1001 è divisibile per 7\.?$"
heard_once "1001 è divisibile per 7"

step "flat review (keypad 9, line by line): the result with its title"
for _ in $(seq 12); do
    xdotool key KP_Prior
    sleep 0.5
    heard "^E' Divisibile\? SI" && break
done
hear "^E' Divisibile\? SI, 1001 è divisibile per 7\.?$"

step "Shift+Tab: back to the number, read whole"
xdotool key shift+Tab
hear "^Inserire un numero: text"
hear "^1001( selected)?\.?$"
heard_once "^1001( selected)?\.?$"
never "^100( selected)?\.?$"

step "Shift+Tab: the listing and its first line"
xdotool key shift+Tab
hear "^Congruenze: read only text"
hear "^10\^0 = 1 \(mod 7\)\.?$"

step "Down: the listing's next line"
xdotool key Down
hear "^10\^1 = 3 \(mod 7\)\.?$"

step "Down: and the next"
xdotool key Down
hear "^10\^2 = 2 \(mod 7\)\.?$"

step "Tab, Tab, an x typed, Enter: the Error box and its message"
xdotool key Tab
sleep 0.5
xdotool key Tab
sleep 0.5
xdotool key End
xdotool type x
# At a user's pace: the x is handled before the box appears.
sleep 1
xdotool key Return
if [ "$cutting_orca" = yes ]; then
    hear "^OK (push )?button"
else
    hear "Error"
    hear "Inserire un numero primo positivo!"
fi

step "Enter: the box closes, back to the divisor"
xdotool key Return
hear "^Divisibie per: editable combo box"

# Orca 48 says nothing of a box opened from a menu by a key (the cutting
# above), so there the About box is left to the unit tests.
if [ "$cutting_orca" = no ]; then
    step "Shift+Tab, Menu, Down: the pop-up menu's first command"
    # Qt holds each key until Orca has seen it, so a key pressed as the menu
    # opens may still go to the box: Down again, at a listener's pace, until
    # the menu speaks.
    xdotool key shift+Tab
    hear "^Inserire un numero: text"
    xdotool key Menu
    for _ in $(seq 5); do
        sleep 1
        xdotool key Down
        for _ in $(seq 20); do heard "^Esegui\.?$" && break 2; sleep 0.1; done
    done
    hear "^Esegui\.?$"

    step "a: the About box read whole"
    xdotool key a
    hear "^About dialog Fattorità, Versione 1\.0, Anno 1996/97, Scritto dagli autori di Fattorità\.?$"

    step "Enter: the About box closes, back to the number"
    xdotool key Return
    hear "^Inserire un numero: text"
else
    echo "(the About box: not asked of this Orca)"
fi

step "Alt+U: the Confirm box and its question"
xdotool key alt+u
if [ "$cutting_orca" = yes ]; then
    hear "^Yes (push )?button"
else
    hear "Vuoi veramente uscire\?"
fi

step "Yes: the program ends"
xdotool key y
status=
for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || { wait "$app"; status=$?; break; }
    sleep 0.1
done
[ "$status" = 0 ] && echo "ok: ended with 0" || fail "the program did not end with 0 (${status:-still running})"

[ "$failures" -eq 0 ] && echo "all Orca checks passed"
exit $((failures > 0))
