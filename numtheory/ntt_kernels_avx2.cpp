// The transforms' kernels with AVX2: eight 32-bit lanes at a time, each
// Montgomery product as two sets of four 64-bit products. Built for every
// x86-64 processor and chosen at run time, so each function carries its
// own target.

#include "numtheory/ntt_kernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstring>

namespace numtheory::ntt {

namespace {

#define AVX2 [[gnu::target("avx2")]]

AVX2 __m256i Load(const std::uint32_t *p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}
AVX2 void Store(std::uint32_t *p, __m256i x)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), x);
}

struct Lanes {
    __m256i p, two_p, neg_inverse;

    AVX2 explicit Lanes(const Montgomery &f)
        : p(_mm256_set1_epi32(static_cast<int>(f.p))),
          two_p(_mm256_set1_epi32(static_cast<int>(2 * f.p))),
          neg_inverse(_mm256_set1_epi32(static_cast<int>(f.neg_inverse)))
    {
    }

    AVX2 __m256i Below2p(__m256i x) const
    {
        return _mm256_min_epu32(x, _mm256_sub_epi32(x, two_p));
    }
    AVX2 __m256i Sum(__m256i u, __m256i v) const { return Below2p(_mm256_add_epi32(u, v)); }
    // u - v + 2p, below 4p: what a product takes.
    AVX2 __m256i LazyDifference(__m256i u, __m256i v) const
    {
        return _mm256_sub_epi32(_mm256_add_epi32(u, two_p), v);
    }

    AVX2 __m256i MulLazy(__m256i a, __m256i b) const
    {
        const __m256i even = _mm256_mul_epu32(a, b);
        const __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(a, 32), _mm256_srli_epi64(b, 32));
        const __m256i even_q = _mm256_mul_epu32(even, neg_inverse);
        const __m256i odd_q = _mm256_mul_epu32(odd, neg_inverse);
        const __m256i even_sum = _mm256_add_epi64(even, _mm256_mul_epu32(even_q, p));
        const __m256i odd_sum = _mm256_add_epi64(odd, _mm256_mul_epu32(odd_q, p));
        return _mm256_blend_epi32(_mm256_srli_epi64(even_sum, 32), odd_sum, 0b10101010);
    }

    // The forward butterfly: u, v = u + v, (u - v) w.
    AVX2 void Forward(__m256i &u, __m256i &v, __m256i w) const
    {
        const __m256i sum = Sum(u, v);
        v = MulLazy(LazyDifference(u, v), w);
        u = sum;
    }
    // The forward butterfly where every twiddle is 1.
    AVX2 void Forward(__m256i &u, __m256i &v) const
    {
        const __m256i sum = Sum(u, v);
        v = Below2p(LazyDifference(u, v));
        u = sum;
    }
    // The backward butterfly, t = v w already taken: u, v = u + t, u - t.
    AVX2 void Backward(__m256i &u, __m256i &v, __m256i t) const
    {
        const __m256i sum = Sum(u, t);
        v = Below2p(LazyDifference(u, t));
        u = sum;
    }
};

AVX2 void ForwardStage(
    const Montgomery &f, std::uint32_t *x, std::uint32_t *y, const std::uint32_t *w, std::size_t h)
{
    const Lanes lanes(f);
    for (std::size_t j = 0; j < h; j += 8) {
        __m256i u = Load(x + j), v = Load(y + j);
        lanes.Forward(u, v, Load(w + j));
        Store(x + j, u);
        Store(y + j, v);
    }
}

AVX2 void BackwardStage(
    const Montgomery &f, std::uint32_t *x, std::uint32_t *y, const std::uint32_t *w, std::size_t h)
{
    const Lanes lanes(f);
    for (std::size_t j = 0; j < h; j += 8) {
        __m256i u = Load(x + j), v = Load(y + j);
        lanes.Backward(u, v, lanes.MulLazy(v, Load(w + j)));
        Store(x + j, u);
        Store(y + j, v);
    }
}

// In the stages of h = 4, 2 and 1 a stage's halves are shorter than a
// vector: each block of 16 values is loaded as two vectors and shuffled so
// that u and v each hold eight values of the same role.
AVX2 __m256i TwiddlesOfStage4(const std::uint32_t *roots)
{
    return _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(roots + 4)));
}

AVX2 __m256i TwiddlesOfStage2(const std::uint32_t *roots)
{
    std::uint64_t pair;
    std::memcpy(&pair, roots + 2, sizeof pair);
    return _mm256_set1_epi64x(static_cast<long long>(pair));
}

AVX2 __m256i EvenLanes(__m256i x, __m256i y)
{
    return _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(x), _mm256_castsi256_ps(y), 0x88));
}

