#!/usr/bin/env bash
# The window program with numbers of millions of digits, on Xvfb under a
# window manager, timed from outside (bench/window_scale.py says what).
# Usage: bench/window_scale.sh [fattorita]   (needs xvfb, evilwm, xdotool, xclip,
#        at-spi2-core, python3-pyatspi; DIGITS sets the large size, 10^7)
set -euo pipefail
program=$(realpath "${1:-build/check/app/fattorita}")
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash -c '
    evilwm -fn fixed & sleep 0.5
    /usr/bin/python3 "$1/window_scale.py" "$2"' _ "$here" "$program"
