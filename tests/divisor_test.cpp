/*
 * Two tables feed two parameterized tests: one holds FactorialMod to known residues, the other
 * gives CheckDivisor a text and compares the optional it returns. The two tables share nothing,
 * and each row becomes a test of its own.
 */
#include "evaluation/divisor.h"
#include "tests/printers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using fattorita::CheckDivisor;
using fattorita::FactorialMod;
using fattorita::Integer;

struct FactorialCase {
    Integer a, b, expected;
};

// Sits in the namespace of FactorialCase so that GoogleTest finds it by argument-dependent lookup
// and shows a row as, say, "5! mod 7".
void PrintTo(const FactorialCase &c, std::ostream *os) { *os << c.a << "! mod " << c.b; }

class FactorialModTest : public testing::TestWithParam<FactorialCase> {};

TEST_P(FactorialModTest, IsTheResidueOfTheFactorial)
{
    const auto [a, b, expected] = GetParam();
    EXPECT_EQ(FactorialMod(a, b), expected) << a << "! mod " << b;
}

// 5! = 120 = 17 * 7 + 1 gives 1. 12! is still below 2147483647 and stays whole, while 13! =
// 6227020800 exceeds it twice over and leaves 1932053506, which is why the remainder is taken
// before the cast.
INSTANTIATE_TEST_SUITE_P(Table, FactorialModTest,
    testing::Values(FactorialCase{0, 1, 1},  // below 2 the result is 1, not reduced
        FactorialCase{1, 1, 1}, FactorialCase{0, 7, 1}, FactorialCase{1, 7, 1},
        FactorialCase{2, 1, 0}, FactorialCase{3, 4, 2}, FactorialCase{4, 5, 4},
        FactorialCase{5, 7, 1}, FactorialCase{8, 9, 0}, FactorialCase{6, 1000, 720},
        FactorialCase{12, 2147483647, 479001600},
        FactorialCase{13, 2147483647, static_cast<Integer>(6227020800LL % 2147483647)}));

struct DivisorCase : cases::Named {
    std::string text;
    std::optional<Integer> accepted;
};

class DivisorCheckTest : public testing::TestWithParam<DivisorCase> {};

TEST_P(DivisorCheckTest, AcceptsExactlyPositivePrimes)
{
    // Comparing optionals checks the value as well as acceptance: "$b" has to come back as 11.
    EXPECT_EQ(CheckDivisor(GetParam().text), GetParam().accepted) << '"' << GetParam().text << '"';
}

const std::optional<Integer> kRefused;

// Blanks may lead but not trail. $FFFFFFF9 is the 32-bit pattern of -7, and 2147483648 is 2^31,
// one past the largest signed 32-bit value.
INSTANTIATE_TEST_SUITE_P(Table, DivisorCheckTest,
    testing::Values(DivisorCase{"two", "2", 2}, DivisorCase{"three", "3", 3},
        DivisorCase{"five", "5", 5}, DivisorCase{"seven", "7", 7},
        DivisorCase{"largest_listed", "199", 199}, DivisorCase{"beyond_list", "211", 211},
        DivisorCase{"largest_exact_prime", "46337", 46337},
        DivisorCase{"beyond_exact_bound", "1000003", 1000003},
        DivisorCase{"leading_blanks", "  7", 7}, DivisorCase{"plus", "+7", 7},
        DivisorCase{"leading_zeros", "007", 7}, DivisorCase{"hexadecimal", "$b", 11},
        DivisorCase{"one", "1", kRefused}, DivisorCase{"four", "4", kRefused},
        DivisorCase{"nine", "9", kRefused}, DivisorCase{"ninety_one", "91", kRefused},
        DivisorCase{"zero", "0", kRefused}, DivisorCase{"negative_prime", "-7", kRefused},
        DivisorCase{"negative_hexadecimal", "$FFFFFFF9", kRefused},
        DivisorCase{"square_of_prime", "1018081", kRefused},    // 1009^2
        DivisorCase{"product_of_primes", "1022117", kRefused},  // 1009 * 1013
        DivisorCase{"composite_beyond_exact_bound", "999999", kRefused},
        DivisorCase{"trailing_blank", "7 ", kRefused}, DivisorCase{"after_tab", "\t7", kRefused},
        DivisorCase{"c_hex", "0x7", kRefused}, DivisorCase{"exponent", "1e3", kRefused},
        DivisorCase{"minus_dollar", "-$B", kRefused}, DivisorCase{"dollar_alone", "$", kRefused},
        DivisorCase{"empty", "", kRefused}, DivisorCase{"above_largest", "2147483648", kRefused}),
    testing::PrintToStringParamName());

}  // namespace
