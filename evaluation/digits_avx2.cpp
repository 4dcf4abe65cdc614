// The digit pass with AVX2, 128 characters a step. The bytes less '0' are
// checked at once (a digit is at most 9, unsigned) and combined in place
// into 2-, 4-, then 8-digit values by multiply-add steps, and pairs of those
// into four 16-digit values per 64 bytes; eight chains of Barrett steps, as
// in the plain kernels, fold them into the residue. UTF-16 units are packed
// to bytes first, with saturation: a unit above 0xFF becomes 0xFF and one
// above 0x7FFF becomes 0, neither of them a digit. Built for every x86-64
// processor and chosen at run time, so each function carries its own target.

#include "evaluation/digit_kernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <bit>
#include <cstdint>

namespace fattorita {

namespace {

using numtheory::Modulus;
using numtheory::Residue;

#define AVX2 [[gnu::target("avx2")]]

AVX2 __m256i Load(const void *p) { return _mm256_loadu_si256(static_cast<const __m256i *>(p)); }

// 32 characters from p as 32 bytes, in order.
AVX2 __m256i Bytes(const char *p) { return Load(p); }
AVX2 __m256i Bytes(const char16_t *p)
{
    // The pack works within each 128-bit half; the permutation restores the order.
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(Load(p), Load(p + 16)), 0b11011000);
}

// The digits of 64 bytes, less '0', as their four 16-digit values in
// order; what is not a digit shows in bad.
AVX2 void SixteenDigitValues(__m256i low, __m256i high, __m256i &bad, std::uint64_t values[4])
{
    const __m256i zeros = _mm256_set1_epi8('0'), nine = _mm256_set1_epi8(9);
    low = _mm256_sub_epi8(low, zeros);
    high = _mm256_sub_epi8(high, zeros);
    bad = _mm256_or_si256(
        bad, _mm256_or_si256(_mm256_subs_epu8(low, nine), _mm256_subs_epu8(high, nine)));
    // Pairs of digits (10 a + b), pairs of those (100 a + b), in 32-bit lanes.
    const __m256i ten_one = _mm256_set1_epi16(0x010A), hundred_one = _mm256_set1_epi32(0x00010064);
    const __m256i low4 = _mm256_madd_epi16(_mm256_maddubs_epi16(low, ten_one), hundred_one);
    const __m256i high4 = _mm256_madd_epi16(_mm256_maddubs_epi16(high, ten_one), hundred_one);
    // Packed into 16-bit lanes (within each 128-bit half: four of low, four
    // of high), and pairs of those joined as 10^4 a + b: in each half, two
    // 8-digit values of low, then two of high. Each 64-bit lane then holds
    // one 16-digit value's two halves, the more significant first.
    const __m256i eight
        = _mm256_madd_epi16(_mm256_packus_epi32(low4, high4), _mm256_set1_epi32(0x00012710));
    const __m256i sixteen = _mm256_add_epi64(
        _mm256_mul_epu32(eight, _mm256_set1_epi64x(100000000)), _mm256_srli_epi64(eight, 32));
    alignas(32) std::uint64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i *>(lanes), sixteen);
    // Lanes: bytes 0-15, 32-47, 16-31, 48-63.
    values[0] = lanes[0];
    values[1] = lanes[2];
    values[2] = lanes[1];
    values[3] = lanes[3];
}

constexpr std::size_t kChains = 8;
constexpr std::size_t kStride = 16 * kChains;

// The strides of 128 characters.
template <class Char>
AVX2 inline Residue Strides(Modulus m, Residue r, const Char *p, std::size_t strides, bool &digits)
{
    // Chain j gathers the 16-digit blocks j, j + 8, ... of every stride,
    // the value is the sum of chain j times 10^(16 (7 - j)), and what came
    // before is carried by the last chain, of weight 1.
    const std::uint64_t stride_power = m.Pow(m.Reduce(10), kStride);
    std::uint64_t chain[kChains] = {0, 0, 0, 0, 0, 0, 0, r};
    __m256i bad = _mm256_setzero_si256();
    std::uint64_t values[kChains];
    for (std::size_t s = 0; s < strides; ++s, p += kStride) {
        SixteenDigitValues(Bytes(p), Bytes(p + 32), bad, values);
        SixteenDigitValues(Bytes(p + 64), Bytes(p + 96), bad, values + 4);
        for (std::size_t j = 0; j < kChains; ++j)
            chain[j] = m.Reduce(chain[j] * stride_power + values[j]);
    }
    digits = digits && _mm256_testz_si256(bad, bad);
    const std::uint64_t block_power = m.Pow(m.Reduce(10), 16);
    std::uint64_t sum = 0;
    for (const std::uint64_t c : chain)
        sum = m.Reduce(sum * block_power + c);
    return static_cast<Residue>(sum);
}

// The characters before the strides by the plain kernel.
AVX2 Residue Fold(Modulus m, Residue r, const char *p, std::size_t n, bool &digits)
{
    const std::size_t head = n % kStride;
    r = ScalarDigitKernels().fold(m, r, p, head, digits);
    return head == n ? r : Strides(m, r, p + head, n / kStride, digits);
}

AVX2 Residue Fold16(Modulus m, Residue r, const char16_t *p, std::size_t n, bool &digits)
{
    const std::size_t head = n % kStride;
    r = ScalarDigitKernels().fold16(m, r, p, head, digits);
    return head == n ? r : Strides(m, r, p + head, n / kStride, digits);
}

// Bit i set for each byte i of the 32 that is a digit.
AVX2 std::uint32_t DigitMask(__m256i bytes)
{
    const __m256i over
        = _mm256_subs_epu8(_mm256_sub_epi8(bytes, _mm256_set1_epi8('0')), _mm256_set1_epi8(9));
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(over, _mm256_setzero_si256())));
}

template <class Char> AVX2 inline std::size_t TrailingBy32(const Char *p, std::size_t n)
{
    std::size_t count = 0;
    for (; n - count >= 32; count += 32) {
        const std::uint32_t mask = DigitMask(Bytes(p + n - count - 32));
        if (mask != 0xFFFFFFFF)
            return count + static_cast<std::size_t>(std::countl_one(mask));
    }
    for (; count < n; ++count) {
        const Char c = p[n - 1 - count];
        if (c < '0' || c > '9')
            break;
    }
    return count;
}

AVX2 std::size_t Trailing(const char *p, std::size_t n) { return TrailingBy32(p, n); }
AVX2 std::size_t Trailing16(const char16_t *p, std::size_t n) { return TrailingBy32(p, n); }

#undef AVX2

}  // namespace

const DigitKernels *Avx2DigitKernels()
{
    static constexpr DigitKernels kernels{Fold, Fold16, Trailing, Trailing16};
    static const bool have = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return have ? &kernels : nullptr;
}

}  // namespace fattorita

#else

namespace fattorita {

const DigitKernels *Avx2DigitKernels() { return nullptr; }  // not an x86-64 processor

}  // namespace fattorita

#endif
