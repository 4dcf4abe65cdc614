// Residues modulo a number below 2^31 and the operations on them, and the
// Chinese remainder theorem that joins residues modulo two coprime numbers.
//
// Residues are 32-bit values below the modulus; every operation takes and
// gives reduced residues, so a formula reads as it is written:
// m.Mul(m.Sub(b, a), inverse) is (b - a) * inverse mod m.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace numtheory {

__extension__ using UInt128 = unsigned __int128;

using Residue = std::uint32_t;

// The high 64 bits of the 128-bit product x y. WebAssembly has no such
// product: it would be a call for a whole 128 by 128 product, so there it is
// made of the four 32 by 32 bit ones.
constexpr std::uint64_t MulHigh(std::uint64_t x, std::uint64_t y)
{
#if defined(__wasm__)
    const std::uint64_t x_low = x & 0xFFFFFFFF, x_high = x >> 32, y_low = y & 0xFFFFFFFF,
                        y_high = y >> 32;
    const std::uint64_t low_high = x_low * y_high, high_low = x_high * y_low;
    const std::uint64_t middle
        = (x_low * y_low >> 32) + (low_high & 0xFFFFFFFF) + (high_low & 0xFFFFFFFF);
    return x_high * y_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32);
#else
    return static_cast<std::uint64_t>((UInt128(x) * y) >> 64);
#endif
}

// base^exp by repeated squaring, for any product and its one.
template <class T, class Multiply>
constexpr T SquareAndMultiply(T one, T base, std::uint64_t exp, Multiply mul)
{
    T result = one;
    for (; exp != 0; exp >>= 1) {
        if (exp & 1)
            result = mul(result, base);
        base = mul(base, base);
    }
    return result;
}

// Arithmetic modulo m, 1 <= m < 2^31. Small enough to pass by value. The
// remainder is Barrett's: one high multiplication by 2^64 / m and one
// correction, no hardware division.
class Modulus {
public:
    constexpr explicit Modulus(std::uint32_t m) : m_(m), inverse_(m == 0 ? 0 : UINT64_MAX / m)
    {
        if (m == 0 || m >= 1u << 31)
            throw std::invalid_argument("a modulus must be between 1 and 2^31 - 1");
    }

    constexpr std::uint32_t value() const { return m_; }

    // x mod m for any x below 2^63.
    constexpr Residue Reduce(std::uint64_t x) const
    {
        const std::uint64_t q = MulHigh(x, inverse_);
        const std::uint64_t r = x - q * m_;  // below 2m
        return static_cast<Residue>(r >= m_ ? r - m_ : r);
    }

    constexpr Residue Add(Residue a, Residue b) const
    {
        const Residue sum = a + b;  // below 2^32
        return sum >= m_ ? sum - m_ : sum;
    }
    constexpr Residue Sub(Residue a, Residue b) const { return a >= b ? a - b : a + (m_ - b); }
    constexpr Residue Neg(Residue a) const { return a == 0 ? 0 : m_ - a; }
    constexpr Residue Mul(Residue a, Residue b) const { return Reduce(std::uint64_t(a) * b); }

    constexpr Residue Pow(Residue base, std::uint64_t exp) const
    {
        return SquareAndMultiply(
            Reduce(1), base, exp, [this](Residue a, Residue b) { return Mul(a, b); });
    }

    // The inverse of a when a and m are coprime, else 0.
    constexpr Residue Inv(Residue a) const
    {
        // Extended Euclid on (m, a), keeping only the coefficient of a.
        std::int64_t r0 = m_, r1 = a, t0 = 0, t1 = 1;
        while (r1 != 0) {
            const std::int64_t q = r0 / r1;
            const std::int64_t r2 = r0 - q * r1, t2 = t0 - q * t1;
            r0 = r1, r1 = r2, t0 = t1, t1 = t2;
        }
        if (r0 != 1)
            return 0;
        return static_cast<Residue>(t0 < 0 ? t0 + m_ : t0);
    }

private:
    std::uint32_t m_;
    std::uint64_t inverse_;
};

// The Chinese remainder theorem for coprime m1 and m2 (m2 below 2^31): the
// x below m1 m2 with x = a (mod m1) and x = b (mod m2) is a + m1 t, where
// t = (b - a) / m1 mod m2 (Garner's form). Each step needs only the one
// inverse of m1 modulo m2, computed once.
class CrtJoin {
public:
    constexpr CrtJoin(std::uint64_t m1, std::uint32_t m2)
        : m1_(m1),
          m2_(m2),
          inverse_(m2_.Inv(m2_.Reduce(m1)))
    {
        if (inverse_ == 0 && m2 != 1)
            throw std::invalid_argument("the moduli of a join must be coprime");
    }

    // t, for a residue a modulo m1 (below 2^63) and b modulo m2.
    constexpr Residue Step(std::uint64_t a, Residue b) const
    {
        return m2_.Mul(m2_.Sub(b, m2_.Reduce(a)), inverse_);
    }

    // x itself; m1 m2 must fit in 64 bits.
    constexpr std::uint64_t Join(std::uint64_t a, Residue b) const { return a + m1_ * Step(a, b); }

private:
    std::uint64_t m1_;
    Modulus m2_;
    Residue inverse_;
};

// floor(sqrt(n)).
constexpr std::uint32_t IntegerSqrt(std::uint64_t n)
{
    // Newton's iteration from above never undershoots and stops at the floor.
    if (n < 2)
        return static_cast<std::uint32_t>(n);
    std::uint64_t x = n, y = n / 2 + n % 2;
    while (y < x)
        x = y, y = (x + n / x) / 2;
    return static_cast<std::uint32_t>(x);
}

}  // namespace numtheory
