#include "divisor.h"

#include <cstdint>

namespace fattorita {

Integer FactorialMod(Integer a, Integer b)
{
    if (a < 2)
        return 1;
    // 64-bit products keep every step exact for the whole Integer range of b.
    const auto modulus = static_cast<std::uint64_t>(b);
    std::uint64_t r = 1 % modulus;
    for (std::uint64_t f = 2; f <= static_cast<std::uint64_t>(a) && r != 0; ++f)
        r = r * (f % modulus) % modulus;  // once 0, the product stays 0
    return static_cast<Integer>(r);
}

std::optional<Integer> CheckDivisor(std::string_view divisor_text)
{
    const std::optional<Integer> k = ToInteger(divisor_text);
    if (!k || *k <= 0)
        return std::nullopt;
    if (FactorialMod(*k - 1, *k) != (*k - 1) % *k)
        return std::nullopt;
    return k;
}

}  // namespace fattorita
