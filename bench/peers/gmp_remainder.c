/* The GMP peer of `fattorita-cli - K`: reads a decimal number from standard
 * input and prints its remainder modulo K, with mpz_set_str and mpz_fdiv_ui.
 * Built and run by bench/cli_scale.sh only. */
#include <gmp.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 64;
    size_t capacity = 1 << 20, size = 0, got;
    char *text = malloc(capacity + 1);
    while ((got = fread(text + size, 1, capacity - size, stdin)) > 0) {
        size += got;
        if (size == capacity)
            text = realloc(text, (capacity *= 2) + 1);
    }
    while (size > 0 && (text[size - 1] == '\n' || text[size - 1] == '\r'))
        --size;
    text[size] = '\0';
    mpz_t number;
    mpz_init(number);
    if (mpz_set_str(number, text, 10) != 0)
        return 2;
    printf("%lu\n", mpz_fdiv_ui(number, strtoul(argv[1], NULL, 10)));
    return 0;
}
