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

// What Garner's join of residues r0, r1, r2 modulo the primes p0, p1, p2
// takes: x = r0 + p0 t1 + p0 p1 t2 with
//     t1 = (r1 - r0) / p0 mod p1,   t2 = (r2 - r0 - p0 t1) / (p0 p1) mod p2,
// each a Montgomery product by a constant made for it (c 2^32, so that the
// product's division by 2^32 leaves c), and x mod m = r0 + (p0 mod m) t1 +
// (p0 p1 mod m) t2.
struct Garner {
    Montgomery f1, f2;                       // modulo p1 and p2
    std::uint32_t p1_multiple, p2_multiple;  // 8 p1, 3 p2: above p0, 9 p1 and 4 p2 below 2^31
    std::uint32_t t1_of_difference;          // 1 / p0 mod p1
    std::uint32_t t2_of_difference;          // 1 / (p0 p1) mod p2
    std::uint32_t t2_of_t1;                  // -p0 / (p0 p1) mod p2
    Residue p0, p0p1;                        // modulo m
};

struct Kernels {
    // x, y = x + y, (x - y) w: one forward stage of h butterflies.
    void (*forward_stage)(const Montgomery &f, std::uint32_t *x, std::uint32_t *y,
        const std::uint32_t *w, std::size_t h);
    // x, y = x + y w, x - y w: one backward stage of h butterflies.
    void (*backward_stage)(const Montgomery &f, std::uint32_t *x, std::uint32_t *y,
        const std::uint32_t *w, std::size_t h);
    // The stages shorter than eight over the whole array of n points: the
    // last ones of a forward transform (h = 4, 2, 1), the first ones of a
    // backward transform (h = 1, 2, 4). roots is the whole twiddle table
    // (see shoup).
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
    // out[j] = a[j] b[j] mod m, reduced, for any n and m, where a[j] b[j] <
    // 2^31 m and a[j], b[j] < 2^31: the divisor check's own products. out may
    // be a or b.
    void (*multiply_modulo)(Modulus m, const std::uint32_t *a, const std::uint32_t *b,
        std::uint32_t *out, std::size_t n);
    // out[j] = x mod m for the x below p0 p1 p2 whose residues modulo the
    // transforms' three primes are r0[j], r1[j], r2[j] (Garner's join; see
    // Convolver::Join).
    void (*join)(Modulus m, const Garner &garner, const std::uint32_t *r0, const std::uint32_t *r1,
        const std::uint32_t *r2, std::uint32_t *out, std::size_t n);
    // The shortest transform these kernels take.
    std::size_t min_length;
    // How the stages read their twiddles. Montgomery: entries h .. 2h - 1 of
    // the table hold w^j 2^32 mod p. Shoup: entries 2h .. 3h - 1 hold w^j
    // itself and 3h .. 4h - 1 the quotients floor(w^j 2^32 / p), so that a
    // product by a twiddle needs only the high half of one 64-bit product.
    bool shoup = false;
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
