/*
 * Multiplies sequences of residues by number-theoretic transforms modulo three primes, then joins
 * the three results by the Chinese remainder theorem and reduces them modulo the caller's modulus.
 * Transform turns an operand into a spectrum, which can serve several products; Product multiplies
 * two spectra of equal length point by point and transforms back. Forward leaves its output in
 * bit-reversed order and Backward expects just that, so nothing is ever permuted. Root tables are
 * built once, in the constructor. Long stages run on AVX2 where the processor has it, otherwise
 * scalar loops compute the same residues.
 */
#include "convolution.h"

#include <cassert>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
// Says only that the AVX2 code can be compiled; whether the processor can run it is asked at run
// time by HaveAvx2.
#define FATTORITA_AVX2 1
#endif

namespace fattorita {

namespace {

// Montgomery arithmetic modulo a prime p below 2^30. Inside the transforms
// values are only kept below 2p ("lazy"), which saves a comparison on every
// operation; Reduce brings them below p.
struct Montgomery {
    // neg_inverse is -1/p mod 2^32, used to clear the low half of a product; r2 is 2^64 mod p, the
    // factor that brings a value into Montgomery form.
    std::uint32_t p, neg_inverse, r2;

    explicit constexpr Montgomery(std::uint32_t prime) : p(prime), neg_inverse(0), r2(0)
    {
        // An odd p is its own inverse modulo 8, so three bits are right at the start. Each round
        // doubles them: 6, 12, 24, 48; four rounds cover the 32 bits and the fifth changes
        // nothing.
        std::uint32_t inverse = prime;  // Newton's iteration for p^-1 mod 2^32
        for (int i = 0; i < 5; ++i)
            inverse *= 2 - prime * inverse;
        neg_inverse = 0u - inverse;
        r2 = static_cast<std::uint32_t>((UInt128(1) << 64) % prime);
    }

    // t / 2^32 mod p, below 2p, for t < p 2^32.
    constexpr std::uint32_t ReduceLazy(std::uint64_t t) const
    {
        // q is chosen so that the low 32 bits of t + q p are zero, which makes the shift an exact
        // division. Both terms are below p 2^32, so the sum fits 64 bits and the result is below
        // 2p.
        const std::uint32_t q = static_cast<std::uint32_t>(t) * neg_inverse;
        return static_cast<std::uint32_t>((t + std::uint64_t(q) * p) >> 32);
    }
    // Subtracts once at most, so a must be below twice the bound.
    constexpr std::uint32_t Below(std::uint32_t a, std::uint32_t bound) const { return a >= bound ? a - bound : a; }
    constexpr std::uint32_t Reduce(std::uint64_t t) const { return Below(ReduceLazy(t), p); }
    // Both factors may be below 2p: their product is below 4p^2, and that is below p 2^32 because
    // p is below 2^30. A larger prime would break this.
    constexpr std::uint32_t MulLazy(std::uint32_t a, std::uint32_t b) const { return ReduceLazy(std::uint64_t(a) * b); }
    constexpr std::uint32_t Mul(std::uint32_t a, std::uint32_t b) const { return Reduce(std::uint64_t(a) * b); }
    // Takes any 32-bit a, reduced or not, since r2 is below p; the result is a 2^32 mod p.
    constexpr std::uint32_t In(std::uint32_t a) const { return Mul(a, r2); }
    constexpr std::uint32_t Out(std::uint32_t a) const { return Reduce(a); }
    constexpr std::uint32_t Power(std::uint32_t base, std::uint64_t exp) const  // Montgomery form in and out
    {
        // Square and multiply from the lowest bit: for exp = 5, binary 101, the result takes base
        // and then base^4. An exponent of 0 gives 1 in Montgomery form.
        std::uint32_t result = In(1);
        for (; exp != 0; exp >>= 1) {
            if (exp & 1)
                result = Mul(result, base);
            base = Mul(base, base);
        }
        return result;
    }
};

// Primes p = c * 2^k + 1 with 3 as a primitive root.
constexpr std::array<std::uint32_t, 3> kPrimes = {998244353, 167772161, 469762049};
constexpr std::array<Montgomery, 3> kFields = {Montgomery(kPrimes[0]), Montgomery(kPrimes[1]), Montgomery(kPrimes[2])};

// Twiddles of every stage in one table: entries h .. 2h - 1 hold w^0 .. w^(h-1)
// for w a primitive (2h)-th root of unity.
std::vector<std::uint32_t> Twiddles(const Montgomery &f, std::size_t length, bool inverse)
{
    // For length 8, entry 1 serves h = 1, entries 2 and 3 serve h = 2, and 4 to 7 serve h = 4;
    // entry 0 is not used.
    std::vector<std::uint32_t> table(length);
    for (std::size_t h = 1; h < length; h *= 2) {
        // The division must be exact for w to have order 2h. The first prime is 119 * 2^23 + 1, so
        // it limits transforms to 2^23 entries; the other two would allow more.
        std::uint32_t w = f.Power(f.In(3), (f.p - 1) / (2 * h));
        // By Fermat's little theorem w^(p-2) is 1/w, the root the backward transform needs.
        if (inverse)
            w = f.Power(w, f.p - 2);
        // The powers are in Montgomery form, so that a lazy product with one of them cancels its
        // 2^32 and leaves the other factor in the form it had.
        std::uint32_t x = f.In(1);
        for (std::size_t j = 0; j < h; ++j, x = f.Mul(x, w))
            table[h + j] = x;
    }
    return table;
}

#if FATTORITA_AVX2
// The butterflies of one stage, eight at a time with AVX2: Montgomery
// products of eight 32-bit lanes as two sets of four 64-bit products.
struct Lanes {
    __m256i p, two_p, neg_inverse;

