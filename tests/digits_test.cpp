/*
 * Checks the decimal digit readers against a slow but simple reference, Horner's rule taken one
 * digit after another. Texts go in at two levels: through FoldDecimal, which reads them with
 * whatever pass the run has in force, and straight through the kernel tables, where the plain
 * kernels are held to the reference and the vector ones to the plain. Two things are compared
 * throughout, the residue of an all-digit text and the number of digits that end a text, the
 * latter also when something before them is no digit. The random texts come from fixed seeds, so a
 * failure comes back on the next run.
 */
#include "evaluation/digit_kernels.h"
#include "evaluation/digits.h"
#include "tests/reference/literal_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fattorita::Integer;

// The text's value modulo k when it is made only of digits, read by the
// run's own pass; nothing otherwise.
std::optional<Integer> DecimalResidue(std::string_view text, Integer k)
{
    const fattorita::DecimalFold fold = fattorita::FoldDecimal(text, k);
    // The residue is asked for only after this check, so a text with a non-digit gives nothing
    // instead of a number.
    if (!fold.all_digits())
        return std::nullopt;
    return fold.residue();
}

// How many characters at the end of the text the pass finds to be digits.
std::size_t TrailingDigitCount(std::string_view text)
{
    // The count does not depend on the modulus, so 7 serves for any text.
    return fattorita::FoldDecimal(text, 7).trailing_digits();
}

// Returned as an optional so that it compares directly with DecimalResidue: a pass that wrongly
// refuses a text of digits gives nothing, which never equals a value.
std::optional<Integer> Horner(const std::string &digits, Integer k)
{
    return static_cast<Integer>(reference::HornerResidue(digits, static_cast<std::uint64_t>(k)));
}

TEST(DecimalResidueTest, AgreesWithHornerAcrossBlockBoundaries)
{
    std::mt19937_64 random(7);
    for (const Integer k : {2, 3, 7, 199, 46337, 1000003, 2147483629, 2147483647}) {
        // Length 0 belongs to the table: the empty text must count as all digits and give the
        // reference's residue, not nothing.
        for (std::size_t length = 0; length <= 300; ++length) {
            std::string digits(length, '0');
            for (char &c : digits)
                c = static_cast<char>('0' + random() % 10);
            ASSERT_EQ(DecimalResidue(digits, k), Horner(digits, k)) << "k " << k << ", " << digits;
        }
    }
}

TEST(DecimalResidueTest, LargestDigitsAndLargestModulus)
{
    // Nines make the partial sums as large as they can be, where an overflow would show. 64 and
    // 100000 are multiples of 16, while 100037 leaves 5 digits over.
    for (const std::size_t length : {64u, 100000u, 100037u}) {
        const std::string nines(length, '9');
        EXPECT_EQ(DecimalResidue(nines, 2147483647), Horner(nines, 2147483647)) << length;
        EXPECT_EQ(DecimalResidue(nines, 2147483646), Horner(nines, 2147483646)) << length;
    }
}

TEST(DecimalResidueTest, RefusesAnyNonDigitWhereverItStands)
{
    // Every byte that is not a digit, at every position of the head and of
    // the 16-digit blocks of a text long enough to have both.
    const std::string digits(64 + 17, '5');
    for (int byte = 0; byte < 256; ++byte) {
        if (byte >= '0' && byte <= '9')
            continue;
        // 81 characters are five blocks of 16 and one more, so the bad byte visits every place in
        // a block as well as the odd character.
        for (std::size_t at = 0; at < digits.size(); ++at) {
            std::string text = digits;
            text[at] = static_cast<char>(byte);
            ASSERT_EQ(DecimalResidue(text, 7), std::nullopt) << "byte " << byte << " at " << at;
        }
    }
}

TEST(TrailingDigitCountTest, StopsAtTheRightmostNonDigitWhateverTheByte)
{
    for (int byte = 0; byte < 256; ++byte) {
        if (byte >= '0' && byte <= '9')
            continue;
        for (std::size_t length = 1; length <= 24; ++length) {
            // The characters after the bad byte are all digits, so with length 24 and the byte at
            // 20 the count is 24 - 20 - 1 = 3; with the byte last it is 0.
            for (std::size_t at = 0; at < length; ++at) {
                std::string text(length, '5');
                text[at] = static_cast<char>(byte);
                ASSERT_EQ(TrailingDigitCount(text), length - at - 1)
                    << "byte " << byte << " at " << at << " of " << length;
            }
        }
    }
    EXPECT_EQ(TrailingDigitCount(""), 0u);
    EXPECT_EQ(TrailingDigitCount(std::string(1000, '0')), 1000u);
}

