#!/usr/bin/env bash
# The command-line checker as whole processes, beside reference peers built
# from GMP and FLINT, all in one run so that the ratios compare like with like:
#   - 10^7 digits on standard input, divisor 199: wall time against a GMP
#     program that does mpz_set_str and mpz_fdiv_ui (target: 50 times faster);
#   - the same with divisor 2, which streams its 10^7 lines: time and peak memory;
#   - 10^9 digits (1 GB) on standard input: peak memory against the input's
#     size (target: at most 1.1);
#   - `fattorita-cli 1 2147483647`, the divisor check at its largest, against
#     FLINT's n_factorial_mod2_preinv (target: at most 25 ms).
# Usage: bench/cli_scale.sh [fattorita-cli]   (needs GNU time, libgmp-dev, libflint-dev;
#        BIG_DIGITS=0 leaves out the 1 GB input)
set -euo pipefail
cli=${1:-build/check/tools/fattorita-cli}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
runs=${RUNS:-15}

cc -O2 "$here/peers/walltime.c" -o "$scratch/walltime"
cc -O2 "$here/peers/gmp_remainder.c" -lgmp -o "$scratch/gmp_remainder"
cc -O2 "$here/peers/flint_factorial.c" -lflint -o "$scratch/flint_factorial"

digits() {  # digits COUNT FILE
    (set +o pipefail; yes 3141592653589793238462643383279502884197169399375105820974944592 | tr -d "\n" \
        | head -c "$1" > "$2")
}

# The best wall time of some runs, in milliseconds: best INPUT COMMAND...
best() { "$scratch/walltime" "$runs" "$@"; }

# Peak resident memory in kilobytes: peak COMMAND... < INPUT
peak() {
    /usr/bin/time -f "%M" -o "$scratch/time" "$@" > /dev/null || true
    tail -n 1 "$scratch/time"
}

digits 10000000 "$scratch/n7"
size_kb=$(( $(stat -c %s "$scratch/n7") / 1024 ))

cli=$(command -v "$cli")  # spawned by path
ours=$(best "$scratch/n7" "$cli" - 199)
gmp=$(best "$scratch/n7" "$scratch/gmp_remainder" 199)
awk -v a="$ours" -v b="$gmp" 'BEGIN {
    printf "10^7 digits, divisor 199:  fattorita-cli %7.1f ms   GMP %7.1f ms   ratio %6.1f\n", a, b, b / a }'

two=$(best "$scratch/n7" "$cli" - 2)
two_kb=$(peak "$cli" - 2 < "$scratch/n7")
awk -v t="$two" -v p="$two_kb" -v n="$size_kb" 'BEGIN {
    printf "10^7 digits, divisor 2:    fattorita-cli %7.1f ms   peak memory %d KB (number %d KB, ratio %.2f)\n",
        t, p, n, p / n }'

if [ "${BIG_DIGITS:-1000000000}" != 0 ]; then
    digits "${BIG_DIGITS:-1000000000}" "$scratch/n9"
    big_kb=$(( $(stat -c %s "$scratch/n9") / 1024 ))
    big_peak=$(peak "$cli" - 199 < "$scratch/n9")
    rm -f "$scratch/n9"
    awk -v p="$big_peak" -v n="$big_kb" 'BEGIN {
        printf "%d MB on standard input:  peak memory %d KB, ratio to the input %.3f\n", n / 1024, p, p / n }'
fi

check=$(best /dev/null "$cli" 1 2147483647)
flint=$(best /dev/null "$scratch/flint_factorial" 2147483647)
awk -v a="$check" -v b="$flint" 'BEGIN {
    printf "divisor check, 2147483647: fattorita-cli %7.1f ms   FLINT %7.1f ms   ratio %6.1f\n", a, b, b / a }'