    [[gnu::target("avx2")]] explicit Lanes(const Montgomery &f)
        : p(_mm256_set1_epi32(static_cast<int>(f.p))),
          two_p(_mm256_set1_epi32(static_cast<int>(2 * f.p))),
          neg_inverse(_mm256_set1_epi32(static_cast<int>(f.neg_inverse)))
    {
    }

    // For x below 4p. When x is below 2p the subtraction wraps to a huge number and the unsigned
    // minimum keeps x: with p = 11, 7 stays 7 and 27 becomes 5.
    [[gnu::target("avx2")]] __m256i Below2p(__m256i x) const { return _mm256_min_epu32(x, _mm256_sub_epi32(x, two_p)); }

    [[gnu::target("avx2")]] __m256i MulLazy(__m256i a, __m256i b) const
    {
        // This multiplication reads only the low 32 bits of each 64-bit lane, so it covers the
        // even elements; the odd ones are shifted down for a second one.
        const __m256i even = _mm256_mul_epu32(a, b);
        const __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(a, 32), _mm256_srli_epi64(b, 32));
        // Only the low half of each product counts as q; the next multiplication ignores the rest.
        const __m256i even_q = _mm256_mul_epu32(even, neg_inverse);
        const __m256i odd_q = _mm256_mul_epu32(odd, neg_inverse);
        const __m256i even_sum = _mm256_add_epi64(even, _mm256_mul_epu32(even_q, p));
        const __m256i odd_sum = _mm256_add_epi64(odd, _mm256_mul_epu32(odd_q, p));
        // Each result lies in the high half of its 64-bit sum. The even ones are shifted down,
        // while the odd ones are already in place and are blended in.
        return _mm256_blend_epi32(_mm256_srli_epi64(even_sum, 32), odd_sum, 0b10101010);
    }

    // u, v = u + t, u - t: the butterfly of the backward transform, t = v w.
    [[gnu::target("avx2")]] void Butterfly(__m256i &u, __m256i &v, __m256i t) const
    {
        // The sum waits in a temporary because v still needs the old u. As t is a copy, the caller
        // may pass v itself for it.
        const __m256i sum = Below2p(_mm256_add_epi32(u, t));
        v = Below2p(_mm256_sub_epi32(_mm256_add_epi32(u, two_p), t));
        u = sum;
    }
};

// One block of a forward stage. It has no scalar remainder, so h must be a multiple of 8, which
// Forward ensures by calling it only for powers of two from 8 up.
[[gnu::target("avx2")]] void ForwardStageAvx2(
    const Montgomery &f, std::uint32_t *x, std::uint32_t *y, const std::uint32_t *w, std::size_t h)
{
    const Lanes lanes(f);
    for (std::size_t j = 0; j < h; j += 8) {
        const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(x + j));
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(y + j));
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(w + j));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(x + j), lanes.Below2p(_mm256_add_epi32(u, v)));
        // Adding 2p first keeps the difference from going below zero; it stays below 4p, which is
        // still small enough to multiply by a twiddle below p.
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(y + j),
            lanes.MulLazy(_mm256_sub_epi32(_mm256_add_epi32(u, lanes.two_p), v), t));
    }
}

