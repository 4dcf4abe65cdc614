# The recipe by which the project makes Qt for another system, sourced by
# scripts/windows-qt and scripts/web-qt, which say only what differs: Debian's
# qt6-base source of the host Qt's very version, fetched with apt; Debian's
# fixes taken from later Qt releases (its security fixes among them), by one
# rule; the system's own patches; one list of the features the program does
# not use, written once; the build, stamped in the cache folder under the
# digest of its recipe, reused while the recipe stays the same, and the
# folders of older recipes pruned; GoogleTest made with the same tools.
#
#   qt_recipe_setup SYSTEM           the cache, the jobs, the host Qt's version
#   qt_digest RECIPE_LINES...        the digest that names a recipe's folder
#   make_qt PREFIX NAME PATCHES...   Qt into PREFIX, once, from the source with
#                                    PATCHES: the system's qt_configure SOURCE
#                                    BUILD configures it, its qt_licences SOURCE
#                                    PREFIX keeps the licences, and its
#                                    qt_recipe prints the recipe
#   make_gtest PREFIX CMAKE...       GoogleTest into PREFIX, once
#   prune_cache SYSTEM KEPT...       the system's older folders removed
# Needs scripts/packages.sh.

# The features neither system's program uses: left out of every Qt the
# recipe makes (Qt's CMake feature names). The systems add their own.
qt_unused_features=(
    sql network dbus printsupport concurrent xml
    gif ico jpeg textodfwriter textmarkdownreader textmarkdownwriter
    mdiarea calendarwidget datetimeedit dial lcdnumber splashscreen undoview wizard
    fontdialog colordialog keysequenceedit fontcombobox columnview
    errormessage inputdialog progressdialog
)

# Debian's patches that apply: its fixes taken from upstream, security fixes
# among them (Debian 12 names those cve-*, Debian 13 upstream_*); its other
# patches are for Debian's own build.
qt_debian_patches='^(cve-|upstream_)'

qt_recipe_setup() {
    qt_system=$1
    cache=${FATTORITA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/fattorita}
    mkdir -p "$cache"
    jobs=$(nproc)
    # The host Qt's version is the source's: Debian's package version, exactly.
    qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
}

# CMake's options that leave out the features given.
qt_features_off() {
    local feature
    for feature in "$@"; do
        printf -- '-DFEATURE_%s=OFF\n' "$feature"
    done
}

qt_digest() {
    printf '%s\n' "$@" | sha256sum | cut -c1-12
}

# Debian's source of the host Qt's version, from the archives this machine
# installs from, with Debian's fixes and the patches given applied in order
# (one may build on another); a patch that does not apply stops it, and none
# asks anything.
fetch_qt_source() {
    local work=$1 apt_dir=$cache/apt-source-$qt_system
    shift
    rm -rf "$apt_dir"
    local apt_options
    mapfile -t apt_options < <(source_lists "$apt_dir")
    apt-get "${apt_options[@]}" update -q > "$apt_dir/update.log" 2>&1 || { tail -n 20 "$apt_dir/update.log" >&2; return 1; }
    (cd "$work" && apt-get "${apt_options[@]}" source --download-only -q "qt6-base=$qt_version" > download.log 2>&1) \
        || { tail -n 20 "$work/download.log" >&2; echo "Debian's source of qt6-base $qt_version is not in the archive" >&2; return 1; }
    (cd "$work" && tar -xf qt6-base_*.orig.tar.* && tar -xf qt6-base_*.debian.tar.*)
    rm -rf "$apt_dir"
    local source patch
    source=$(find "$work" -maxdepth 1 -type d -name 'qtbase-everywhere-src-*' | head -n 1)
    for patch in $(grep -E "$qt_debian_patches" "$work/debian/patches/series" || true); do
        patch -d "$source" -p1 --forward --batch --quiet < "$work/debian/patches/$patch" >&2 || return 1
    done
    for patch in "$@"; do
        patch -d "$source" -p1 --forward --batch --quiet < "$patch" >&2 || return 1
    done
    echo "$source"
}

# A made Qt is stamped with its recipe: a folder without the stamp (half
# made) is made again. A first build after a change of features has been
# seen to stop on a generated file not made yet; the second goes through.
make_qt() {
    local prefix=$1 name=$2 work=$cache/qt-$qt_system-build
    shift 2
    [ -f "$prefix/.fattorita-ready" ] && return 0
    echo "Making Qt $qt_version for $name in $prefix (kept for the next run)" >&2
    local started=$SECONDS source
    rm -rf "$work" "$prefix"
    mkdir -p "$work/build"
    source=$(fetch_qt_source "$work" "$@") || return 1
    qt_configure "$source" "$work/build" > "$work/configure.log" 2>&1 || { tail -n 40 "$work/configure.log" >&2; return 1; }
    cmake --build "$work/build" -j "$jobs" > "$work/build.log" 2>&1 \
        || cmake --build "$work/build" -j "$jobs" >> "$work/build.log" 2>&1 \
        || { grep -B2 -A12 'FAILED\|error:' "$work/build.log" | head -n 80 >&2; return 1; }
    cmake --install "$work/build" > "$work/install.log" 2>&1 || { tail -n 20 "$work/install.log" >&2; return 1; }
    mkdir -p "$prefix/licenses"
    qt_licences "$source" "$prefix/licenses"
    qt_recipe > "$prefix/recipe.txt"
    touch "$prefix/.fattorita-ready"
    rm -rf "$work"
    echo "Qt for $name made in $((SECONDS - started)) s" >&2
}

make_gtest() {
    local prefix=$1 work=$cache/gtest-$qt_system-build log=$cache/gtest-$qt_system.log
    shift
    [ -f "$prefix/.fattorita-ready" ] && return 0
    echo "Making GoogleTest for $qt_system in $prefix" >&2
    rm -rf "$work" "$prefix"
    "$@" -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_INSTALL_PREFIX="$prefix" > "$log" 2>&1 \
        && cmake --build "$work" -j "$jobs" >> "$log" 2>&1 \
        && cmake --install "$work" >> "$log" 2>&1 || { tail -n 30 "$log" >&2; return 1; }
    rm -rf "$work" "$log"
    touch "$prefix/.fattorita-ready"
}

# Folders of the system's earlier recipes are outdated: removed, so that the
# cache does not grow.
prune_cache() {
    local system=$1 old kept
    shift
    for old in "$cache"/qt-"$system"-* "$cache"/gtest-"$system"-*; do
        [ -d "$old" ] || continue
        case $old in */qt-"$system"-build | */gtest-"$system"-build) continue ;; esac
        for kept in "$@"; do
            [ "$old" = "$kept" ] && continue 2
        done
        rm -rf "$old"
    done
}
