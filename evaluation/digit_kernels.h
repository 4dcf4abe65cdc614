// The inner loops of the digit pass, as a table of functions: plain C++
// everywhere, AVX2 where the processor has it, SIMD128 in the browser. All
// compute the same values; each fold takes the table as it is made.
#pragma once

#include "numtheory/modulus.h"

#include <cstddef>

namespace fattorita {

struct DigitKernels {
    // (r 10^n + the value of the n characters from p) mod m, for r below m.
    // Clears digits when one of the characters is not a digit; the residue
    // is then of no use.
    numtheory::Residue (*fold)(
        numtheory::Modulus m, numtheory::Residue r, const char *p, std::size_t n, bool &digits);
    numtheory::Residue (*fold16)(
        numtheory::Modulus m, numtheory::Residue r, const char16_t *p, std::size_t n, bool &digits);
    // How many of the n characters from p are digits, counted back from the last.
    std::size_t (*trailing)(const char *p, std::size_t n);
    std::size_t (*trailing16)(const char16_t *p, std::size_t n);
};

const DigitKernels &ScalarDigitKernels();

// The AVX2 kernels, or nothing where the processor (or the build) has none.
const DigitKernels *Avx2DigitKernels();

// WebAssembly's SIMD128 kernels, or nothing outside the browser's build.
const DigitKernels *Simd128DigitKernels();

}  // namespace fattorita
