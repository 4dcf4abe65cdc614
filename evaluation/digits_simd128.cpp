// The digit pass with WebAssembly's vector instructions (SIMD128), 128
// characters a step, as the AVX2 kernels read them: the bytes less '0' are
// checked at once (a digit is at most 9, unsigned) and joined in place into
// 2-, 4-, then 8-digit values by multiply-add steps, pairs of those into
// 16-digit values, and eight chains of Barrett steps, as in the plain
// kernels, fold them into the residue. UTF-16 units are packed to bytes
// first, with saturation: a unit above 0xFF becomes 0xFF and one above 0x7FFF
// becomes 0, neither of them a digit. Built only for the browser, where every
// current engine has these instructions.

#include "evaluation/digit_kernels.h"

#if defined(__wasm_simd128__)

#include <wasm_simd128.h>

#include <bit>
#include <cstdint>

namespace fattorita {

namespace {

using numtheory::Modulus;
using numtheory::Residue;

// 16 characters from p as 16 bytes, in order.
v128_t Bytes(const char *p) { return wasm_v128_load(p); }
v128_t Bytes(const char16_t *p)
{
    return wasm_u8x16_narrow_i16x8(wasm_v128_load(p), wasm_v128_load(p + 8));
}

// The 16 bytes less '0' as eight 2-digit values (10 a + b) in 16-bit lanes;
// what is not a digit shows in bad.
v128_t DigitPairs(v128_t bytes, v128_t &bad)
{
    const v128_t digits = wasm_i8x16_sub(bytes, wasm_i8x16_splat('0'));
    bad = wasm_v128_or(bad, wasm_u8x16_sub_sat(digits, wasm_i8x16_splat(9)));
    const v128_t first
        = wasm_v128_and(digits, wasm_i16x8_splat(0x00FF));  // the earlier digit of each pair
    return wasm_i16x8_add(wasm_i16x8_mul(first, wasm_i16x8_splat(10)), wasm_u16x8_shr(digits, 8));
}

// Pairs of 2-digit values as 4-digit ones (100 a + b), in 32-bit lanes.
v128_t DigitQuads(v128_t pairs)
{
    return wasm_i32x4_dot_i16x8(pairs, wasm_i32x4_splat(0x00010064));
}

// The 32 characters from p as four 8-digit values (10^4 a + b), in order.
template <class Char> v128_t DigitOctets(const Char *p, v128_t &bad)
{
    const v128_t low = DigitQuads(DigitPairs(Bytes(p), bad));
    const v128_t high = DigitQuads(DigitPairs(Bytes(p + 16), bad));
    return wasm_i32x4_dot_i16x8(wasm_u16x8_narrow_i32x4(low, high), wasm_i32x4_splat(0x00012710));
}

// The 32 characters as two 16-digit values, the more significant first.
template <class Char> void SixteenDigitValues(const Char *p, v128_t &bad, std::uint64_t values[2])
{
    const v128_t octets = DigitOctets(p, bad);
    values[0] = std::uint64_t(std::uint32_t(wasm_i32x4_extract_lane(octets, 0))) * 100000000
        + std::uint32_t(wasm_i32x4_extract_lane(octets, 1));
    values[1] = std::uint64_t(std::uint32_t(wasm_i32x4_extract_lane(octets, 2))) * 100000000
        + std::uint32_t(wasm_i32x4_extract_lane(octets, 3));
}

constexpr std::size_t kChains = 8;
constexpr std::size_t kStride = 16 * kChains;

// The strides of 128 characters.
template <class Char>
Residue Strides(Modulus m, Residue r, const Char *p, std::size_t strides, bool &digits)
{
    // Chain j gathers the 16-digit blocks j, j + 8, ... of every stride,
    // the value is the sum of chain j times 10^(16 (7 - j)), and what came
    // before is carried by the last chain, of weight 1.
    const std::uint64_t stride_power = m.Pow(m.Reduce(10), kStride);
    std::uint64_t chain[kChains] = {0, 0, 0, 0, 0, 0, 0, r};
    v128_t bad = wasm_i8x16_splat(0);
    std::uint64_t values[kChains];
    for (std::size_t s = 0; s < strides; ++s, p += kStride) {
        for (std::size_t j = 0; j < kChains; j += 2)
            SixteenDigitValues(p + 16 * j, bad, values + j);
        for (std::size_t j = 0; j < kChains; ++j)
            chain[j] = m.Reduce(chain[j] * stride_power + values[j]);
    }
    digits = digits && !wasm_v128_any_true(bad);
    const std::uint64_t block_power = m.Pow(m.Reduce(10), 16);
    std::uint64_t sum = 0;
    for (const std::uint64_t c : chain)
        sum = m.Reduce(sum * block_power + c);
    return static_cast<Residue>(sum);
}

// The characters before the strides by the plain kernel.
Residue Fold(Modulus m, Residue r, const char *p, std::size_t n, bool &digits)
{
    const std::size_t head = n % kStride;
    r = ScalarDigitKernels().fold(m, r, p, head, digits);
    return head == n ? r : Strides(m, r, p + head, n / kStride, digits);
}

Residue Fold16(Modulus m, Residue r, const char16_t *p, std::size_t n, bool &digits)
{
    const std::size_t head = n % kStride;
    r = ScalarDigitKernels().fold16(m, r, p, head, digits);
    return head == n ? r : Strides(m, r, p + head, n / kStride, digits);
}

// Bit i set for each byte i of the 16 that is a digit.
std::uint16_t DigitMask(v128_t bytes)
{
    const v128_t digits = wasm_i8x16_sub(bytes, wasm_i8x16_splat('0'));
    return static_cast<std::uint16_t>(
        wasm_i8x16_bitmask(wasm_u8x16_le(digits, wasm_i8x16_splat(9))));
}

template <class Char> std::size_t TrailingBy16(const Char *p, std::size_t n)
{
    std::size_t count = 0;
    for (; n - count >= 16; count += 16) {
        const std::uint16_t mask = DigitMask(Bytes(p + n - count - 16));
        if (mask != 0xFFFF)
            return count + static_cast<std::size_t>(std::countl_one(mask));
    }
    for (; count < n; ++count) {
        const Char c = p[n - 1 - count];
        if (c < '0' || c > '9')
            break;
    }
    return count;
}

std::size_t Trailing(const char *p, std::size_t n) { return TrailingBy16(p, n); }
std::size_t Trailing16(const char16_t *p, std::size_t n) { return TrailingBy16(p, n); }

}  // namespace

const DigitKernels *Simd128DigitKernels()
{
    static constexpr DigitKernels kernels{Fold, Fold16, Trailing, Trailing16};
    return &kernels;
}

}  // namespace fattorita

#else

namespace fattorita {

const DigitKernels *Simd128DigitKernels()
{
    return nullptr;
}  // not built for WebAssembly's vectors

}  // namespace fattorita

#endif