AVX2 __m256i OddLanes(__m256i x, __m256i y)
{
    return _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(x), _mm256_castsi256_ps(y), 0xDD));
}

AVX2 void ForwardShortStages(
    const Montgomery &f, std::uint32_t *a, std::size_t n, const std::uint32_t *roots)
{
    const Lanes lanes(f);
    const __m256i w4 = TwiddlesOfStage4(roots), w2 = TwiddlesOfStage2(roots);
    for (std::size_t s = 0; s < n; s += 16) {
        __m256i x = Load(a + s), y = Load(a + s + 8);
        // h = 4: the 128-bit halves.
        __m256i u = _mm256_permute2x128_si256(x, y, 0x20),
                v = _mm256_permute2x128_si256(x, y, 0x31);
        lanes.Forward(u, v, w4);
        x = _mm256_permute2x128_si256(u, v, 0x20), y = _mm256_permute2x128_si256(u, v, 0x31);
        // h = 2: the 64-bit halves.
        u = _mm256_unpacklo_epi64(x, y), v = _mm256_unpackhi_epi64(x, y);
        lanes.Forward(u, v, w2);
        x = _mm256_unpacklo_epi64(u, v), y = _mm256_unpackhi_epi64(u, v);
        // h = 1: even and odd elements.
        u = EvenLanes(x, y), v = OddLanes(x, y);
        lanes.Forward(u, v);
        Store(a + s, _mm256_unpacklo_epi32(u, v));
        Store(a + s + 8, _mm256_unpackhi_epi32(u, v));
    }
}

// The mirror of ForwardShortStages: h = 1, 2, 4.
AVX2 void BackwardShortStages(
    const Montgomery &f, std::uint32_t *a, std::size_t n, const std::uint32_t *roots)
{
    const Lanes lanes(f);
    const __m256i w4 = TwiddlesOfStage4(roots), w2 = TwiddlesOfStage2(roots);
    for (std::size_t s = 0; s < n; s += 16) {
        __m256i x = Load(a + s), y = Load(a + s + 8);
        __m256i u = EvenLanes(x, y), v = OddLanes(x, y);
        lanes.Backward(u, v, v);
        x = _mm256_unpacklo_epi32(u, v), y = _mm256_unpackhi_epi32(u, v);
        u = _mm256_unpacklo_epi64(x, y), v = _mm256_unpackhi_epi64(x, y);
        lanes.Backward(u, v, lanes.MulLazy(v, w2));
        x = _mm256_unpacklo_epi64(u, v), y = _mm256_unpackhi_epi64(u, v);
        u = _mm256_permute2x128_si256(x, y, 0x20), v = _mm256_permute2x128_si256(x, y, 0x31);
        lanes.Backward(u, v, lanes.MulLazy(v, w4));
        Store(a + s, _mm256_permute2x128_si256(u, v, 0x20));
        Store(a + s + 8, _mm256_permute2x128_si256(u, v, 0x31));
    }
}

AVX2 void Multiply(const Montgomery &f, const std::uint32_t *a, const std::uint32_t *b,
    std::uint32_t *c, std::size_t n)
{
    const Lanes lanes(f);
    for (std::size_t j = 0; j < n; j += 8)
        Store(c + j, lanes.MulLazy(Load(a + j), Load(b + j)));
}

AVX2 void Scale(
    const Montgomery &f, const std::uint32_t *a, std::uint32_t c, std::uint32_t *out, std::size_t n)
{
    const Lanes lanes(f);
    const __m256i factor = _mm256_set1_epi32(static_cast<int>(c));
    std::size_t j = 0;
    for (; j + 8 <= n; j += 8) {
        const __m256i x = lanes.MulLazy(Load(a + j), factor);
        Store(out + j, _mm256_min_epu32(x, _mm256_sub_epi32(x, lanes.p)));
    }
    for (; j < n; ++j)
        out[j] = f.Mul(a[j], c);
}

#undef AVX2

}  // namespace

const Kernels *Avx2Kernels()
{
    // Stages of eight or more butterflies, and blocks of sixteen points.
    // The divisor check's own products are the plain ones: few beside the transforms'.
    static const Kernels kernels{ForwardStage, BackwardStage, ForwardShortStages,
        BackwardShortStages, Multiply, Scale, ScalarKernels().multiply_modulo, ScalarKernels().join,
        16};
    static const bool have = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return have ? &kernels : nullptr;
}

}  // namespace numtheory::ntt

#else

namespace numtheory::ntt {

const Kernels *Avx2Kernels() { return nullptr; }  // not an x86-64 processor

}  // namespace numtheory::ntt

#endif
