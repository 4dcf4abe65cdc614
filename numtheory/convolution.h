// Products of polynomials whose coefficients are residues modulo any m below
// 2^31. Each product is taken exactly by number-theoretic transforms modulo
// three primes near 2^30 and joined by the Chinese remainder theorem: every
// coefficient of the exact product is below length * m^2 < 2^79, well inside
// the primes' product of about 2^86.
#pragma once

#include "numtheory/modulus.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace numtheory {

namespace ntt {
struct Kernels;
}

class Convolver {
public:
    using Values = std::vector<Residue>;

    // For transforms of up to max_length points, with the fastest kernels
    // the processor runs unless others are given (the tests compare them).
    Convolver(Modulus modulus, std::size_t max_length);
    Convolver(Modulus modulus, std::size_t max_length, const ntt::Kernels &kernels);

    // The transform length for n points: the next power of two.
    static std::size_t LengthFor(std::size_t n);

    // One operand, transformed once and usable in several products.
    struct Spectrum {
        std::array<Values, 3> values;
        std::size_t length() const { return values[0].size(); }
    };

    // The operand, padded with zeros to length points, a power of two of at
    // most max_length and at least the operand's size.
    Spectrum Transform(const Values &operand, std::size_t length) const;

    // Coefficients first..last (inclusive) of the cyclic product of two
    // spectra of the same length, modulo m. They equal those of the ordinary
    // product when the length exceeds last and both operands' lengths add up
    // to at most length + first + 1: the wrapped-around terms land below first.
    Values Product(const Spectrum &a, const Spectrum &b, std::size_t first, std::size_t last) const;

private:
    Modulus modulus_;
    std::size_t max_length_;
    const ntt::Kernels &kernels_;
    std::array<Values, 3> roots_, inverse_roots_;
};

}  // namespace numtheory
