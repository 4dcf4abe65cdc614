#!/usr/bin/env bash
# The command-line checker as whole processes, beside reference peers, all
# in one run so that the ratios compare like with like:
#   - 10^7 digits on standard input, divisor 199: wall time against a GMP
#     program that does mpz_set_str and mpz_fdiv_ui;
#   - the same with divisor 2, which streams its 10^7 lines: time and peak memory;
#   - 10^9 digits (953 MB) from a file, warm in the page cache, and through a
#     pipe: against the read alone, `dd bs=1M` from the same file into
#     nothing and `cat | cat` through the same pipe (targets: at most 1.0
#     times each), with `wc -l` beside them; on one core (taskset), against
#     `wc -l`; the growth from 10^7 digits (target: at most 110 times) and
#     the peak memory against the input's size (target: at most 1.1);
#   - `fattorita-cli 1 2147483647`, the divisor check at its largest, against
#     FLINT's n_factorial_mod2_preinv (target: at most 1/30 of its time);
#   - with WINDOWS_CLI naming the Windows checker (fattorita-cli.exe), the
#     10^7 digits, the divisor check and the file of 10^9 digits again under
#     Wine, beside the Linux checker: the ratio of the times, and of the
#     times less what starting a program under Wine costs (the checker's run
#     on the smallest input).
# Each target's line says "met" or "MISSED" for the machine it ran on.
# Usage: bench/cli_scale.sh [fattorita-cli]   (needs GNU time, libgmp-dev, libflint-dev;
#        BIG_DIGITS=0 leaves out the 1 GB input)
set -euo pipefail
cli=${1:-build/check/cli/fattorita-cli}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
runs=${RUNS:-15}
big_runs=${BIG_RUNS:-7}

cc -O2 "$here/peers/walltime.c" -o "$scratch/walltime"
cc -O2 "$here/peers/gmp_remainder.c" -lgmp -o "$scratch/gmp_remainder"
cc -O2 "$here/peers/flint_factorial.c" -lflint -o "$scratch/flint_factorial"

digits() {  # digits COUNT FILE
    (set +o pipefail; yes 3141592653589793238462643383279502884197169399375105820974944592 | tr -d "\n" \
        | head -c "$1" > "$2")
}

# The best wall time of some runs, in milliseconds: best RUNS INPUT COMMAND...
best() { "$scratch/walltime" "$@"; }
# The same for a pipeline: piped RUNS "SHELL COMMAND"
piped() { "$scratch/walltime" "$1" /dev/null /bin/sh -c "$2"; }

# Peak resident memory in kilobytes: peak COMMAND... < INPUT
peak() {
    /usr/bin/time -f "%M" -o "$scratch/time" "$@" > /dev/null || true
    tail -n 1 "$scratch/time"
}

digits 10000000 "$scratch/n7"
size_kb=$(( $(stat -c %s "$scratch/n7") / 1024 ))

cli=$(command -v "$cli")  # spawned by path
ours=$(best "$runs" "$scratch/n7" "$cli" - 199)
gmp=$(best "$runs" "$scratch/n7" "$scratch/gmp_remainder" 199)
awk -v a="$ours" -v b="$gmp" 'BEGIN {
    printf "10^7 digits, divisor 199:  fattorita-cli %7.1f ms   GMP %7.1f ms   ratio %6.1f\n", a, b, b / a }'

two=$(best "$runs" "$scratch/n7" "$cli" - 2)
two_kb=$(peak "$cli" - 2 < "$scratch/n7")
awk -v t="$two" -v p="$two_kb" -v n="$size_kb" 'BEGIN {
    printf "10^7 digits, divisor 2:    fattorita-cli %7.1f ms   peak memory %d KB (number %d KB, ratio %.2f)\n",
        t, p, n, p / n }'

