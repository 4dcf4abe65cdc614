// The plain kernels read 16 digits per step: two 8-byte words are turned
// into their values with a few multiplications (SWAR), joined into a value
// below 10^16, and folded into the residue as r = (r * 10^16 + value) mod k.
// Both terms stay below 2^63 since r and 10^16 mod k are below 2^31. The
// remainder is a Barrett reduction (one high multiplication, one correction)
// instead of a hardware division, and four independent chains over
// interleaved 16-digit blocks keep the multipliers busy; they are joined with
// powers of 10 at the end. UTF-16 text is narrowed a block at a time (a unit
// above 0x7F becomes a byte that is no digit) and read the same way.

#include "evaluation/digits.h"

#include "evaluation/digit_kernels.h"
#include "system/second_thread.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fattorita {

namespace {

using numtheory::Modulus;
using numtheory::Residue;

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
        const __m128i d
            = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i)), zeros);
        differ = _mm_or_si128(differ, _mm_xor_si128(d, _mm_min_epu8(d, nine)));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) == 0xFFFF;
}
#endif

Residue Fold(Modulus m, Residue r, const char *p, std::size_t n, bool &digits)
{
    constexpr std::size_t kBlock = 16;
    constexpr std::size_t kChains = 4;
    constexpr std::size_t kStride = kBlock * kChains;

    // The leading digits that do not fill a whole stride, by plain Horner.
    const std::size_t head = n % kStride;
    std::uint64_t bad = 0;
    for (std::size_t i = 0; i < head; ++i) {
        const auto d = static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) - '0';
        bad |= d > 9;
        r = m.Reduce(std::uint64_t{r} * 10 + (d & 15));
    }
    if (head == n) {
        digits = digits && bad == 0;
        return r;
    }

    // Chain j gathers the blocks j, j + 4, j + 8, ... of every stride, so
    // the value is the sum of chain j times 10^(16 (3 - j)). What came
    // before the strides is multiplied by 10^64 once per stride, which the
    // last chain (weight 1) does.
    const std::uint64_t stride_power = m.Pow(m.Reduce(10), kStride);
    std::uint64_t chain[kChains] = {0, 0, 0, r};
    for (const char *q = p + head, *end = p + n; q != end; q += kStride) {
        __builtin_prefetch(q + 2048);
        chain[0] = m.Reduce(chain[0] * stride_power + SixteenDigitsValue(q, bad));
        chain[1] = m.Reduce(chain[1] * stride_power + SixteenDigitsValue(q + kBlock, bad));
        chain[2] = m.Reduce(chain[2] * stride_power + SixteenDigitsValue(q + 2 * kBlock, bad));
        chain[3] = m.Reduce(chain[3] * stride_power + SixteenDigitsValue(q + 3 * kBlock, bad));
    }
    digits = digits && bad == 0;

    const std::uint64_t block_power = m.Pow(m.Reduce(10), kBlock);
    std::uint64_t sum = 0;
    for (const std::uint64_t c : chain)
        sum = m.Reduce(sum * block_power + c);
    return static_cast<Residue>(sum);
}

std::size_t Trailing(const char *p, std::size_t n)
{
    const char *end = p + n;
#if defined(__SSE2__)
    while (end - p >= 64 && AreSixtyFourDigits(end - 64))
        end -= 64;
#endif
    while (end - p >= 8 && IsEightDigits(LoadWord(end - 8)))
        end -= 8;
    while (end != p && end[-1] >= '0' && end[-1] <= '9')
        --end;
    return static_cast<std::size_t>(p + n - end);
}

// UTF-16 is read a block at a time as bytes: a unit of the ASCII range as
// itself, any other as a byte that is no digit.
constexpr std::size_t kNarrowBlock = 4096;

void Narrow(const char16_t *p, std::size_t n, char *out)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<char>(p[i] < 0x80 ? p[i] : 0xFF);
}

Residue Fold16(Modulus m, Residue r, const char16_t *p, std::size_t n, bool &digits)
{
    char narrow[kNarrowBlock];
    for (std::size_t at = 0; at < n; at += kNarrowBlock) {
        const std::size_t size = std::min(kNarrowBlock, n - at);
        Narrow(p + at, size, narrow);
        r = Fold(m, r, narrow, size, digits);
    }
    return r;
}

