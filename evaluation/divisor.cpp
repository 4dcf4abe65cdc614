/*
 * Turns a divisor text into a prime Integer or nothing, testing its value with a single factorial
 * residue.
 */
#include "evaluation/divisor.h"

#include "numtheory/factorial.h"

#include <cstdint>

namespace fattorita {

Integer FactorialMod(Integer a, Integer b)
{
    if (a < 2)
        return 1;
    return static_cast<Integer>(
        numtheory::FactorialResidue(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)));
}

std::optional<Integer> CheckDivisor(std::string_view divisor_text)
{
    const std::optional<Integer> k = ToInteger(divisor_text);
    if (!k || *k <= 0)
        return std::nullopt;
    // For k = 1 the left side is the unreduced 1 and the right 0 % 1 = 0, so 1 is refused.
    if (FactorialMod(*k - 1, *k) != (*k - 1) % *k)
        return std::nullopt;
    return k;
}

}  // namespace fattorita
