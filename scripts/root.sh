# The Debian 13 root the project keeps for its Debian 13 and browser stages,
# made by debootstrap into the cache folder and reused; sourced by
# scripts/debian13 and scripts/web. Needs root rights.
#   root_is_sound, make_root, mount_into_root, unmount_all, in_root COMMAND...,
#   copy_project FOLDER (the project as a clean clone has it)

cache=${FATTORITA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/fattorita}
root=$cache/debian-13
ready=$root/.fattorita-root-ready

mounted=()
unmount_all() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -l "${mounted[i]}" 2>/dev/null || true
    done
    mounted=()
}
trap unmount_all EXIT

# The system's file systems, a private /tmp and shared memory (Xvfb and the
# accessibility bus want them), and the folders given as HOST:INSIDE pairs.
mount_into_root() {
    local target pair
    for target in proc sys dev dev/pts; do
        mkdir -p "$root/$target"
        mountpoint -q "$root/$target" && continue
        case $target in
        proc) mount -t proc proc "$root/proc" ;;
        sys) mount -t sysfs sysfs "$root/sys" ;;
        dev) mount --bind /dev "$root/dev" ;;
        dev/pts) mount --bind /dev/pts "$root/dev/pts" ;;
        esac
        mounted+=("$root/$target")
    done
    for target in tmp dev/shm; do
        mkdir -p "$root/$target"
        mount -t tmpfs -o mode=1777 tmpfs "$root/$target"
        mounted+=("$root/$target")
    done
    for pair in "$@"; do
        mkdir -p "${pair%%:*}" "$root${pair#*:}"
        mount --bind "${pair%%:*}" "$root${pair#*:}"
        mounted+=("$root${pair#*:}")
    done
}

in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
        CI="${CI:-}" DEBIAN_FRONTEND=noninteractive "$@"
}

root_is_sound() {
    [ -f "$ready" ] && chroot "$root" /bin/true 2>/dev/null \
        && [ "$(. "$root/etc/os-release" && echo "$VERSION_ID")" = 13 ]
}

# The certificate authorities this machine trusts besides Debian's (a
# company's or a school's proxy, say) are trusted inside too: npm fetches
# over HTTPS.
trust_local_authorities() {
    local authority copied=false
    for authority in /usr/local/share/ca-certificates/*.crt; do
        [ -f "$authority" ] || continue
        cmp -s "$authority" "$root/usr/local/share/ca-certificates/$(basename "$authority")" && continue
        mkdir -p "$root/usr/local/share/ca-certificates"
        cp "$authority" "$root/usr/local/share/ca-certificates/"
        copied=true
    done
    if $copied; then
        in_root update-ca-certificates > /dev/null 2>&1 || true
    fi
    return 0
}

make_root() {
    root_is_sound && return 0
    echo "Making a Debian 13 root in $root (a few minutes; kept for the next run)"
    ensure_packages debootstrap
    unmount_all
    # A root left half made, or broken, is made again from nothing.
    if [ -d "$root" ]; then
        umount -R -l "$root"/* 2>/dev/null || true
        rm -rf --one-file-system "$root"
    fi
    mkdir -p "$cache"
    local started=$SECONDS
    debootstrap --variant=minbase trixie "$root" "$(archive_uri)" > "$cache/debootstrap.log" 2>&1 \
        || { tail -n 30 "$cache/debootstrap.log"; exit 1; }
    # The packages the test command wants, installed once into the cached root.
    cp scripts/packages.sh "$root/root/packages.sh"
    mount_into_root
    in_root bash -c 'source /root/packages.sh && ensure_packages git "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"' \
        > "$cache/packages.log" 2>&1 || { tail -n 30 "$cache/packages.log"; exit 1; }
    unmount_all
    touch "$ready"
    echo "Debian 13 root made in $((SECONDS - started)) s"
}

# The project as a clean clone has it: the tracked files (and new ones not
# ignored), as they are in the work tree, without build folders.
copy_project() {
    local work=$1
    rm -rf "$work"
    mkdir -p "$work"
    if git rev-parse --git-dir > /dev/null 2>&1; then
        git ls-files -z --cached --others --exclude-standard \
            | xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh \
            | tar --null -T - -cf - | tar -xf - -C "$work"
    else
        tar --exclude=./build -cf - . | tar -xf - -C "$work"
    fi
}