std::size_t Trailing16(const char16_t *p, std::size_t n)
{
    std::size_t count = 0;
    while (count < n && p[n - 1 - count] >= u'0' && p[n - 1 - count] <= u'9')
        ++count;
    return count;
}

std::atomic<bool> vector_pass{true};
std::atomic<std::size_t> threads_from{DigitPass{}.threads_from};
std::atomic<unsigned> most_parts{DigitPass{}.parts};

const DigitKernels &ChosenKernels()
{
    const DigitKernels *vector = nullptr;
    if (vector_pass.load(std::memory_order_relaxed))
        vector = Avx2DigitKernels() ? Avx2DigitKernels() : Simd128DigitKernels();
    return vector ? *vector : ScalarDigitKernels();
}

template <class Char> DecimalFold FoldWhole(std::basic_string_view<Char> text, Integer k)
{
    return *FoldInHalves(text.size(), [text, k](std::uint64_t from, std::uint64_t to) {
        DecimalFold fold(k);
        fold.Add(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
        return std::optional(fold);
    });
}

}  // namespace

const DigitKernels &ScalarDigitKernels()
{
    static constexpr DigitKernels kernels{Fold, Fold16, Trailing, Trailing16};
    return kernels;
}

DecimalFold::DecimalFold(Integer k) : m_(static_cast<std::uint32_t>(k)), kernels_(&ChosenKernels())
{
}

template <class Char> void DecimalFold::AddPiece(std::basic_string_view<Char> piece)
{
    bool digits = true;
    if constexpr (sizeof(Char) == 1) {
        residue_ = kernels_->fold(m_, residue_, piece.data(), piece.size(), digits);
        if (!digits)
            trailing_digits_ = kernels_->trailing(piece.data(), piece.size());
    } else {
        residue_ = kernels_->fold16(m_, residue_, piece.data(), piece.size(), digits);
        if (!digits)
            trailing_digits_ = kernels_->trailing16(piece.data(), piece.size());
    }
    if (digits)
        trailing_digits_ += piece.size();
    length_ += piece.size();
}

void DecimalFold::Add(std::string_view piece) { AddPiece(piece); }
void DecimalFold::Add(std::u16string_view piece) { AddPiece(piece); }

void DecimalFold::Append(const DecimalFold &next)
{
    // text * 10^(next's length) + next
    residue_ = m_.Add(m_.Mul(residue_, m_.Pow(m_.Reduce(10), next.length_)), next.residue_);
    trailing_digits_ = next.all_digits() ? trailing_digits_ + next.length_ : next.trailing_digits_;
    length_ += next.length_;
}

namespace {

// The text from..to in 2^depth parts at most, halves on threads of their own
// (on this one where a thread cannot be had).
std::optional<DecimalFold> FoldTree(const PartFolder &fold, std::uint64_t from, std::uint64_t to,
    unsigned depth, std::uint64_t split_from)
{
    const std::uint64_t length = to - from;
    if (depth == 0 || length < 2 || length < split_from)
        return fold(from, to);
    const std::uint64_t half = from + length / 2;
    std::optional<DecimalFold> first, second;
    sys::RunBeside([&] { first = FoldTree(fold, from, half, depth - 1, split_from); },
        [&] { second = FoldTree(fold, half, to, depth - 1, split_from); });
    if (!first || !second)
        return std::nullopt;
    first->Append(*second);
    return first;
}

}  // namespace

std::optional<DecimalFold> FoldInHalves(std::uint64_t length, const PartFolder &fold)
{
    // A short text, as most are, is folded without asking the system how
    // many processors it has.
    const std::uint64_t split_from = threads_from.load(std::memory_order_relaxed);
    if (length < 2 || length < split_from)
        return fold(0, length);
    unsigned parts = most_parts.load(std::memory_order_relaxed);
    if (parts == 0)
        parts = std::min(sys::Processors(), kMostParts);
    const auto depth = static_cast<unsigned>(std::bit_width(std::max(parts, 1U)) - 1);
    return FoldTree(fold, 0, length, depth, split_from);
}

DecimalFold FoldDecimal(std::string_view text, Integer k) { return FoldWhole(text, k); }
DecimalFold FoldDecimal(std::u16string_view text, Integer k) { return FoldWhole(text, k); }

void SetDigitPass(DigitPass pass)
{
    vector_pass = pass.vector;
    threads_from = pass.threads_from;
    most_parts = pass.parts;
}

}  // namespace fattorita
