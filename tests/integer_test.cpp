/*
 * Checks the conversion of text to a signed 32-bit integer, and the writing of unsigned numbers as
 * decimal digits. Rows of text and expected result feed one parameterised test, grouped into
 * decimal, hexadecimal and rejected input. Two loops add all single-byte strings and a few numbers
 * up to the 64-bit maximum.
 */
#include "evaluation/integer.h"
#include "tests/printers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using fattorita::Integer;
using fattorita::ToInteger;

// The first string in a row fills the base. GoogleTest allows only letters, digits and underscores
// in parameter names, without repeats in a suite.
struct ConversionCase : cases::Named {
    std::string text;
    std::optional<Integer> value;
};

class ConversionTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, ReadsTextAsInteger)
{
    EXPECT_EQ(ToInteger(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// An empty optional differs from zero: "0" must give an optional that holds 0.
const std::optional<Integer> kFails;

// Decimal input stops at -2147483647; one lower is listed under Fails, although the type can hold
// it.
INSTANTIATE_TEST_SUITE_P(Decimal, ConversionTest,
    testing::Values(ConversionCase{"plain", "7", 7}, ConversionCase{"leading_blank", " 7", 7},
        ConversionCase{"leading_blanks", "   7", 7}, ConversionCase{"plus", "+7", 7},
        ConversionCase{"leading_zeros", "007", 7}, ConversionCase{"minus", "-7", -7},
        ConversionCase{"blank_then_minus", " -7", -7}, ConversionCase{"zero", "0", 0},
        ConversionCase{"minus_zero", "-0", 0}, ConversionCase{"largest", "2147483647", 2147483647},
        ConversionCase{"largest_negative_accepted", "-2147483647", -2147483647},
        ConversionCase{"many_leading_zeros", "000000000000002147483647", 2147483647}),
    testing::PrintToStringParamName());

// Hexadecimal digits give the 32-bit pattern, so $FFFFFFFF is -1. The lowest value is written as a
// subtraction because 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(Hexadecimal, ConversionTest,
    testing::Values(ConversionCase{"upper", "$B", 11}, ConversionCase{"lower", "$b", 11},
        ConversionCase{"after_blank", " $B", 11}, ConversionCase{"leading_zero", "$0B", 11},
        ConversionCase{"largest_positive", "$7FFFFFFF", 2147483647},
        ConversionCase{"all_ones_is_minus_one", "$FFFFFFFF", -1},
        ConversionCase{"sign_bit", "$80000000", -2147483647 - 1},
        ConversionCase{"leading_zeros_beyond_32_bits", "$000000000FFFFFFFF", -1},
        ConversionCase{"mixed_case", "$aBcD", 0xABCD}),
    testing::PrintToStringParamName());

// The row with the embedded NUL passes its length, 2; built from the bare literal, the string
// would end at "7" and convert successfully.
INSTANTIATE_TEST_SUITE_P(Fails, ConversionTest,
    testing::Values(ConversionCase{"trailing_blank", "7 ", kFails},
        ConversionCase{"leading_tab", "\t7", kFails}, ConversionCase{"c_hex_prefix", "0x7", kFails},
        ConversionCase{"exponent", "1e3", kFails}, ConversionCase{"fraction", "7.0", kFails},
        ConversionCase{"minus_dollar", "-$B", kFails}, ConversionCase{"plus_dollar", "+$B", kFails},
        ConversionCase{"above_largest", "2147483648", kFails},
        ConversionCase{"most_negative", "-2147483648", kFails},
        ConversionCase{"far_above", "99999999999999999999", kFails},
        ConversionCase{"hex_33_bits", "$100000000", kFails}, ConversionCase{"empty", "", kFails},
        ConversionCase{"blank_alone", " ", kFails}, ConversionCase{"plus_alone", "+", kFails},
        ConversionCase{"minus_alone", "-", kFails}, ConversionCase{"dollar_alone", "$", kFails},
        ConversionCase{"blank_after_sign", "- 7", kFails},
        ConversionCase{"two_signs", "+-7", kFails},
        ConversionCase{"blank_after_dollar", "$ B", kFails},
        ConversionCase{"hex_letter_in_decimal", "1B", kFails},
        ConversionCase{"non_hex_letter", "$G", kFails},
        ConversionCase{"embedded_nul", std::string("7\0", 2), kFails},
        ConversionCase{"non_ascii_digit_lookalike", "\xEF\xBC\x97", kFails},  // fullwidth 7
        ConversionCase{"thousands_separator", "1.000", kFails}),
    testing::PrintToStringParamName());

TEST(SingleCharacterConversionTest, OnlyTheTenDigitsSucceed)
{
    for (int byte = 0; byte < 256; ++byte) {
        // Where char is signed, bytes from 128 up become negative here and must still be rejected.
        const char c = static_cast<char>(byte);
        const std::optional<Integer> value = ToInteger(std::string(1, c));
        if (c >= '0' && c <= '9')
            EXPECT_EQ(value, c - '0');
        else
            EXPECT_EQ(value, kFails) << "byte " << byte;
    }
}

TEST(DecimalTextTest, WritesDigitsWithoutPaddingOrGrouping)
{
    for (const auto &[value, text] :
        {std::pair<std::uint64_t, const char *>{0, "0"}, {11, "11"}, {1000000, "1000000"},
            {2147483647, "2147483647"}, {UINT64_MAX, "18446744073709551615"}}) {
        // Uninitialised on purpose: the text runs from the buffer's start to the returned end,
        // with no terminator relied on. UINT64_MAX needs 20 characters.
        char buffer[fattorita::kMaxDecimalLength];
        const char *end = fattorita::WriteDecimal(buffer, value);
        EXPECT_EQ(std::string(static_cast<const char *>(buffer), end), text);
    }
}

}  // namespace
