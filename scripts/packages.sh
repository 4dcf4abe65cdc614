# Installs the Debian packages given as arguments that are not installed yet.
ensure_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    # Another apt at work (a desktop's automatic updates) holds its locks for
    # a while: each step waits for them, up to ten minutes, instead of
    # stopping at once (apt-get update does not wait by itself).
    apt_waiting "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
    apt_waiting env DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 \
        install -y -q --no-install-recommends "${missing[@]}"
}

# Runs the apt command; while it fails because another apt holds one of its
# locks, says so once and runs it again a little later, for up to ten
# minutes.
apt_waiting() {
    local started=$SECONDS said=false errors
    errors=$(mktemp)
    # What it says on standard error is kept to be read, then shown.
    until "$@" 2> "$errors"; do
        cat "$errors" >&2
        if ! grep -q "Could not get lock\|Unable to acquire the dpkg frontend lock\|Unable to lock" "$errors" \
            || [ $((SECONDS - started)) -ge 600 ]; then
            rm -f "$errors"
            return 1
        fi
        if ! $said; then
            echo "Another apt is at work: waiting for it to finish (up to 10 minutes)"
            said=true
        fi
        sleep 5
    done
    cat "$errors" >&2
    rm -f "$errors"
}

# What building and running the program needs.
RUN_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libxkbcommon-dev libxcb1-dev fonts-liberation)

# What the tests need besides: the test libraries, the sanitizer and fuzzer
# runtimes with their symbolizer, an X server and its tools, and the tools
# that build and check the Debian package; a small window manager and the
# accessibility bus for the end-to-end tests, and the screen reader with its
# speech server; the desktops' platform themes (GTK's, qt6ct), and a Wayland
# compositor with Qt's Wayland client.
TEST_PACKAGES=(libgtest-dev libbenchmark-dev libx11-dev clang libclang-rt-dev llvm xvfb xauth xdotool
    evilwm dbus at-spi2-core python3-pyatspi orca speech-dispatcher qt6-gtk-platformtheme qt6ct
    weston qt6-wayland
    build-essential debhelper dpkg-dev fakeroot lintian desktop-file-utils appstream gcovr)

# What the Windows build needs: the MinGW-w64 cross compilers (the POSIX
# thread model, for std::thread) and Debian's Qt source fetched with apt;
# what running and packaging it needs: Wine with the Windows interface fonts,
# an X server for it, NSIS and zip.
WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
    binutils-mingw-w64-x86-64 googletest xz-utils patch perl)
WINDOWS_TEST_PACKAGES=(wine wine64 fonts-wine xvfb xauth xdotool xclip nsis zip python3-numpy python3-pil)

# What the browser build needs, on Debian 13: emscripten with its node, the
# host Qt's tools, Debian's Qt source fetched with apt, GoogleTest's source,
# zip, and fontTools, which keeps of the faces what the program shows; what
# testing it needs: Chromium and Firefox, driven from node by puppeteer-core
# (from npm), and WebKit (WebKitGTK's MiniBrowser and its WebDriver), on an X
# display with a session bus of its own.
WEB_BUILD_PACKAGES=(emscripten nodejs qt6-base-dev-tools googletest xz-utils patch zip python3-fonttools)
WEB_TEST_PACKAGES=(chromium firefox-esr npm webkit2gtk-driver xvfb xauth dbus)

# The machine's Debian archives, as apt's sources give them (deb822 files in
# sources.list.d, and the one-line sources.list): each entry as "URI SUITE".
archive_entries() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk 'BEGIN { RS = "" } /Types:[^\n]*deb([ \n]|$)/ {
            uri = ""; suites = ""
            n = split($0, lines, "\n")
            for (i = 1; i <= n; ++i) {
                if (lines[i] ~ /^[ \t]*URIs:/) { sub(/^[ \t]*URIs:[ \t]*/, "", lines[i]); uri = lines[i] }
                if (lines[i] ~ /^[ \t]*Suites:/) { sub(/^[ \t]*Suites:[ \t]*/, "", lines[i]); suites = lines[i] }
            }
            split(uri, uris, " "); m = split(suites, each, " ")
            for (j = 1; j <= m; ++j) print uris[1], each[j]
        }' "$file"
    done
    [ -f /etc/apt/sources.list ] && sed -nE 's/^\s*deb\s+(\[[^]]*\]\s+)?(\S+)\s+(\S+).*/\2 \3/p' /etc/apt/sources.list
    return 0
}

# The Debian archive this machine installs from (its security archive aside).
archive_uri() {
    local uri
    uri=$(archive_entries | grep -v security | awk '{ print $1 }' | head -n 1)
    echo "${uri:-http://deb.debian.org/debian}"
}

# Apt lists of the machine's archives as source archives (deb-src), in the
# folder given, with the options that make apt use them alone: the machine's
# own apt configuration is not touched.
#   source_lists DIR  -> prints the apt-get options, one a line
source_lists() {
    local dir=$1
    mkdir -p "$dir/lists/partial"
    : > "$dir/sources.list"
    if ls /etc/apt/sources.list.d/*.sources > /dev/null 2>&1; then
        awk 'BEGIN { RS = ""; ORS = "\n\n" } /Types:[^\n]*deb([ \n]|$)/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
            /etc/apt/sources.list.d/*.sources > "$dir/sources.sources"
    fi
    [ -f /etc/apt/sources.list ] && sed -nE 's/^\s*deb(\s)/deb-src\1/p' /etc/apt/sources.list > "$dir/sources.list"
    printf '%s\n' -o "Dir::Etc::SourceList=$dir/sources.list" -o "Dir::Etc::SourceParts=$dir" \
        -o "Dir::State::Lists=$dir/lists" -o APT::Sandbox::User=root
}