[[gnu::target("avx2")]] void BackwardStageAvx2(
    const Montgomery &f, std::uint32_t *x, std::uint32_t *y, const std::uint32_t *w, std::size_t h)
{
    const Lanes lanes(f);
    for (std::size_t j = 0; j < h; j += 8) {
        const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(x + j));
        // Here the twiddle is applied before the sum and difference, the reverse of the forward
        // stage, so both results need Below2p.
        const __m256i v = lanes.MulLazy(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(y + j)),
            _mm256_loadu_si256(reinterpret_cast<const __m256i *>(w + j)));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(x + j), lanes.Below2p(_mm256_add_epi32(u, v)));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i *>(y + j), lanes.Below2p(_mm256_sub_epi32(_mm256_add_epi32(u, lanes.two_p), v)));
    }
}

// The three shortest stages (h = 4, 2, 1), where a stage's halves are too
// short for a vector: lanes are gathered from two vectors of the array by
// shuffles, so that u and v each hold eight values of the same role.
// forward: h = 4, 2, 1 in this order; the twiddles of h = 1 are all 1.
[[gnu::target("avx2")]] __m256i TwiddlesOfStage4(const std::uint32_t *roots)
{
    // Entries 4 to 7, repeated in both 128-bit halves: one set for each of the two blocks handled
    // together.
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(roots + 4)));
}

[[gnu::target("avx2")]] __m256i TwiddlesOfStage2(const std::uint32_t *roots)
{
    std::uint64_t pair;
    // Entries 2 and 3 travel as one 64-bit unit, repeated four times; memcpy reads them without
    // asking for 8-byte alignment.
    std::memcpy(&pair, roots + 2, sizeof pair);
    return _mm256_set1_epi64x(static_cast<long long>(pair));
}

// Does the last three forward stages in one pass over the array, 16 values at a time, so n must be
// a multiple of 16.
[[gnu::target("avx2")]] void ForwardTailAvx2(
    const Montgomery &f, std::uint32_t *a, std::size_t n, const std::uint32_t *roots)
{
    const Lanes lanes(f);
    const __m256i w4 = TwiddlesOfStage4(roots), w2 = TwiddlesOfStage2(roots);
    for (std::size_t s = 0; s < n; s += 16) {
        auto *pa = reinterpret_cast<__m256i *>(a + s);
        __m256i x = _mm256_loadu_si256(pa), y = _mm256_loadu_si256(pa + 1);
        // h = 4: halves of each 128-bit lane pair.
        __m256i u = _mm256_permute2x128_si256(x, y, 0x20), v = _mm256_permute2x128_si256(x, y, 0x31);
        // With the 16 values numbered 0 to 15, u holds 0-3 and 8-11 and v holds 4-7 and 12-15, so
        // each lane pairs values four apart.
        __m256i su = lanes.Below2p(_mm256_add_epi32(u, v));
        __m256i dv = lanes.MulLazy(_mm256_sub_epi32(_mm256_add_epi32(u, lanes.two_p), v), w4);
        // Puts the results back in array order, from which the next stage gathers its own pairs.
        x = _mm256_permute2x128_si256(su, dv, 0x20), y = _mm256_permute2x128_si256(su, dv, 0x31);
        // h = 2: 64-bit halves.
        u = _mm256_unpacklo_epi64(x, y), v = _mm256_unpackhi_epi64(x, y);
        su = lanes.Below2p(_mm256_add_epi32(u, v));
        dv = lanes.MulLazy(_mm256_sub_epi32(_mm256_add_epi32(u, lanes.two_p), v), w2);
        x = _mm256_unpacklo_epi64(su, dv), y = _mm256_unpackhi_epi64(su, dv);
        // h = 1: even and odd elements.
        u = _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(x), _mm256_castsi256_ps(y), 0x88));
        v = _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(x), _mm256_castsi256_ps(y), 0xDD));
        su = lanes.Below2p(_mm256_add_epi32(u, v));
        // No multiplication here, so the difference must be brought below 2p by itself; in the
        // longer stages MulLazy does that.
        dv = lanes.Below2p(_mm256_sub_epi32(_mm256_add_epi32(u, lanes.two_p), v));
        _mm256_storeu_si256(pa, _mm256_unpacklo_epi32(su, dv));
        _mm256_storeu_si256(pa + 1, _mm256_unpackhi_epi32(su, dv));
    }
}

