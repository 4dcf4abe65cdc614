// DecimalResidue reads 16 digits per step: two 8-byte words are turned into
// their values with a few multiplications (SWAR), joined into a value below
// 10^16, and folded into the residue as r = (r * 10^16 + value) mod k. Both
// terms stay below 2^63 since r and 10^16 mod k are below 2^31. The remainder
// is a Barrett reduction (one high multiplication, one correction) instead of
// a hardware division, and four independent chains over interleaved 16-digit
// blocks keep the multipliers busy; they are joined with powers of 10 at the
// end.

#include "evaluation/digits.h"

#include "numtheory/modulus.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fattorita {

namespace {

static_assert(std::endian::native == std::endian::little, "the digit words are read little-endian");

constexpr std::uint64_t kEightZeros = 0x3030303030303030;

std::uint64_t LoadWord(const char *p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Zero exactly when the eight bytes are digits: each byte is 0x30..0x39
// exactly when its high nibble is 3 both as it stands and after adding 6
// (which carries 0x3A..0x3F into 0x40..). A carry out of a byte comes only
// from a byte whose own high nibble is already wrong.
std::uint64_t NonDigits(std::uint64_t word)
{
    constexpr std::uint64_t high = 0xF0F0F0F0F0F0F0F0;
    return ((word & high) | (((word + 0x0606060606060606) & high) >> 4)) ^ 0x3333333333333333;
}

bool IsEightDigits(std::uint64_t word) { return NonDigits(word) == 0; }

// Value of eight digits, the first character the most significant.
std::uint64_t EightDigitsValue(std::uint64_t word)
{
    word -= kEightZeros;
    word = word * 10 + (word >> 8);  // two-digit values in every other byte
    constexpr std::uint64_t mask = 0x000000FF000000FF;
    constexpr std::uint64_t mul1 = 100 + (1000000ULL << 32);
    constexpr std::uint64_t mul2 = 1 + (10000ULL << 32);
    return (((word & mask) * mul1) + (((word >> 16) & mask) * mul2)) >> 32;
}

// The value of sixteen digits; what is not a digit among them shows in bad.
std::uint64_t SixteenDigitsValue(const char *p, std::uint64_t &bad)
{
    const std::uint64_t high = LoadWord(p), low = LoadWord(p + 8);
    bad |= NonDigits(high) | NonDigits(low);
    return EightDigitsValue(high) * 100000000 + EightDigitsValue(low);
}

#if defined(__SSE2__)
// Whether all 64 bytes from p are digits: each byte minus '0' is at most 9
// exactly for the digits (unsigned), so its minimum with 9 leaves it as it was.
bool AreSixtyFourDigits(const char *p)
{
    const __m128i zeros = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
    __m128i differ = _mm_setzero_si128();
    for (int i = 0; i < 64; i += 16) {
        const __m128i d = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i)), zeros);
        differ = _mm_or_si128(differ, _mm_xor_si128(d, _mm_min_epu8(d, nine)));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) == 0xFFFF;
}
#endif

}  // namespace

std::size_t TrailingDigitCount(std::string_view text)
{
    const char *const begin = text.data();
    const char *end = begin + text.size();
#if defined(__SSE2__)
    while (end - begin >= 64 && AreSixtyFourDigits(end - 64))
        end -= 64;
#endif
    while (end - begin >= 8 && IsEightDigits(LoadWord(end - 8)))
        end -= 8;
    while (end != begin && end[-1] >= '0' && end[-1] <= '9')
        --end;
    return static_cast<std::size_t>(begin + text.size() - end);
}

std::optional<Integer> DecimalResidue(std::string_view digits, Integer k)
{
    const numtheory::Modulus m(static_cast<std::uint32_t>(k));
    constexpr std::size_t kBlock = 16;
    constexpr std::size_t kChains = 4;
    constexpr std::size_t kStride = kBlock * kChains;

    // The leading digits that do not fill a whole stride, by plain Horner.
    const std::size_t head = digits.size() % kStride;
    std::uint64_t r = 0, bad = 0;
    for (std::size_t i = 0; i < head; ++i) {
        const auto d = static_cast<std::uint64_t>(static_cast<unsigned char>(digits[i])) - '0';
        bad |= d > 9;
        r = m.Reduce(r * 10 + (d & 15));
    }

    // Chain j gathers the blocks j, j + 4, j + 8, ... of every stride, so
    // the value is the sum of chain j times 10^(16 (3 - j)). The head comes
    // before all strides and is multiplied by 10^64 once per stride, which
    // the last chain (weight 1) does.
    const std::uint64_t stride_power = m.Pow(m.Reduce(10), kStride);
    std::uint64_t chain[kChains] = {0, 0, 0, r};
    for (const char *p = digits.data() + head, *end = digits.data() + digits.size(); p != end; p += kStride) {
        __builtin_prefetch(p + 2048);
        chain[0] = m.Reduce(chain[0] * stride_power + SixteenDigitsValue(p, bad));
        chain[1] = m.Reduce(chain[1] * stride_power + SixteenDigitsValue(p + kBlock, bad));
        chain[2] = m.Reduce(chain[2] * stride_power + SixteenDigitsValue(p + 2 * kBlock, bad));
        chain[3] = m.Reduce(chain[3] * stride_power + SixteenDigitsValue(p + 3 * kBlock, bad));
    }
    if (bad != 0)
        return std::nullopt;

    const std::uint64_t block_power = m.Pow(m.Reduce(10), kBlock);
    std::uint64_t sum = 0;
    for (const std::uint64_t c : chain)
        sum = m.Reduce(sum * block_power + c);
    return static_cast<Integer>(sum);
}

}  // namespace fattorita
