#!/usr/bin/env bash
# under_qt6ct.sh COMMAND...: runs the command under qt6ct's platform theme
# with its "darker" colours and a wider font at 10 pt, as a user who set them
# in qt6ct has them, from settings of its own.
set -eu
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
mkdir -p "$config/qt6ct"
cat > "$config/qt6ct/qt6ct.conf" << 'CONF'
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion

[Fonts]
general="DejaVu Sans,10,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
CONF
XDG_CONFIG_HOME=$config QT_QPA_PLATFORMTHEME=qt6ct FATTORITA_DARK_DESKTOP=1 "$@"
