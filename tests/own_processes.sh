#!/usr/bin/env bash
# own_processes.sh COMMAND...: runs the command in a process namespace of its
# own, where its processes see and can signal only each other: a program
# that ends others by name (Orca's --replace, any "pkill") cannot reach a
# user's own, or another suite's. As root directly, otherwise through a user
# namespace; where neither can be made, says why and exits 77 (skipped).
set -u
for prefix in "" "--user --map-root-user"; do
    # shellcheck disable=SC2086  # the prefix is words on purpose
    if unshare $prefix --pid --fork --mount-proc true 2> /dev/null; then
        exec unshare $prefix --pid --fork --mount-proc "$@"
    fi
done
echo "SKIPPED: no process namespace can be made here: $(unshare --pid --fork --mount-proc true 2>&1 | head -n 1)" >&2
exit 77
