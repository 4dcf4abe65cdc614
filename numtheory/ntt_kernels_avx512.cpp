// The transforms' kernels with AVX-512: the stages of sixteen butterflies or
// more and the pointwise products sixteen 32-bit lanes at a time, each
// Montgomery product as two sets of eight 64-bit products; the shorter
// stages are the AVX2 kernels'. Built for every x86-64 processor and chosen
// at run time, so each function carries its own target.

#include "numtheory/ntt_kernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

// GCC 12's AVX-512 intrinsics pass an undefined vector where no lanes are
// masked, which its own analysis reports as used uninitialized (fixed in
// GCC 13).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace numtheory::ntt {

namespace {

#define AVX512 [[gnu::target("avx512f")]]

constexpr std::size_t kLanes = 16;

AVX512 __m512i Load(const std::uint32_t *p) { return _mm512_loadu_si512(p); }
AVX512 void Store(std::uint32_t *p, __m512i x) { _mm512_storeu_si512(p, x); }

struct Lanes {
    __m512i p, two_p, neg_inverse;

    AVX512 explicit Lanes(const Montgomery &f)
        : p(_mm512_set1_epi32(static_cast<int>(f.p))),
          two_p(_mm512_set1_epi32(static_cast<int>(2 * f.p))),
          neg_inverse(_mm512_set1_epi32(static_cast<int>(f.neg_inverse)))
    {
    }

    AVX512 __m512i Below(__m512i x, __m512i bound) const
    {
        return _mm512_min_epu32(x, _mm512_sub_epi32(x, bound));
    }
    AVX512 __m512i Sum(__m512i u, __m512i v) const { return Below(_mm512_add_epi32(u, v), two_p); }
    // u - v + 2p, below 4p: what a product takes.
    AVX512 __m512i LazyDifference(__m512i u, __m512i v) const
    {
        return _mm512_sub_epi32(_mm512_add_epi32(u, two_p), v);
    }

    AVX512 __m512i MulLazy(__m512i a, __m512i b) const
    {
        const __m512i even = _mm512_mul_epu32(a, b);
        const __m512i odd = _mm512_mul_epu32(_mm512_srli_epi64(a, 32), _mm512_srli_epi64(b, 32));
        const __m512i even_sum
            = _mm512_add_epi64(even, _mm512_mul_epu32(_mm512_mul_epu32(even, neg_inverse), p));
        const __m512i odd_sum
            = _mm512_add_epi64(odd, _mm512_mul_epu32(_mm512_mul_epu32(odd, neg_inverse), p));
        return _mm512_mask_blend_epi32(0xAAAA, _mm512_srli_epi64(even_sum, 32), odd_sum);
    }
};

AVX512 void ForwardStage(
    const Montgomery &f, std::uint32_t *x, std::uint32_t *y, const std::uint32_t *w, std::size_t h)
{
    if (h < kLanes) {
        Avx2Kernels()->forward_stage(f, x, y, w, h);
        return;
    }
    const Lanes lanes(f);
    for (std::size_t j = 0; j < h; j += kLanes) {
        const __m512i u = Load(x + j), v = Load(y + j);
        Store(x + j, lanes.Sum(u, v));
        Store(y + j, lanes.MulLazy(lanes.LazyDifference(u, v), Load(w + j)));
    }
}

AVX512 void BackwardStage(
    const Montgomery &f, std::uint32_t *x, std::uint32_t *y, const std::uint32_t *w, std::size_t h)
{
    if (h < kLanes) {
        Avx2Kernels()->backward_stage(f, x, y, w, h);
        return;
    }
    const Lanes lanes(f);
    for (std::size_t j = 0; j < h; j += kLanes) {
        const __m512i u = Load(x + j), t = lanes.MulLazy(Load(y + j), Load(w + j));
        Store(x + j, lanes.Sum(u, t));
        Store(y + j, lanes.Below(lanes.LazyDifference(u, t), lanes.two_p));
    }
}

// n is a multiple of 16: these kernels take no shorter transform.
AVX512 void Multiply(const Montgomery &f, const std::uint32_t *a, const std::uint32_t *b,
    std::uint32_t *c, std::size_t n)
{
    const Lanes lanes(f);
    for (std::size_t j = 0; j < n; j += kLanes)
        Store(c + j, lanes.MulLazy(Load(a + j), Load(b + j)));
}

AVX512 void Scale(
    const Montgomery &f, const std::uint32_t *a, std::uint32_t c, std::uint32_t *out, std::size_t n)
{
    const Lanes lanes(f);
    const __m512i factor = _mm512_set1_epi32(static_cast<int>(c));
    std::size_t j = 0;
    for (; j + kLanes <= n; j += kLanes)
        Store(out + j, lanes.Below(lanes.MulLazy(Load(a + j), factor), lanes.p));
    Avx2Kernels()->scale(f, a + j, c, out + j, n - j);
}

#undef AVX512

}  // namespace

const Kernels *Avx512Kernels()
{
    static const bool have
        = (__builtin_cpu_init(), __builtin_cpu_supports("avx512f")) && Avx2Kernels();
    if (!have)
        return nullptr;
    static const Kernels kernels{ForwardStage, BackwardStage, Avx2Kernels()->forward_short_stages,
        Avx2Kernels()->backward_short_stages, Multiply, Scale, Avx2Kernels()->multiply_modulo,
        Avx2Kernels()->join, 16};
    return &kernels;
}

}  // namespace numtheory::ntt

#else

namespace numtheory::ntt {

const Kernels *Avx512Kernels() { return nullptr; }  // not an x86-64 processor

}  // namespace numtheory::ntt

#endif
