/* The FLINT peer of `fattorita-cli 1 P`: (P - 1)! mod P with
 * n_factorial_mod2_preinv, and whether it is P - 1 (Wilson's theorem).
 * Built and run by bench/cli_scale.sh only. */
#include <flint/ulong_extras.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 64;
    const ulong p = strtoul(argv[1], NULL, 10);
    const ulong residue = n_factorial_mod2_preinv(p - 1, p, n_preinvert_limb(p));
    printf("%lu %s\n", residue, residue == p - 1 ? "prime" : "not prime");
    return 0;
}