// backward: h = 1, 2, 4 in this order, mirroring ForwardTailAvx2.
[[gnu::target("avx2")]] void BackwardHeadAvx2(
    const Montgomery &f, std::uint32_t *a, std::size_t n, const std::uint32_t *roots)
{
    // Undoes the tail's stages from the shortest up: each step gathers pairs, applies the
    // butterfly and restores array order for the next one.
    const Lanes lanes(f);
    const __m256i w4 = TwiddlesOfStage4(roots), w2 = TwiddlesOfStage2(roots);
    for (std::size_t s = 0; s < n; s += 16) {
        auto *pa = reinterpret_cast<__m256i *>(a + s);
        __m256i x = _mm256_loadu_si256(pa), y = _mm256_loadu_si256(pa + 1);
        __m256i u = _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(x), _mm256_castsi256_ps(y), 0x88));
        __m256i v = _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(x), _mm256_castsi256_ps(y), 0xDD));
        lanes.Butterfly(u, v, v);
        x = _mm256_unpacklo_epi32(u, v), y = _mm256_unpackhi_epi32(u, v);
        u = _mm256_unpacklo_epi64(x, y), v = _mm256_unpackhi_epi64(x, y);
        lanes.Butterfly(u, v, lanes.MulLazy(v, w2));
        x = _mm256_unpacklo_epi64(u, v), y = _mm256_unpackhi_epi64(u, v);
        u = _mm256_permute2x128_si256(x, y, 0x20), v = _mm256_permute2x128_si256(x, y, 0x31);
        lanes.Butterfly(u, v, lanes.MulLazy(v, w4));
        _mm256_storeu_si256(pa, _mm256_permute2x128_si256(u, v, 0x20));
        _mm256_storeu_si256(pa + 1, _mm256_permute2x128_si256(u, v, 0x31));
    }
}

// c[j] = a[j] b[j] / 2^32, lazily reduced.
[[gnu::target("avx2")]] void MultiplyAvx2(
    const Montgomery &f, const std::uint32_t *a, const std::uint32_t *b, std::uint32_t *c, std::size_t n)
{
    // Two factors in Montgomery form give a product in Montgomery form, since the division by 2^32
    // removes one of the two extra factors. n must be a multiple of 8.
    const Lanes lanes(f);
    for (std::size_t j = 0; j < n; j += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(c + j),
            lanes.MulLazy(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(a + j)),
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(b + j))));
}

bool HaveAvx2()
{
    // Asked once and kept. The init call comes first because the query depends on it when it runs
    // before the program's constructors.
    static const bool have = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return have;
}
#else
// Elsewhere the scalar loops do all the work.
constexpr bool HaveAvx2() { return false; }
// Empty bodies let the transforms compile without conditions of their own; HaveAvx2 is false here,
// so they are not reached.
void ForwardStageAvx2(const Montgomery &, std::uint32_t *, std::uint32_t *, const std::uint32_t *, std::size_t) {}
void BackwardStageAvx2(const Montgomery &, std::uint32_t *, std::uint32_t *, const std::uint32_t *, std::size_t) {}
void ForwardTailAvx2(const Montgomery &, std::uint32_t *, std::size_t, const std::uint32_t *) {}
void BackwardHeadAvx2(const Montgomery &, std::uint32_t *, std::size_t, const std::uint32_t *) {}
void MultiplyAvx2(const Montgomery &, const std::uint32_t *, const std::uint32_t *, std::uint32_t *, std::size_t) {}
#endif

