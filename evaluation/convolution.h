// Products of polynomials whose coefficients are residues modulo any m below
// 2^31. Each product is taken exactly by number-theoretic transforms modulo
// three primes near 2^30 and joined by the Chinese remainder theorem: every
// coefficient of the exact product is below length * m^2 < 2^79, well inside
// the primes' product of about 2^86.
#pragma once

#include "modular.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fattorita {

class Convolver {
public:
    // For transforms of up to max_length points.
    Convolver(const Modulus &modulus, std::size_t max_length);

    // The smallest transform length of at least n points.
    static std::size_t LengthFor(std::size_t n);

    // One operand, transformed once and usable in several products.
    struct Spectrum {
        std::array<std::vector<std::uint32_t>, 3> values;
    };

    // The operand, padded with zeros to length points (a power of two).
    Spectrum Transform(const std::vector<std::uint32_t> &operand, std::size_t length) const;

    // Coefficients first..last (inclusive) of the cyclic product of two
    // spectra of the same length, modulo m. They equal those of the ordinary
    // product when the length exceeds last and both operands' lengths add up
    // to at most length + first + 1: the wrapped-around terms land below first.
    std::vector<std::uint32_t> Product(const Spectrum &a, const Spectrum &b, std::size_t first, std::size_t last) const;

private:
    const Modulus &modulus_;
    std::size_t max_length_;
    std::array<std::vector<std::uint32_t>, 3> roots_, inverse_roots_;
};

}  // namespace fattorita
