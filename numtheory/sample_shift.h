// Shifting sample values of a polynomial modulo a prime p: from f(0), ...,
// f(d) of a polynomial f of degree at most d to f(a), ..., f(a + d), with one
// convolution. Lagrange's formula, with the factors that do not depend on k
// taken out, reads
//     f(a + k) = prod_{j=0..d} (a + k - j) * sum_{i=0..d} c_i / (a + k - i),
//     c_i = f(i) / (i! (d - i)! (-1)^(d - i)),
// and the sum is coefficient d + k of the product of the c_i with the
// inverses 1 / (a - d + m), m = 0..2d. It needs the inverses of 1..d, hence
// a prime modulus larger than d.
#pragma once

#include "numtheory/convolution.h"
#include "numtheory/modulus.h"

#include <cstddef>
#include <array>
#include <cstdint>

namespace numtheory {

class SampleShifter {
public:
    using Values = Convolver::Values;

    // For polynomials of degree up to max_degree, modulo the prime p > max_degree.
    SampleShifter(Modulus p, std::size_t max_degree,
        std::pmr::memory_resource *memory = std::pmr::get_default_resource());
    // The memory such a shifter takes, in residues.
    static std::size_t MemoryFor(std::size_t max_degree);

    // The weights c_i of the values f(0..d), transformed for the convolution.
    void Weights(const Values &f, Convolver::Spectrum &weights) const;

    // f(a), ..., f(a + d) from the weights of f(0..d), into out. False if
    // some a - d + m, m = 0..2d, is 0 modulo p: a point of the shift would
    // coincide with one of the samples. Two threads may shift at once, each
    // naming its own working storage (0 or 1).
    bool Shift(const Convolver::Spectrum &weights, std::size_t d, Residue a, Values &out,
        std::size_t thread = 0) const;

private:
    // A shift's working storage, kept between shifts.
    struct Work {
        explicit Work(std::pmr::memory_resource *memory)
            : inverses(memory),
              prefix(memory),
              inverse_prefix(memory),
              sums(memory)
        {
        }
        Values inverses, prefix, inverse_prefix, sums;
    };

    Modulus p_;
    std::size_t max_degree_;
    Convolver convolver_;
    Values factorial_, inverse_factorial_;  // of 0 .. 2 max_degree + 1, or of 0 .. max_degree
    mutable Values weights_;
    mutable std::array<Work, Convolver::kThreads> works_;
};

}  // namespace numtheory