// Decimation in frequency: natural order in, bit-reversed order out. Values
// below 2p in and out.
void Forward(const Montgomery &f, const std::vector<std::uint32_t> &roots, std::vector<std::uint32_t> &a)
{
    const std::size_t n = a.size();
    const std::uint32_t two_p = 2 * f.p;
    // The tail works on 16 values at once, so shorter transforms use the scalar loop: n = 8 takes
    // h = 4, 2, 1 there, while n = 16 takes h = 8 in vectors and then the tail.
    const bool vector_tail = HaveAvx2() && n >= 16;
    for (std::size_t h = n / 2; h >= 1; h /= 2) {
        if (vector_tail && h == 4) {
            ForwardTailAvx2(f, a.data(), n, roots.data());
            // The tail has done h = 4, 2 and 1 for the whole array, so no stage is left.
            break;
        }
        for (std::size_t s = 0; s < n; s += 2 * h) {
            std::uint32_t *x = &a[s], *y = &a[s + h];
            const std::uint32_t *w = &roots[h];
            if (HaveAvx2() && h >= 8) {
                ForwardStageAvx2(f, x, y, w, h);
                continue;
            }
            for (std::size_t j = 0; j < h; ++j) {
                const std::uint32_t u = x[j], v = y[j];
                // u + v is below 4p and so below 2^32: it cannot overflow before it is reduced.
                x[j] = f.Below(u + v, two_p);
                y[j] = f.MulLazy(u + two_p - v, w[j]);
            }
        }
    }
}

// Decimation in time: bit-reversed order in, natural order out, not yet
// divided by n. Values below 2p in and out.
void Backward(const Montgomery &f, const std::vector<std::uint32_t> &inverse_roots, std::vector<std::uint32_t> &a)
{
    const std::size_t n = a.size();
    const std::uint32_t two_p = 2 * f.p;
    std::size_t first_h = 1;
    if (HaveAvx2() && n >= 16) {
        BackwardHeadAvx2(f, a.data(), n, inverse_roots.data());
        // Stages 1, 2 and 4 are done by now, and the loop goes on from 8.
        first_h = 8;
    }
    for (std::size_t h = first_h; h < n; h *= 2)
        for (std::size_t s = 0; s < n; s += 2 * h) {
            std::uint32_t *x = &a[s], *y = &a[s + h];
            const std::uint32_t *w = &inverse_roots[h];
            if (HaveAvx2() && h >= 8) {
                BackwardStageAvx2(f, x, y, w, h);
                continue;
            }
            for (std::size_t j = 0; j < h; ++j) {
                const std::uint32_t u = x[j], v = f.MulLazy(y[j], w[j]);
                x[j] = f.Below(u + v, two_p);
                y[j] = f.Below(u + two_p - v, two_p);
            }
        }
}

}  // namespace

// The smallest power of two not below n: 5 gives 8, 8 stays 8, and 0 gives 1.
std::size_t Convolver::LengthFor(std::size_t n)
{
    std::size_t length = 1;
    while (length < n)
        length *= 2;
    return length;
}

Convolver::Convolver(const Modulus &modulus, std::size_t max_length)
    : modulus_(modulus),
      max_length_(LengthFor(max_length))
{
    // One table serves every shorter transform too: stage h uses entries h .. 2h - 1.
    for (std::size_t i = 0; i < 3; ++i) {
        roots_[i] = Twiddles(kFields[i], max_length_, false);
        inverse_roots_[i] = Twiddles(kFields[i], max_length_, true);
    }
}