std::string RandomDigits(std::mt19937_64 &random, std::size_t length)
{
    std::string digits(length, '0');
    for (char &c : digits)
        c = static_cast<char>('0' + random() % 10);
    return digits;
}

// Widens char by char, without decoding UTF-8. Where char is signed a byte such as 0xC3 becomes
// 0xFFC3, still no digit.
std::u16string Wide(const std::string &text) { return std::u16string(text.begin(), text.end()); }

// UTF-16 units that are no digit, though their low byte is one, or that
// are digits of other scripts.
constexpr char16_t kNotDigitUnits[] = {0x0130, 0x0239, 0x3030, 0xFF10, 0xFF19, 0x8030, 0xFFFF,
    0x0660, 0x00B2, 0x002F, 0x003A, 0x0000, 0xD835};

// Both kernel tables on the same texts: every residue and every count the
// same, and every non-digit seen wherever it stands, in the head and in the
// strides of either.
// The vector kernels this build and processor have: AVX2, SIMD128 (the browser's).
std::vector<std::pair<const char *, const fattorita::DigitKernels *>> VectorKernels()
{
    std::vector<std::pair<const char *, const fattorita::DigitKernels *>> kernels;
    // A null table means that this kind of kernel cannot be used here, so the list may come back
    // empty.
    if (const fattorita::DigitKernels *avx2 = fattorita::Avx2DigitKernels())
        kernels.emplace_back("AVX2", avx2);
    if (const fattorita::DigitKernels *simd128 = fattorita::Simd128DigitKernels())
        kernels.emplace_back("SIMD128", simd128);
    return kernels;
}

void AgreesWithThePlainKernels(const fattorita::DigitKernels *vector);

TEST(DigitKernelsTest, VectorKernelsAgreeWithThePlainOnes)
{
    if (VectorKernels().empty())
        GTEST_SKIP() << "no vector kernel in this build for this processor";
    for (const auto &[name, kernels] : VectorKernels()) {
        SCOPED_TRACE(name);
        // A failed ASSERT leaves only the helper, so the next kernel is still checked; the trace
        // tells which one failed.
        AgreesWithThePlainKernels(kernels);
    }
}

void AgreesWithThePlainKernels(const fattorita::DigitKernels *vector)
{
    const fattorita::DigitKernels &plain = fattorita::ScalarDigitKernels();
    std::mt19937_64 random(21);
    for (const std::uint32_t k : {2u, 7u, 199u, 1000003u, 2147483629u, 2147483647u}) {
        const numtheory::Modulus m(k);
        // Each length up to 300, then steps of 37 up to 670; the odd step keeps changing what is
        // left over after the strides.
        for (std::size_t length = 0; length <= 700; length += length < 300 ? 1 : 37) {
            const std::string digits = RandomDigits(random, length);
            const std::u16string wide = Wide(digits);
            // The fold carries on from a residue already read, as it must when a text comes in
            // pieces.
            const auto r = static_cast<numtheory::Residue>(random() % k);
            bool plain_digits = true, vector_digits = true, wide_digits = true;
            const numtheory::Residue expected
                = plain.fold(m, r, digits.data(), length, plain_digits);
            // Starting from r is the same as having r's own digits in front: with k 7, r 3 and
            // "12", both give 312 mod 7 = 4.
            ASSERT_EQ(expected, reference::HornerResidue(std::to_string(r) + digits, k) % k);
            ASSERT_EQ(vector->fold(m, r, digits.data(), length, vector_digits), expected)
                << k << ", " << length;
            ASSERT_EQ(vector->fold16(m, r, wide.data(), length, wide_digits), expected)
                << k << ", " << length;
            ASSERT_EQ(plain.fold16(m, r, wide.data(), length, wide_digits), expected)
                << k << ", " << length;
            ASSERT_TRUE(plain_digits && vector_digits && wide_digits);
        }
    }

    const std::string digits(2 * 128 + 64 + 17, '5');
    const numtheory::Modulus m(7);
    for (std::size_t at = 0; at < digits.size(); ++at) {
        for (int byte = 0; byte < 256; ++byte) {
            if (byte >= '0' && byte <= '9')
                continue;
            std::string text = digits;
            text[at] = static_cast<char>(byte);
            // Starts true and must be cleared by the fold: here it stands for "only digits so
            // far", not for a non-digit having been seen. The residue returned is ignored, since
            // it means nothing for such a text.
            bool seen = true;
            vector->fold(m, 0, text.data(), text.size(), seen);
            ASSERT_FALSE(seen) << "byte " << byte << " at " << at;
            ASSERT_EQ(vector->trailing(text.data(), text.size()),
                plain.trailing(text.data(), text.size()));
        }
        // A unit like 0x0130 has the low byte of '0', so a kernel that narrowed units by dropping
        // the high byte would take it for a digit.
        for (const char16_t unit : kNotDigitUnits) {
            std::u16string text = Wide(digits);
            text[at] = unit;
            bool vector_seen = true, plain_seen = true;
            vector->fold16(m, 0, text.data(), text.size(), vector_seen);
            plain.fold16(m, 0, text.data(), text.size(), plain_seen);
            ASSERT_FALSE(vector_seen) << "unit " << int(unit) << " at " << at;
            ASSERT_FALSE(plain_seen) << "unit " << int(unit) << " at " << at;
            ASSERT_EQ(vector->trailing16(text.data(), text.size()), digits.size() - at - 1);
            ASSERT_EQ(plain.trailing16(text.data(), text.size()), digits.size() - at - 1);
        }
    }
}

