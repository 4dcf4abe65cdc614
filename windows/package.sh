#!/usr/bin/env bash
# package.sh BUILD QT DIST: the installer and the portable zip of a Windows
# build, written into DIST:
#   Fattorita-VERSION-setup.exe           the NSIS installer (x86-64)
#   Fattorita-VERSION-windows-x86_64.zip  the two programs, the licences, a read-me
# The programs are stripped, and every file gets the time of the last commit,
# so the same commit and toolchain give byte for byte the same two files.
set -euo pipefail
build=$(realpath "$1")
qt=$2
mkdir -p "$3"
dist=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
epoch=$(git -C "$here" log -1 --format=%ct 2>/dev/null || echo 0)
export SOURCE_DATE_EPOCH=$epoch TZ=UTC LC_ALL=C

name=Fattorita-$version
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name" "$dist"
files=$stage/$name
x86_64-w64-mingw32-strip -o "$files/fattorita.exe" "$build/fattorita.exe"
x86_64-w64-mingw32-strip -o "$files/fattorita-cli.exe" "$build/fattorita-cli.exe"
# Texts for Notepad: CRLF line ends.
crlf() { sed 's/$/\r/' "$@"; }
crlf "$here/../LICENSE" > "$files/LICENZA.txt"
sed "s/@VERSION@/$version/" "$here/LEGGIMI.txt" | crlf > "$files/LEGGIMI.txt"
{
    echo "Fattorità per Windows contiene, collegate staticamente, le librerie che"
    echo "seguono, ciascuna con la sua licenza. Qt $(sed -n 's/^qt6-base //p' "$qt/recipe.txt") è distribuita"
    echo "sotto la GNU LGPL 3; chi vuole collegare i programmi a un'altra Qt trova i"
    echo "sorgenti di Fattorità e il modo di costruirli nel suo repository, e quelli"
    echo "di Qt nel pacchetto sorgente qt6-base di Debian."
    for licence in "$qt"/licenses/*; do
        echo
        echo "========================================================================"
        echo "$(basename "$licence")"
        echo "========================================================================"
        cat "$licence"
    done
} | crlf > "$files/LICENZE-TERZE-PARTI.txt"
cp "$build/data/icons/it.fattorita.fattorita.ico" "$stage/fattorita.ico"
find "$stage" -exec touch -h -d "@$epoch" {} +

zip_file=$dist/$name-windows-x86_64.zip
rm -f "$zip_file"
(cd "$stage" && find "$name" -type f | sort | zip -q -X -D -9 "$zip_file" -@)

size_kb=$(du -k -c "$files"/* | tail -n 1 | cut -f 1)
setup=$dist/$name-setup.exe
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$files" -DICON="$stage/fattorita.ico" -DSIZE_KB="$size_kb" \
    -DOUTFILE="$setup" "$here/installer.nsi" > /dev/null
ls -l "$zip_file" "$setup" | awk '{print $5, $NF}'