// The operand is padded with zeros to length. Products of such spectra are cyclic: coefficients j
// and j + length add up in the same place. Operands of 5 and 4 values give 8 coefficients, which
// length 8 just holds apart.
Convolver::Spectrum Convolver::Transform(const std::vector<std::uint32_t> &operand, std::size_t length) const
{
    assert(operand.size() <= length && length <= max_length_ && LengthFor(length) == length);
    Spectrum spectrum;
    for (std::size_t i = 0; i < 3; ++i) {
        const Montgomery &f = kFields[i];
        std::vector<std::uint32_t> &values = spectrum.values[i];
        values.assign(length, 0);
        for (std::size_t j = 0; j < operand.size(); ++j)
            values[j] = f.In(operand[j]);  // operand[j] * r2 < 2^31 p: no reduction needed first
        Forward(f, roots_[i], values);
    }
    return spectrum;
}

// Gives coefficients first to last, both included. The backward transforms still run over the
// whole length; only the scaling and the joining are limited to the range.
std::vector<std::uint32_t> Convolver::Product(
    const Spectrum &a, const Spectrum &b, std::size_t first, std::size_t last) const
{
    const std::size_t length = a.values[0].size();
    assert(last < length && b.values[0].size() == length);
    std::array<std::vector<std::uint32_t>, 3> residues;
    for (std::size_t i = 0; i < 3; ++i) {
        const Montgomery &f = kFields[i];
        std::vector<std::uint32_t> &c = residues[i];
        c.resize(length);
        if (HaveAvx2() && length >= 8) {
            MultiplyAvx2(f, a.values[i].data(), b.values[i].data(), c.data(), length);
        } else {
            for (std::size_t j = 0; j < length; ++j)
                c[j] = f.MulLazy(a.values[i][j], b.values[i][j]);
        }
        Backward(f, inverse_roots_[i], c);
        // Divided by the length on the way out of Montgomery form.
        const std::uint32_t scale = f.Power(f.In(static_cast<std::uint32_t>(length % f.p)), f.p - 2);
        // scale is 1/length in Montgomery form, so Mul divides and Out then drops the form,
        // leaving a plain residue below p.
        for (std::size_t j = first; j <= last; ++j)
            c[j] = f.Out(f.Mul(c[j], scale));
    }

    // Garner's form: x = r0 + p0 (t1 + p1 t2), then x mod m.
    const std::uint64_t p0 = kPrimes[0], p1 = kPrimes[1], p2 = kPrimes[2];
    const Modulus mod1(p1), mod2(p2);
    // Inverses for the two correction steps, the same for every coefficient and so computed once
    // outside the loop.
    const std::uint64_t inv_p0_mod_p1 = mod1.Inverse(p0);
    const std::uint64_t inv_p0p1_mod_p2 = mod2.Inverse(mod2.Mul(p0, p1));
    const std::uint64_t p0_mod_m = modulus_(p0), p0p1_mod_m = modulus_.Mul(p0_mod_m, modulus_(p1));

    std::vector<std::uint32_t> out(last - first + 1);
    for (std::size_t j = first; j <= last; ++j) {
        // The same steps with primes 7, 3, 5 and x = 52: the residues are 3, 1, 2, so t1 = 1, then
        // 3 + 7 * 1 = 10 is 0 mod 5, t2 = 2, and 3 + 7 * (1 + 3 * 2) = 52. This recovers x only
        // while it is below the product of the primes, just over 2^86; 2^23 products of factors
        // below 2^31 stay below 2^85.
        const std::uint64_t r0 = residues[0][j], r1 = residues[1][j], r2 = residues[2][j];
        // r0 can exceed p1, so it is reduced first; adding p1 then keeps the unsigned difference
        // positive.
        const std::uint64_t t1 = mod1.Mul(r1 + p1 - mod1(r0), inv_p0_mod_p1);
        const std::uint64_t x01_mod_p2 = mod2(r0 + p0 * t1);  // r0 + p0 t1 < 2^60
        const std::uint64_t t2 = mod2.Mul(r2 + p2 - x01_mod_p2, inv_p0p1_mod_p2);
        // x as a whole would not fit 64 bits, so each term is reduced modulo the caller's modulus
        // before they are added; their sum may still reach it, hence the last reduction.
        const std::uint64_t x = modulus_(r0 + modulus_.Mul(p0_mod_m, t1)) + modulus_.Mul(p0p1_mod_m, t2);
        out[j - first] = static_cast<std::uint32_t>(modulus_(x));
    }
    return out;
}

}  // namespace fattorita
