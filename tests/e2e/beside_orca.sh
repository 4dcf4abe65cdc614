#!/usr/bin/env bash
# beside_orca.sh COMMAND...: runs the command with a process named orca
# beside it, as a user's own screen reader or another suite's Orca would be,
# and fails if the command ended it. The decoy is ours, ended by its id.
set -u
decoy_dir=$(mktemp -d)
cp "$(command -v sleep)" "$decoy_dir/orca"
"$decoy_dir/orca" 3600 &
decoy=$!
"$@"
status=$?
if ! kill -0 "$decoy" 2> /dev/null; then
    echo "FAIL: the process named orca beside the test (pid $decoy) was ended by it" >&2
    [ "$status" -eq 0 ] && status=1
fi
kill "$decoy" 2> /dev/null
wait "$decoy" 2> /dev/null
rm -rf "$decoy_dir"
exit "$status"
