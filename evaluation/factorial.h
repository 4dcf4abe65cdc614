// Factorials modulo numbers below 2^31, in about sqrt(n) steps (up to
// logarithms) instead of n. Used by FactorialMod; exposed for the tests.
#pragma once

#include <cstdint>
#include <optional>

namespace fattorita::factorial {

// n! mod b by the running product, stopping once it reaches 0.
std::uint32_t RunningProduct(std::uint32_t n, std::uint32_t b);

// n! mod p for a prime p > n, by shifting sample values (see factorial.cpp).
// Needs p >= 64; nothing if a rare coincidence of p and n defeats every
// block size it tries, so that the caller falls back to the running product.
std::optional<std::uint32_t> ByShifting(std::uint32_t n, std::uint32_t p);

// n! mod b for any n and b >= 1 (1 for n below 2, unreduced), choosing the
// fastest exact way.
std::uint32_t Mod(std::uint32_t n, std::uint32_t b);

}  // namespace fattorita::factorial
