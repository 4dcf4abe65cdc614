// Products of polynomials whose coefficients are residues modulo any m below
// 2^31. Each product is taken exactly by number-theoretic transforms modulo
// three primes near 2^30 and joined by the Chinese remainder theorem: every
// coefficient of the exact product is below length * m^2, at most
// 2^23 * 2^62 = 2^85 for the longest transform, inside the primes' product
// of about 2^86.
#pragma once

#include "numtheory/modulus.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <vector>

namespace numtheory {

namespace ntt {
struct Kernels;
}

class Convolver {
public:
    // Vectors take their memory where the caller says (a Workspace for a
    // long computation), else from the heap.
    using Values = std::pmr::vector<Residue>;

    // For transforms of up to max_length points, with the fastest kernels
    // the processor runs unless others are given (the tests compare them).
    explicit Convolver(Modulus modulus, std::size_t max_length,
        std::pmr::memory_resource *memory = std::pmr::get_default_resource());
    Convolver(Modulus modulus, std::size_t max_length, const ntt::Kernels &kernels,
        std::pmr::memory_resource *memory = std::pmr::get_default_resource());

    // Products may be taken on this many threads at once, each naming its
    // own working storage (0 or 1).
    static constexpr std::size_t kThreads = 2;

    // The kernels it runs (those given, or the fastest).
    const ntt::Kernels &kernels() const { return kernels_; }

    // The transform length for n points: the next power of two.
    static std::size_t LengthFor(std::size_t n);
    // The memory a convolver for max_length points takes, in residues.
    static std::size_t MemoryFor(std::size_t max_length);

    // One operand, transformed once and usable in several products.
    struct Spectrum {
        explicit Spectrum(std::pmr::memory_resource *memory = std::pmr::get_default_resource())
            : values{Values(memory), Values(memory), Values(memory)}
        {
        }
        std::array<Values, 3> values;
        std::size_t length() const { return values[0].size(); }
    };

    // The operand, padded with zeros to length points, a power of two of at
    // most max_length and at least the operand's size. The spectrum's
    // storage is reused: a caller that transforms again and again keeps one.
    void Transform(const Values &operand, std::size_t length, Spectrum &spectrum) const;

    // Coefficients first..last (inclusive) of the cyclic product of two
    // spectra of the same length, modulo m, into out. They equal those of the
    // ordinary product when the length exceeds last and both operands'
    // lengths add up to at most length + first + 1: the wrapped-around terms
    // land below first.
    void Product(const Spectrum &a, const Spectrum &b, std::size_t first, std::size_t last,
        Values &out, std::size_t thread = 0) const;
    // The same with b not yet transformed, padded to a's length.
    void Product(const Spectrum &a, const Values &b, std::size_t first, std::size_t last,
        Values &out, std::size_t thread = 0) const;

private:
    // One transform's worth of work and the kept coefficients modulo each
    // prime, held between calls so that a long computation allocates them
    // once; one for each thread.
    struct Work {
        explicit Work(std::pmr::memory_resource *memory)
            : values(memory),
              residues{Values(memory), Values(memory), Values(memory)}
        {
        }
        Values values;
        std::array<Values, 3> residues;
    };

    void TransformModulo(
        std::size_t prime, const Values &operand, std::size_t length, Values &values) const;
    // work.values = the inverse transform of a b modulo the prime.
    void MultiplyModulo(std::size_t prime, const Values &a, const Values &b, Work &work) const;
    // Coefficients first..last of work.values into work.residues[prime].
    void KeepModulo(std::size_t prime, std::size_t first, std::size_t last, Work &work) const;
    // The residues joined into out, modulo m.
    void Join(const Work &work, Values &out) const;

    Modulus modulus_;
    std::size_t max_length_;
    const ntt::Kernels &kernels_;
    std::array<Values, 3> roots_, inverse_roots_;
    // The same twiddles in the form the kernels read, where that is Shoup's.
    std::array<Values, 3> kernel_roots_, kernel_inverse_roots_;
    mutable std::array<Work, kThreads> works_;
};

}  // namespace numtheory