// A text read in pieces, or by two folds joined, is read as a whole.
TEST(DecimalFoldTest, PiecesAndJoinsReadAsTheWhole)
{
    std::mt19937_64 random(22);
    for (int round = 0; round < 300; ++round) {
        // Every third round takes the largest modulus, the others one from 2 to 100001.
        const Integer k = round % 3 == 0 ? 2147483647 : static_cast<Integer>(2 + random() % 100000);
        std::string text = RandomDigits(random, random() % 2000);
        // Even rounds get one bad character and odd rounds stay all digits, so both the counts and
        // the residues are exercised.
        if (!text.empty() && round % 2 == 0)
            text[random() % text.size()] = "x -\xC3"[random() % 4];
        const fattorita::DecimalFold whole = fattorita::FoldDecimal(text, k);
        const std::size_t last_bad = text.find_last_not_of("0123456789");
        // In "12x45" the last bad character is at 2, which leaves 5 - 2 - 1 = 2 digits.
        ASSERT_EQ(whole.trailing_digits(),
            last_bad == std::string::npos ? text.size() : text.size() - last_bad - 1);
        if (whole.all_digits()) {
            ASSERT_EQ(static_cast<std::uint64_t>(whole.residue()),
                reference::HornerResidue(text, static_cast<std::uint64_t>(k)));
        }

        // Pieces of any size, some of them empty; and the same split in two folds joined.
        fattorita::DecimalFold pieces(k), wide(k);
        // Neighbouring cuts bound a piece, and a step of 0 repeats a cut and makes an empty one.
        // An empty text has the single cut 0, so nothing is added and a fresh fold must equal that
        // of the empty text.
        std::vector<std::size_t> cuts{0};
        while (cuts.back() < text.size())
            cuts.push_back(std::min<std::size_t>(text.size(), cuts.back() + random() % 300));
        for (std::size_t i = 1; i < cuts.size(); ++i) {
            pieces.Add(std::string_view(text).substr(cuts[i - 1], cuts[i] - cuts[i - 1]));
            // Kept in a variable because the view passed to Add needs the widened text alive.
            const std::u16string part = Wide(text.substr(cuts[i - 1], cuts[i] - cuts[i - 1]));
            wide.Add(std::u16string_view(part));
        }
        const std::size_t split = text.empty() ? 0 : random() % text.size();
        fattorita::DecimalFold joined
            = fattorita::FoldDecimal(std::string_view(text).substr(0, split), k);
        // The left fold takes in the right one, and the order matters: for "12" and "345" modulo 7
        // the residues 5 and 2 join as 5 * 10^3 + 2, which is 4, the residue of 12345.
        joined.Append(fattorita::FoldDecimal(std::string_view(text).substr(split), k));
        for (const fattorita::DecimalFold *fold : {&pieces, &wide, &joined}) {
            ASSERT_EQ(fold->length(), whole.length()) << "round " << round;
            ASSERT_EQ(fold->trailing_digits(), whole.trailing_digits()) << "round " << round;
            // With a bad character only the length and the trailing count are comparable.
            if (whole.all_digits()) {
                ASSERT_EQ(fold->residue(), whole.residue()) << "round " << round;
            }
        }
    }
}

}  // namespace
