// Factorials modulo numbers below 2^31, in about sqrt(n) steps (up to
// logarithms) instead of n.
#pragma once

#include "numtheory/modulus.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace numtheory {

// n! mod b for any n and 1 <= b < 2^31, the fastest exact way: 1 for n below
// 2 (not reduced, so 0! mod 1 is 1), 0 once b divides n!; otherwise b is
// factored into prime powers, n! is taken modulo each, and the residues are
// joined by the Chinese remainder theorem.
Residue FactorialResidue(std::uint32_t n, std::uint32_t b);

// n! mod b by the running product, stopping once it reaches 0.
Residue RunningProduct(std::uint32_t n, std::uint32_t b);

// n! mod p for a prime p > n, p >= 64, by shifting sample values. Nothing if
// a rare coincidence of p and n defeats every block size it tries; the
// running product then gives the residue.
std::optional<Residue> FactorialByShifting(std::uint32_t n, std::uint32_t p);

// A prime power q^e that divides a number exactly.
struct PrimePower {
    std::uint32_t prime, exponent, value;
    friend bool operator==(const PrimePower &, const PrimePower &) = default;
};

// The factorisation of b >= 1 by trial division, smallest prime first.
std::vector<PrimePower> Factorize(std::uint32_t b);

}  // namespace numtheory
