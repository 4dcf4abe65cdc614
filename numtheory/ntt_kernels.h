// The inner loops of the number-theoretic transforms, as a table of
// functions: plain C++ everywhere, AVX2 or AVX-512 where the processor has
// it, SIMD128 in the browser. The table is chosen once; all tables compute
// the same values.
//
// Forward transforms are decimation in frequency (natural order in,
// bit-reversed out), backward ones decimation in time (bit-reversed in,
// natural out). Values stay below 2p throughout. A stage of half-length h
// pairs x[j] with y[j] = x[j + h] under the twiddles w[0..h-1].
#pragma once

#include "numtheory/montgomery.h"

#include <cstddef>
#include <cstdint>

namespace numtheory::ntt {

struct Kernels {
    // x, y = x + y, (x - y) w: one forward stage of h butterflies.
    void (*forward_stage)(const Montgomery &f, std::uint32_t *x, std::uint32_t *y,
        const std::uint32_t *w, std::size_t h);
    // x, y = x + y w, x - y w: one backward stage of h butterflies.
    void (*backward_stage)(const Montgomery &f, std::uint32_t *x, std::uint32_t *y,
        const std::uint32_t *w, std::size_t h);
    // The stages shorter than eight over the whole array of n points: the
    // last ones of a forward transform (h = 4, 2, 1), the first ones of a
    // backward transform (h = 1, 2, 4). roots is the twiddle table, whose
    // entries h .. 2h - 1 belong to stage h.
    void (*forward_short_stages)(
        const Montgomery &f, std::uint32_t *a, std::size_t n, const std::uint32_t *roots);
    void (*backward_short_stages)(
        const Montgomery &f, std::uint32_t *a, std::size_t n, const std::uint32_t *roots);
    // c[j] = a[j] b[j] / 2^32, lazily reduced.
    void (*multiply)(const Montgomery &f, const std::uint32_t *a, const std::uint32_t *b,
        std::uint32_t *c, std::size_t n);
    // out[j] = a[j] c / 2^32 mod p, below p, for any n and a[j] c < p 2^32:
    // into Montgomery form (c = 2^64 mod p) and out of it.
    void (*scale)(const Montgomery &f, const std::uint32_t *a, std::uint32_t c, std::uint32_t *out,
        std::size_t n);
    // The shortest transform these kernels take.
    std::size_t min_length;
};

const Kernels &ScalarKernels();

// The AVX2 kernels, or nothing where the processor (or the build) has none.
const Kernels *Avx2Kernels();
// The AVX-512 kernels (with AVX2's for what is shorter than their vectors),
// or nothing.
const Kernels *Avx512Kernels();
// WebAssembly's SIMD128 kernels, or nothing outside the browser's build.
const Kernels *Simd128Kernels();

// The fastest kernels this processor runs.
const Kernels &BestKernels();

}  // namespace numtheory::ntt