if [ "${BIG_DIGITS:-1000000000}" != 0 ]; then
    n9="$scratch/n9"
    digits "${BIG_DIGITS:-1000000000}" "$n9"
    cat "$n9" > /dev/null  # warm in the page cache
    big_kb=$(( $(stat -c %s "$n9") / 1024 ))
    file_two=$(best "$big_runs" "$n9" "$cli" - 199)
    file_one=$(best "$big_runs" "$n9" /usr/bin/taskset -c 0 "$cli" - 199)
    file_wc=$(best "$big_runs" "$n9" /usr/bin/wc -l)
    file_dd=$(best "$big_runs" "$n9" /bin/dd of=/dev/null bs=1M status=none)
    pipe_ours=$(piped "$big_runs" "cat $n9 | $cli - 199 > /dev/null")
    pipe_wc=$(piped "$big_runs" "cat $n9 | wc -l > /dev/null")
    pipe_cat=$(piped "$big_runs" "cat $n9 | cat > /dev/null")
    small=$(best "$runs" "$scratch/n7" "$cli" - 199)
    file_peak=$(peak "$cli" - 199 < "$n9")
    pipe_peak=$(/usr/bin/time -f "%M" -o "$scratch/time" /bin/sh -c "cat $n9 | $cli - 199 > /dev/null" || true; tail -n 1 "$scratch/time")
    awk -v two="$file_two" -v one="$file_one" -v wc="$file_wc" -v dd="$file_dd" -v po="$pipe_ours" \
        -v pw="$pipe_wc" -v pc="$pipe_cat" -v small="$small" -v fp="$file_peak" -v pp="$pipe_peak" -v n="$big_kb" '
        function met(ok) { return ok ? "met" : "MISSED" }
        BEGIN {
        printf "%d MB from a file:   fattorita-cli %7.1f ms (one core %7.1f ms)   dd bs=1M %7.1f ms   wc -l %7.1f ms\n", n / 1024, two, one, dd, wc
        printf "    ratio to dd bs=1M, the read alone: %.2f (target 1.0: %s)\n", two / dd, met(two <= dd)
        printf "    on one core, ratio to wc -l: %.2f (target 1.2: %s)\n", one / wc, met(one <= 1.2 * wc)
        printf "%d MB through a pipe: cat | fattorita-cli %7.1f ms   cat | cat %7.1f ms   cat | wc -l %7.1f ms\n", n / 1024, po, pc, pw
        printf "    ratio to cat | cat, the read alone: %.2f (target 1.0: %s)\n", po / pc, met(po <= pc)
        printf "    growth from 10^7 digits: %.0f times (target 110: %s)\n", two / small, met(two <= 110 * small)
        printf "    peak memory: from the file %d KB (%.3f of the input), through the pipe %d KB (%.3f) (target 1.1: %s)\n", fp, fp / n, pp, pp / n, met(pp <= 1.1 * n && fp <= 1.1 * n) }'
fi  # the large file stays for the Windows checker

check=$(best "$runs" /dev/null "$cli" 1 2147483647)
flint=$(best "$runs" /dev/null "$scratch/flint_factorial" 2147483647)
awk -v a="$check" -v b="$flint" 'BEGIN {
    printf "divisor check, 2147483647: fattorita-cli %7.1f ms   FLINT %7.1f ms   ratio %6.1f (target 30: %s)\n", a, b, b / a,
        (b >= 30 * a) ? "met" : "MISSED" }'

if [ -n "${WINDOWS_CLI:-}" ]; then
    wine_run="$here/../windows/wine-run"
    wineserver --persistent=60 2>/dev/null || true
    start=$(best "$runs" /dev/null "$wine_run" "$WINDOWS_CLI" 1 2)
    linux_start=$(best "$runs" /dev/null "$cli" 1 2)
    cases=("199 digits" "2 digits" "2147483647 check")
    [ -f "${n9:-}" ] && cases+=("199 file")
    for case in "${cases[@]}"; do
        set -- $case
        if [ "$2" = file ]; then
            linux=$(best "$big_runs" "$n9" "$cli" - "$1")
            windows=$(best "$big_runs" "$n9" "$wine_run" "$WINDOWS_CLI" - "$1")
            what="10^9 digits from a file"
        elif [ "$2" = digits ]; then
            linux=$(best "$runs" "$scratch/n7" "$cli" - "$1")
            windows=$(best "$runs" "$scratch/n7" "$wine_run" "$WINDOWS_CLI" - "$1")
            what="10^7 digits, divisor $1"
        else
            linux=$(best "$runs" /dev/null "$cli" 1 "$1")
            windows=$(best "$runs" /dev/null "$wine_run" "$WINDOWS_CLI" 1 "$1")
            what="divisor check, $1"
        fi
        awk -v what="$what" -v l="$linux" -v w="$windows" -v s="$start" -v ls="$linux_start" 'BEGIN {
            printf "%-27s Windows under Wine %7.1f ms   Linux %7.1f ms   ratio %5.2f; less starting (%.0f ms, %.1f ms): ratio %5.2f\n",
                what ":", w, l, w / l, s, ls, (w - s) / (l - ls) }'
    done
fi
