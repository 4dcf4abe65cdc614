#!/usr/bin/env bash
# The command-line checker on a number of ten million digits, whole process
# (reading included): time for divisor 199, and peak memory for divisor 2,
# whose ten million congruence lines are streamed to /dev/null. The peak
# holds the number and the verdict sentence, which repeats it.
# Usage: bench/cli_scale.sh [path to fattorita-cli]   (needs GNU time: apt-get install time)
set -euo pipefail
cli=${1:-build/check/tools/fattorita-cli}
digits=${DIGITS:-10000000}
number=$(mktemp)
trap 'rm -f "$number"' EXIT
(set +o pipefail; yes 3141592653589793238462643383279502884197169399375105820974944592 | tr -d "\n" | head -c "$digits" > "$number")
size_kb=$(( $(stat -c %s "$number") / 1024 ))

for k in 199 2; do
    /usr/bin/time -f "%e %M" -o "$number.time" "$cli" - "$k" < "$number" > /dev/null || true
    read -r seconds peak_kb < <(tail -n 1 "$number.time")
    rm -f "$number.time"
    awk -v k="$k" -v d="$digits" -v s="$seconds" -v p="$peak_kb" -v n="$size_kb" 'BEGIN {
        printf "divisor %-4s %s digits: %6.3f s, peak memory %d KB (number %d KB, ratio %.2f)\n", k, d, s, p, n, p / n }'
done
