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
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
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
# host Qt's tools, Debian's Qt source fetched with apt, GoogleTest's source
# and zip; what testing it needs: Chromium and Firefox, driven from node by
# puppeteer-core (from npm).
WEB_BUILD_PACKAGES=(emscripten nodejs qt6-base-dev-tools googletest xz-utils patch zip)
WEB_TEST_PACKAGES=(chromium firefox-esr npm)
