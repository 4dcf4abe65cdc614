// Montgomery arithmetic modulo an odd prime p below 2^30, for the
// transforms. Values are kept in Montgomery form (a 2^32 mod p) and, inside
// the transforms, only below 2p ("lazy"), which saves a comparison on every
// operation; Reduce brings them below p.
#pragma once

#include "numtheory/modulus.h"

#include <cstdint>

namespace numtheory {

struct Montgomery {
    std::uint32_t p, neg_inverse, r2;  // p, -p^-1 mod 2^32, 2^64 mod p

    constexpr explicit Montgomery(std::uint32_t prime) : p(prime), neg_inverse(0), r2(0)
    {
        std::uint32_t inverse = prime;  // Newton's iteration for p^-1 mod 2^32
        for (int i = 0; i < 5; ++i)
            inverse *= 2 - prime * inverse;
        neg_inverse = 0u - inverse;
        r2 = static_cast<std::uint32_t>((UInt128(1) << 64) % prime);
    }

    // t / 2^32 mod p, below 2p, for t < p 2^32.
    constexpr std::uint32_t ReduceLazy(std::uint64_t t) const
    {
        const std::uint32_t q = static_cast<std::uint32_t>(t) * neg_inverse;
        return static_cast<std::uint32_t>((t + std::uint64_t(q) * p) >> 32);
    }
    constexpr std::uint32_t Below(std::uint32_t a, std::uint32_t bound) const
    {
        return a >= bound ? a - bound : a;
    }
    constexpr std::uint32_t Reduce(std::uint64_t t) const { return Below(ReduceLazy(t), p); }
    constexpr std::uint32_t MulLazy(std::uint32_t a, std::uint32_t b) const
    {
        return ReduceLazy(std::uint64_t(a) * b);
    }
    constexpr std::uint32_t Mul(std::uint32_t a, std::uint32_t b) const
    {
        return Reduce(std::uint64_t(a) * b);
    }

    // Into and out of Montgomery form; In takes any a < 2^31.
    constexpr std::uint32_t In(std::uint32_t a) const { return Mul(a, r2); }
    constexpr std::uint32_t Out(std::uint32_t a) const { return Reduce(a); }

    // base^exp, both in Montgomery form.
    constexpr std::uint32_t Pow(std::uint32_t base, std::uint64_t exp) const
    {
        return SquareAndMultiply(
            In(1), base, exp, [this](std::uint32_t a, std::uint32_t b) { return Mul(a, b); });
    }
};

}  // namespace numtheory
