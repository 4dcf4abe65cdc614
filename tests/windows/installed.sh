#!/usr/bin/env bash
# The Windows installer under Wine, as a user meets it: a silent install into
# Program Files with its Start-menu entry and its record in "App installate",
# the installed checker, the installed window program driven with real keys
# and clicks (1001, divisor 7, Enter: SI and the four congruence lines, read
# back through the clipboard, which Wine shares with X11), its two ways of
# ending with exit code 0 (Uscita -> Yes, and the end of the session), then
# a silent uninstall that leaves nothing behind.
# Usage: installed.sh SETUP.exe BUILD   (on an X server, with WINEPREFIX set)
set -uo pipefail
setup=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() {  # check WHAT EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then echo "ok: $1"; else fail "$1: \"$3\", expected \"$2\""; fi
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

folder="$WINEPREFIX/drive_c/Program Files/Fattorita"
windows_folder='C:\Program Files\Fattorita'
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Fattorità.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Fattorita'
# A value of the record, read from the key exported as Windows writes it (UTF-16).
registry() {
    rm -f "$scratch/key.reg"
    wine reg export "$key" "$(winepath -w "$scratch/key.reg")" /reg:64 /y > /dev/null 2>&1 || return 0
    iconv -f UTF-16 -t UTF-8 "$scratch/key.reg" | tr -d '\r' | sed -n "s/^\"$1\"=\"\(.*\)\"\$/\1/p" | sed 's/\\\\/\\/g; s/\\"/"/g'
}

echo "== silent install"
wine "$setup" /S
check "installer exit status" 0 $?
for file in fattorita.exe fattorita-cli.exe uninstall.exe LICENZA.txt LEGGIMI.txt LICENZE-TERZE-PARTI.txt; do
    [ -f "$folder/$file" ] || fail "not installed: $windows_folder\\$file"
done
[ -f "$shortcut" ] && echo "ok: Start-menu entry" || fail "no Start-menu entry"
check "registered name" "Fattorità" "$(registry DisplayName)"
check "registered version" "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" "$(registry DisplayVersion)"
check "registered publisher" "Gli sviluppatori di Fattorità" "$(registry Publisher)"
check "registered uninstaller" "\"$windows_folder\\uninstall.exe\"" "$(registry UninstallString)"

echo "== the installed checker"
out=$(wine "$windows_folder\\fattorita-cli.exe" 1001 7)
check "fattorita-cli 1001 7: exit status" 0 $?
check "fattorita-cli 1001 7" $'10^0 = 1 (mod 7)\n10^1 = 3 (mod 7)\n10^2 = 2 (mod 7)\n10^3 = 6 (mod 7)\nSI\n1001 è divisibile per 7' "$out"

# In a console (Wine makes one of a terminal) the sentence reads right: the
# checker writes it there as UTF-16, not as UTF-8 bytes in the console's
# code page, which would show "Ã¨".
out=$(script -qc "wine '$windows_folder\\fattorita-cli.exe' 1001 7" /dev/null | tr -d '\r')
[[ "$out" == *"1001 è divisibile per 7"* ]] && echo "ok: the sentence in a console" \
    || fail "the sentence in a console: $(tail -n 2 <<< "$out" | od -c | head -n 5)"

echo "== the installed window program"
# What the program's result looks like here, drawn by its own screenshot tool.
WINEQT_QPA_PLATFORM=windows wine "$build/fattorita-screenshots.exe" --verdicts "$scratch" > /dev/null \
    || fail "the screenshot tool could not draw the verdicts"
# The first visible window of that title, within SECONDS. A search ends with
# an X error when a window goes away while it looks (Wine's windows of the
# last program may), so it is asked again.
find_window() {  # find_window TITLE SECONDS
    local found deadline=$((SECONDS + $2))
    while [ "$SECONDS" -lt "$deadline" ]; do
        found=$(xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -n 1)
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.5
    done
    return 1
}
pid=
start() {
    wine "$windows_folder\\fattorita.exe" &
    pid=$!
    main=$(find_window 'Fattorità' 30)
    [ -n "$main" ] || { fail "the main window did not appear"; kill "$pid" 2> /dev/null; return 1; }
    sleep 1
    xdotool windowfocus --sync "$main"
}
expect_exit() {  # expect_exit WHAT
    local code
    if timeout 30 tail --pid="$pid" -f /dev/null; then
        wait "$pid"
        code=$?
        check "$1: exit code" 0 "$code"
    else
        fail "$1: the program is still running"
        kill "$pid"
    fi
}
# The result shows the picture given, somewhere on the screen.
shows() {  # shows WHAT PICTURE
    local found
    for _ in $(seq 20); do
        found=$(/usr/bin/python3 "$here/find_picture.py" "$2" "$scratch/screen.png") && break
        sleep 0.5
    done
    [ -n "$found" ] && echo "ok: $1 ($found)" || fail "$1: not on the screen (seen: $scratch/screen.png)"
}

if start; then
    xdotool type --delay 50 1001
    xdotool key Tab
    xdotool type 7
    xdotool key Return
    shows "1001 / 7 shows SI" "$scratch/verdict-si.png"
    # The listing, clicked into, selected and copied.
    eval "$(xdotool getwindowgeometry --shell "$main")"
    read -r memo_x memo_y < <(/usr/bin/python3 - "$build/../../ui/unit1.ui" <<'PY'
import sys, xml.etree.ElementTree as tree
memo = tree.parse(sys.argv[1]).find(".//widget[@name='Memo1']/property[@name='geometry']/rect")
print(int(memo.find("x").text) + 20, int(memo.find("y").text) + 20)
PY
)
    xdotool mousemove --sync $((X + memo_x)) $((Y + memo_y + 20)) click 1
    xdotool key ctrl+a ctrl+c
    sleep 0.5
    check "the listing, copied" $'10^0 = 1 (mod 7)\n10^1 = 3 (mod 7)\n10^2 = 2 (mod 7)\n10^3 = 6 (mod 7)' \
        "$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r')"
    # Another divisor: NO.
    xdotool mousemove --sync 1 1
    xdotool windowfocus --sync "$main"
    xdotool key alt+r
    xdotool type --delay 50 1001
    xdotool key Tab ctrl+a
    xdotool type 3
    xdotool key Return
    shows "1001 / 3 shows NO" "$scratch/verdict-no.png"
    # Uscita, and Yes.
    xdotool key alt+u
    box=$(find_window Confirm 10)
    [ -n "$box" ] || fail "Uscita showed no Confirm box"
    xdotool windowfocus --sync "$box" key alt+y
    expect_exit "Uscita, Yes"
fi

echo "== the end of the session"
if start; then
    wine wineboot --end-session > /dev/null 2>&1
    expect_exit "session ended"
fi

echo "== silent uninstall"
wine "$windows_folder\\uninstall.exe" /S
# The uninstaller runs a copy of itself from the temporary folder and returns at once.
for _ in $(seq 60); do
    [ -e "$folder" ] || break
    sleep 0.5
done
[ -e "$folder" ] && fail "left behind: $(ls "$folder")" || echo "ok: the program's folder is gone"
[ -e "$shortcut" ] && fail "the Start-menu entry is left" || echo "ok: the Start-menu entry is gone"
[ -z "$(registry DisplayName)" ] && echo "ok: no longer registered" || fail "still registered"

[ "$failures" -eq 0 ] && echo "all checks of the installed program passed"
exit $((failures > 0))
