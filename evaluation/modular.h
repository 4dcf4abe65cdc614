// Arithmetic modulo a 31-bit number, without hardware division.
#pragma once

#include <cstdint>

namespace fattorita {

__extension__ using UInt128 = unsigned __int128;

// x mod m for x < 2^63 and 1 <= m < 2^31, by Barrett reduction: one high
// multiplication by a precomputed 2^64 / m and one correction.
class Modulus {
public:
    explicit Modulus(std::uint64_t m) : m_(m), inverse_(UINT64_MAX / m) {}

    std::uint64_t value() const { return m_; }

    std::uint64_t operator()(std::uint64_t x) const
    {
        const auto q = static_cast<std::uint64_t>((UInt128(x) * inverse_) >> 64);
        const std::uint64_t r = x - q * m_;  // below 2m
        return r >= m_ ? r - m_ : r;
    }

    std::uint64_t Mul(std::uint64_t a, std::uint64_t b) const { return (*this)(a * b); }

    std::uint64_t Power(std::uint64_t base, std::uint64_t exp) const
    {
        std::uint64_t result = (*this)(1);
        base = (*this)(base);
        for (; exp != 0; exp >>= 1) {
            if (exp & 1)
                result = Mul(result, base);
            base = Mul(base, base);
        }
        return result;
    }

    // The inverse of a modulo m when they are coprime, else 0.
    std::uint64_t Inverse(std::uint64_t a) const
    {
        std::int64_t r0 = static_cast<std::int64_t>(m_), r1 = static_cast<std::int64_t>((*this)(a));
        std::int64_t t0 = 0, t1 = 1;
        while (r1 != 0) {
            const std::int64_t q = r0 / r1;
            const std::int64_t r2 = r0 - q * r1, t2 = t0 - q * t1;
            r0 = r1, r1 = r2, t0 = t1, t1 = t2;
        }
        if (r0 != 1)
            return 0;
        return static_cast<std::uint64_t>(t0 < 0 ? t0 + static_cast<std::int64_t>(m_) : t0);
    }

private:
    std::uint64_t m_;
    std::uint64_t inverse_;
};

}  // namespace fattorita
