/*
 * Runs the transforms' butterflies, pointwise products and residue join one element at a time in
 * portable C++, and picks the table of functions that callers use. Stages take and leave values
 * below 2p, so either sum of two fits 32 bits and one conditional subtraction restores the bound.
 * Scale and the joins reduce fully instead.
 */
#include "numtheory/ntt_kernels.h"

namespace numtheory::ntt {

namespace {

void ForwardStage(
    const Montgomery &f, std::uint32_t *x, std::uint32_t *y, const std::uint32_t *w, std::size_t h)
{
    const std::uint32_t two_p = 2 * f.p;
    for (std::size_t j = 0; j < h; ++j) {
        const std::uint32_t u = x[j], v = y[j];
        x[j] = f.Below(u + v, two_p);
        // Adding 2p before subtracting v keeps the difference positive and below 4p, which MulLazy
        // accepts because 4p is below 2^32 and the twiddle is below p.
        y[j] = f.MulLazy(u + two_p - v, w[j]);
    }
}

void BackwardStage(
    const Montgomery &f, std::uint32_t *x, std::uint32_t *y, const std::uint32_t *w, std::size_t h)
{
    const std::uint32_t two_p = 2 * f.p;
    for (std::size_t j = 0; j < h; ++j) {
        const std::uint32_t u = x[j], v = f.MulLazy(y[j], w[j]);
        x[j] = f.Below(u + v, two_p);
        y[j] = f.Below(u + two_p - v, two_p);
    }
}

void ForwardShortStages(
    const Montgomery &f, std::uint32_t *a, std::size_t n, const std::uint32_t *roots)
{
    // Halves shrink from 4, or from n / 2 for shorter arrays: n = 4 runs h = 2, then 1, and n = 1
    // runs nothing.
    for (std::size_t h = n < 8 ? n / 2 : 4; h >= 1; h /= 2)
        for (std::size_t s = 0; s < n; s += 2 * h)
            ForwardStage(f, a + s, a + s + h, roots + h, h);
}

void BackwardShortStages(
    const Montgomery &f, std::uint32_t *a, std::size_t n, const std::uint32_t *roots)
{
    for (std::size_t h = 1; h < 8 && h < n; h *= 2)
        for (std::size_t s = 0; s < n; s += 2 * h)
            BackwardStage(f, a + s, a + s + h, roots + h, h);
}

void Multiply(const Montgomery &f, const std::uint32_t *a, const std::uint32_t *b, std::uint32_t *c,
    std::size_t n)
{
    for (std::size_t j = 0; j < n; ++j)
        c[j] = f.MulLazy(a[j], b[j]);
}

void Scale(
    const Montgomery &f, const std::uint32_t *a, std::uint32_t c, std::uint32_t *out, std::size_t n)
{
    for (std::size_t j = 0; j < n; ++j)
        out[j] = f.Mul(a[j], c);
}

void MultiplyModulo(
    Modulus m, const std::uint32_t *a, const std::uint32_t *b, std::uint32_t *out, std::size_t n)
{
    for (std::size_t j = 0; j < n; ++j)
        out[j] = m.Mul(a[j], b[j]);
}

void Join(Modulus m, const Garner &g, const std::uint32_t *r0, const std::uint32_t *r1,
    const std::uint32_t *r2, std::uint32_t *out, std::size_t n)
{
    for (std::size_t j = 0; j < n; ++j) {
        const std::uint32_t t1 = g.f1.Mul(r1[j] + g.p1_multiple - r0[j], g.t1_of_difference);
        // The constant t2_of_t1 already carries the minus sign, so both terms are added; each is
        // below p2, so one subtraction reduces their sum.
        const std::uint32_t t2 = g.f2.Below(
            g.f2.Mul(r2[j] + g.p2_multiple - r0[j], g.t2_of_difference) + g.f2.Mul(t1, g.t2_of_t1),
            g.f2.p);
        // Below 2^61 before its one reduction.
        out[j] = m.Reduce(r0[j] + std::uint64_t{g.p0} * t1 + std::uint64_t{g.p0p1} * t2);
    }
}

}  // namespace

const Kernels &ScalarKernels()
{
    // shoup keeps its default of false, matching the short stages' reads at roots + h.
    static constexpr Kernels kernels{ForwardStage, BackwardStage, ForwardShortStages,
        BackwardShortStages, Multiply, Scale, MultiplyModulo, Join, 1};
    return kernels;
}

const Kernels &BestKernels()
{
    // Widest vectors are tried first, and the static makes the choice once.
    static const Kernels &best = Avx512Kernels() ? *Avx512Kernels()
        : Avx2Kernels()                          ? *Avx2Kernels()
        : Simd128Kernels()                       ? *Simd128Kernels()
                                                 : ScalarKernels();
    return best;
}

}  // namespace numtheory::ntt
