#!/usr/bin/env bash
# The immediate exit as a Wayland client, many times in a row: the exit
# command answered Yes in each of its nine ways (the button, the File menu,
# the pop-up menu; a click, Enter, Alt+Y), by the exit child of the behaviour
# suite, under a weston of its own nested in an X server of its own. Each end
# must be status 0 with the windows destroyed newest first; the others are
# counted and their output shown. Not a unit test: a few hundred ends take
# minutes.
#
#   bash bench/wayland_exits.sh BEHAVIOUR_TEST [ROUNDS]    (ROUNDS of nine ends; 40 unless given)
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
suite=$(realpath "$1")
rounds=${2:-40}
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# Inside the compositor: every end is written down, and the loop itself ends
# with 0, so that what it found is read here.
cat > "$results/loop.sh" <<'LOOP'
suite=$1 rounds=$2 results=$3
expected=$'asked\ndestroyed Form3\ndestroyed AboutBox\ndestroyed Form1'
for ((round = 1; round <= rounds; round++)); do
    for source in button menu popup; do
        for answer in click enter alt+y; do
            out=$(LC_ALL=C.UTF-8 "$suite" --exit-child "$source" "$answer" 2> "$results/stderr")
            status=$?
            if [ "$status" -eq 0 ] && [ "$out" = "$expected" ]; then
                echo ok >> "$results/ends"
            else
                echo "failed" >> "$results/ends"
                { echo "== round $round, $source, $answer: status $status"; echo "$out"; tail -n 20 "$results/stderr"; } \
                    >> "$results/failures"
            fi
        done
    done
done
exit 0
LOOP
bash "$here/tests/own_display.sh" bash "$here/tests/own_wayland.sh" bash "$results/loop.sh" "$suite" "$rounds" "$results"
ends=$(wc -l < "$results/ends" 2> /dev/null || echo 0)
failed=$(grep -c failed "$results/ends" 2> /dev/null)
echo "Wayland exits: $ends ends, $failed not clean ($(qtpaths6 --qt-version 2> /dev/null || echo "Qt ?"))"
[ -f "$results/failures" ] && cat "$results/failures"
[ "$ends" -eq $((rounds * 9)) ] && [ "$failed" -eq 0 ]
