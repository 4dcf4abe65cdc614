#!/usr/bin/env bash
# Builds the Debian package from the tree in a scratch folder, checks it
# (lintian, the desktop entry, the AppStream metadata), unpacks it there and
# runs what it installed: the checker, and the window program on Xvfb until
# its window shows. Nothing is installed into the system.
# Usage: check_package.sh XWINDOW   (the end-to-end tests' X client)
set -uo pipefail
xwindow=$1
top=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

echo "-- building the package"
mkdir "$scratch/fattorita"
tar -C "$top" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$scratch/fattorita" -xf -
if ! (cd "$scratch/fattorita" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc -b) \
    > "$scratch/build.log" 2>&1; then
    tail -n 15 "$scratch/build.log"
    fail "dpkg-buildpackage"
    exit 1
fi
deb=$(ls "$scratch"/fattorita_*.deb)
ok "built $(basename "$deb")"
dpkg-deb --info "$deb" | sed -n 's/^ \(Depends\|Installed-Size\):/  \1:/p'

echo "-- lintian"
# Every tag is printed; errors and warnings fail (the information tags kept
# are explained in the README's packaging section).
echo "lintian $(lintian --version | awk '{print $2}')"
if lintian --fail-on error,warning --display-level ">=info" "$deb"; then ok "lintian: no errors, no warnings"; else fail "lintian"; fi

echo "-- what it installs"
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
(cd "$root" && find . -type f | sort | sed 's|^\./|  /|')
desktop-file-validate "$root/usr/share/applications/it.fattorita.fattorita.desktop" && ok "desktop entry valid" \
    || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/it.fattorita.fattorita.metainfo.xml" \
    && ok "AppStream metadata valid" || fail "appstreamcli validate"

echo "-- the installed checker"
expected=$'10^0 = 1 (mod 7)\n10^1 = 3 (mod 7)\n10^2 = 2 (mod 7)\n10^3 = 6 (mod 7)\nSI\n1001 è divisibile per 7'
out=$("$root/usr/bin/fattorita-cli" 1001 7); status=$?
[ "$status" -eq 0 ] && [ "$out" = "$expected" ] && ok "fattorita-cli 1001 7" || fail "fattorita-cli 1001 7: status $status, output: $out"
out=$("$root/usr/bin/fattorita-cli" --help); status=$?
[ "$status" -eq 0 ] && [[ "$out" == "Uso: fattorita-cli NUMERO DIVISORE"* ]] && ok "fattorita-cli --help" \
    || fail "fattorita-cli --help: status $status"
out=$("$root/usr/bin/fattorita-cli" --version); status=$?
[ "$status" -eq 0 ] && [ "$out" = "fattorita-cli (Fattorità) 1.0" ] && ok "fattorita-cli --version" \
    || fail "fattorita-cli --version: status $status, output: $out"

echo "-- the installed window program"
cat > "$scratch/run_window.sh" <<SCRIPT
"$root/usr/bin/fattorita" &
pid=\$!
"$xwindow" wait "Fattorità" 20 > /dev/null || { echo "no window"; kill \$pid; exit 2; }
"$xwindow" close "Fattorità"
wait \$pid
SCRIPT
LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" bash "$scratch/run_window.sh"
status=$?
[ "$status" -eq 0 ] && ok "fattorita showed its window and closed with exit code 0" \
    || fail "fattorita on Xvfb: exit code $status"

[ "$failures" -eq 0 ] && echo "the package checks passed"
exit $((failures > 0))
