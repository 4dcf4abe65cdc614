#include "evaluation/digits.h"
#include "tests/reference/literal_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

using fattorita::Integer;

std::optional<Integer> Horner(const std::string &digits, Integer k)
{
    return static_cast<Integer>(reference::HornerResidue(digits, static_cast<std::uint64_t>(k)));
}

TEST(DecimalResidueTest, AgreesWithHornerAcrossBlockBoundaries)
{
    std::mt19937_64 random(7);
    for (const Integer k : {2, 3, 7, 199, 46337, 1000003, 2147483629, 2147483647}) {
        for (std::size_t length = 0; length <= 300; ++length) {
            std::string digits(length, '0');
            for (char &c : digits)
                c = static_cast<char>('0' + random() % 10);
            ASSERT_EQ(fattorita::DecimalResidue(digits, k), Horner(digits, k)) << "k " << k << ", " << digits;
        }
    }
}

TEST(DecimalResidueTest, LargestDigitsAndLargestModulus)
{
    for (const std::size_t length : {64u, 100000u, 100037u}) {
        const std::string nines(length, '9');
        EXPECT_EQ(fattorita::DecimalResidue(nines, 2147483647), Horner(nines, 2147483647)) << length;
        EXPECT_EQ(fattorita::DecimalResidue(nines, 2147483646), Horner(nines, 2147483646)) << length;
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
        for (std::size_t at = 0; at < digits.size(); ++at) {
            std::string text = digits;
            text[at] = static_cast<char>(byte);
            ASSERT_EQ(fattorita::DecimalResidue(text, 7), std::nullopt) << "byte " << byte << " at " << at;
        }
    }
}

TEST(TrailingDigitCountTest, StopsAtTheRightmostNonDigitWhateverTheByte)
{
    for (int byte = 0; byte < 256; ++byte) {
        if (byte >= '0' && byte <= '9')
            continue;
        for (std::size_t length = 1; length <= 24; ++length) {
            for (std::size_t at = 0; at < length; ++at) {
                std::string text(length, '5');
                text[at] = static_cast<char>(byte);
                ASSERT_EQ(fattorita::TrailingDigitCount(text), length - at - 1)
                    << "byte " << byte << " at " << at << " of " << length;
            }
        }
    }
    EXPECT_EQ(fattorita::TrailingDigitCount(""), 0u);
    EXPECT_EQ(fattorita::TrailingDigitCount(std::string(1000, '0')), 1000u);
}

}  // namespace
