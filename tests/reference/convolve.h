// The convolver's and the shifter's calls as whole answers, for the tests and
// the fuzz target (the program hands them storage that it keeps between
// calls).
#pragma once

#include "numtheory/convolution.h"
#include "numtheory/modulus.h"
#include "numtheory/sample_shift.h"

#include <cstddef>
#include <optional>

namespace reference {

using Values = numtheory::Convolver::Values;

// The ordinary product of a and b (a.size() + b.size() - 1 coefficients),
// through the convolver.
inline Values Convolve(const numtheory::Convolver &convolver, const Values &a, const Values &b)
{
    const std::size_t n = a.size() + b.size() - 1;
    const std::size_t length = numtheory::Convolver::LengthFor(n);
    numtheory::Convolver::Spectrum a_spectrum, b_spectrum;
    convolver.Transform(a, length, a_spectrum);
    convolver.Transform(b, length, b_spectrum);
    Values product;
    convolver.Product(a_spectrum, b_spectrum, 0, n - 1, product);
    return product;
}

// f(a), ..., f(a + d) from the samples f(0..d), through the shifter; nothing
// when a point of the shift meets a sample.
inline std::optional<Values> Shift(const numtheory::SampleShifter &shifter, const Values &samples,
    std::size_t d, numtheory::Residue a)
{
    numtheory::Convolver::Spectrum weights;
    shifter.Weights(samples, weights);
    Values shifted;
    if (!shifter.Shift(weights, d, a, shifted))
        return std::nullopt;
    return shifted;
}

}  // namespace reference
