/*
 * These tests drive an Evaluation at two levels: a single PowerResidue call, and whole runs
 * through reference::Run, which fill a LineList and return a verdict or an input error. The thread
 * between them is ListingState, which outlives a call and decides whether a power of ten is still
 * listed. Numbers are walked from their last digit, so the listing starts at 10^0 and shows how
 * far a run got before the period closed or a bad character stopped it.
 */
#include "evaluation/evaluation.h"
#include "tests/printers.h"
#include "tests/reference/line_list.h"
#include "tests/reference/whole_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fattorita::Evaluation;
using fattorita::Input;
using fattorita::InputError;
using fattorita::Integer;
using fattorita::ListingState;
using reference::LineList;
using reference::Verdict;
using Lines = std::vector<std::string>;

// One call on an Evaluation that starts in state before: residue is the value returned, appended
// the lines it adds, closed_after the flag it leaves.
struct PowerCase : cases::Named {
    ListingState before;
    Integer exp, k;
    Integer residue;
    Lines appended;
    bool closed_after;
};

class PowerResidueTest : public testing::TestWithParam<PowerCase> {};

TEST_P(PowerResidueTest, ListsTheLineWhileThePeriodIsOpen)
{
    const PowerCase &c = GetParam();
    Evaluation evaluation(c.before);
    LineList listing;
    // This call has to come first, since the checks below read what it did to the listing and the
    // state.
    EXPECT_EQ(evaluation.PowerResidue(10, c.exp, c.k, listing), c.residue);
    EXPECT_EQ(listing.lines, c.appended);
    EXPECT_EQ(evaluation.state().PeriodClosed, c.closed_after);
    // PowerResidue compares with FirstResidue but does not set it: in place_zero the residue is 1
    // and the field stays 0.
    EXPECT_EQ(evaluation.state().FirstResidue, c.before.FirstResidue);
}

// The period closes when a residue equals FirstResidue again, and the closing power adds no line:
// 10^2 = 100 = 9 * 11 + 1 closes modulo 11. Modulo 2 and 5 the powers fall to 0 and never return
// to 1. In the last row 2147483647 is prime, so by Fermat 10^p leaves 10.
INSTANTIATE_TEST_SUITE_P(Table, PowerResidueTest,
    testing::Values(PowerCase{"place_zero", {0, false}, 0, 7, 1, {"10^0 = 1 (mod 7)"}, false},
        PowerCase{"order_one_closes", {1, false}, 1, 3, 1, {}, true},
        PowerCase{"order_two_closes", {1, false}, 2, 11, 1, {}, true},
        PowerCase{"open_period_lists", {1, false}, 3, 7, 6, {"10^3 = 6 (mod 7)"}, false},
        PowerCase{"closed_stays_silent", {1, true}, 3, 7, 6, {}, true},
        PowerCase{"two_never_closes", {1, false}, 40, 2, 0, {"10^40 = 0 (mod 2)"}, false},
        PowerCase{"five_never_closes", {1, false}, 1, 5, 0, {"10^1 = 0 (mod 5)"}, false},
        PowerCase{"large_exponent", {1, false}, 2147483647, 2147483647, 10,
            {"10^2147483647 = 10 (mod 2147483647)"}, false}),
    testing::PrintToStringParamName());

// The listing is expected in full for errors too, because lines written before a bad character
// stay.
struct RunCase : cases::Named {
    std::string number, divisor;
    Lines listing;
    reference::Outcome outcome;
};

class RunTest : public testing::TestWithParam<RunCase> {};

TEST_P(RunTest, GivesListingAndOutcome)
{
    const RunCase &c = GetParam();
    Evaluation evaluation;
    LineList listing;
    // A run must start from an empty listing. This stale line would show up in the comparison if
    // it did not, also in the rows whose divisor is refused.
    listing.lines.emplace_back("left over from before");
    EXPECT_EQ(reference::Run(evaluation, c.number, c.divisor, listing), c.outcome);
    EXPECT_EQ(listing.lines, c.listing);
}

// Si and No build the expected verdicts, divisible and not divisible, around the full sentence.
Verdict Si(std::string sentence) { return {true, std::move(sentence)}; }
Verdict No(std::string sentence) { return {false, std::move(sentence)}; }
const InputError kDivisorError{fattorita::kDivisorRefused, Input::Divisor};
const InputError kMissingError{fattorita::kNumberMissing, Input::Number};
const InputError kDigitError{fattorita::kNotANumber, Input::Number};

// For 1001 and 7 the digits weigh 1*1 + 0*3 + 0*2 + 1*6 = 7, so 7 divides it. For 12345678 place 6
// has residue 1 again, so six lines are listed, yet the remaining digits still count: the sum is
// 107, which leaves 2. The listing shows the divisor's value and the sentence its text as typed:
// $B is listed as 11, and " 11" puts two blanks after "per".
INSTANTIATE_TEST_SUITE_P(Verdicts, RunTest,
    testing::Values(
        RunCase{"seven_divides_1001", "1001", "7",
            {"10^0 = 1 (mod 7)", "10^1 = 3 (mod 7)", "10^2 = 2 (mod 7)", "10^3 = 6 (mod 7)"},
            Si("1001 è divisibile per 7")},
        RunCase{"period_closes_at_six", "12345678", "7",
            {"10^0 = 1 (mod 7)", "10^1 = 3 (mod 7)", "10^2 = 2 (mod 7)", "10^3 = 6 (mod 7)",
                "10^4 = 4 (mod 7)", "10^5 = 5 (mod 7)"},
            No("12345678 non è divisibile per 7")},
        RunCase{"three", "12", "3", {"10^0 = 1 (mod 3)"}, Si("12 è divisibile per 3")},
        RunCase{"three_not", "1000000", "3", {"10^0 = 1 (mod 3)"},
            No("1000000 non è divisibile per 3")},
        RunCase{"two_lists_every_place", "123", "2",
            {"10^0 = 1 (mod 2)", "10^1 = 0 (mod 2)", "10^2 = 0 (mod 2)"},
            No("123 non è divisibile per 2")},
        RunCase{"five", "10", "5", {"10^0 = 1 (mod 5)", "10^1 = 0 (mod 5)"},
            Si("10 è divisibile per 5")},
        RunCase{"hex_divisor_written_as_value", "121", "$B",
            {"10^0 = 1 (mod 11)", "10^1 = 10 (mod 11)"}, Si("121 è divisibile per $B")},
        RunCase{"leading_zeros", "007", "7",
            {"10^0 = 1 (mod 7)", "10^1 = 3 (mod 7)", "10^2 = 2 (mod 7)"},
            Si("007 è divisibile per 7")},
        RunCase{"zero", "0", "7", {"10^0 = 1 (mod 7)"}, Si("0 è divisibile per 7")},
        RunCase{"one_by_two", "1", "2", {"10^0 = 1 (mod 2)"}, No("1 non è divisibile per 2")},
        RunCase{"blank_before_divisor_kept", "121", " 11",
            {"10^0 = 1 (mod 11)", "10^1 = 10 (mod 11)"}, Si("121 è divisibile per  11")},
        RunCase{"plus_divisor_kept", "14", "+7", {"10^0 = 1 (mod 7)", "10^1 = 3 (mod 7)"},
            Si("14 è divisibile per +7")},
        RunCase{"zeros_in_divisor_kept", "15", "007", {"10^0 = 1 (mod 7)", "10^1 = 3 (mod 7)"},
            No("15 non è divisibile per 007")},
        RunCase{"prime_beyond_exact_bound", "1000003000000", "1000003",
            {"10^0 = 1 (mod 1000003)", "10^1 = 10 (mod 1000003)", "10^2 = 100 (mod 1000003)",
                "10^3 = 1000 (mod 1000003)", "10^4 = 10000 (mod 1000003)",
                "10^5 = 100000 (mod 1000003)", "10^6 = 1000000 (mod 1000003)",
                "10^7 = 999973 (mod 1000003)", "10^8 = 999703 (mod 1000003)",
                "10^9 = 997003 (mod 1000003)", "10^10 = 970003 (mod 1000003)",
                "10^11 = 700003 (mod 1000003)", "10^12 = 9 (mod 1000003)"},
            Si("1000003000000 è divisibile per 1000003")},
        // A megabyte of divisor text is read as any other, and kept as typed.
        RunCase{"divisor_of_a_megabyte_of_zeros_then_7", "1001", std::string(1 << 20, '0') + "7",
            {"10^0 = 1 (mod 7)", "10^1 = 3 (mod 7)", "10^2 = 2 (mod 7)", "10^3 = 6 (mod 7)"},
            Si("1001 è divisibile per " + std::string(1 << 20, '0') + "7")}),
    testing::PrintToStringParamName());

// The divisor is judged before the number, so an empty number with divisor 4 reports the divisor.
// In "12a4" the 4 lists place 0 and the letter stops the walk; "15 " fails at place 0 and lists
// nothing. A closed period ends the listing but not the checking, so the x in "x1234" is still
// found. The accented literal is split because a hexadecimal escape would otherwise take in the 5
// that follows.
INSTANTIATE_TEST_SUITE_P(Errors, RunTest,
    testing::Values(RunCase{"divisor_one", "1001", "1", {}, kDivisorError},
        RunCase{"divisor_four", "1001", "4", {}, kDivisorError},
        RunCase{"divisor_zero", "1001", "0", {}, kDivisorError},
        RunCase{"divisor_negative", "1001", "-7", {}, kDivisorError},
        RunCase{"divisor_empty", "1001", "", {}, kDivisorError},
        RunCase{"divisor_trailing_blank", "1001", "11 ", {}, kDivisorError},
        RunCase{"divisor_out_of_range", "1001", "2147483648", {}, kDivisorError},
        RunCase{
            "divisor_of_a_megabyte_of_nines", "1001", std::string(1 << 20, '9'), {}, kDivisorError},
        RunCase{"divisor_checked_before_number", "", "4", {}, kDivisorError},
        RunCase{"divisor_checked_before_digits", "12a4", "x", {}, kDivisorError},
        RunCase{"number_empty", "", "7", {}, kMissingError},
        RunCase{"letter_after_one_place", "12a4", "7", {"10^0 = 1 (mod 7)"}, kDigitError},
        RunCase{"leading_blank", " 12", "7", {"10^0 = 1 (mod 7)", "10^1 = 3 (mod 7)"}, kDigitError},
        RunCase{"minus", "-5", "7", {"10^0 = 1 (mod 7)"}, kDigitError},
        RunCase{"plus", "+5", "7", {"10^0 = 1 (mod 7)"}, kDigitError},
        RunCase{"comma", "1,5", "7", {"10^0 = 1 (mod 7)"}, kDigitError},
        RunCase{"point", "1.5", "7", {"10^0 = 1 (mod 7)"}, kDigitError},
        RunCase{"last_character_bad", "15 ", "7", {}, kDigitError},
        RunCase{"accented_letter",
            "1\xC3\xA8"
            "5",
            "7", {"10^0 = 1 (mod 7)"}, kDigitError},
        RunCase{
            "bad_character_after_period_closed", "x1234", "3", {"10^0 = 1 (mod 3)"}, kDigitError}),
    testing::PrintToStringParamName());

// The state a run leaves tells how far it came: {0, false} before place 0, FirstResidue 1 after
// it, and PeriodClosed once a later residue is 1 again. In "1a2345678" the seven digits after the
// letter reach place 6, which closes the period before the letter is met.
TEST(RunStateTest, DigitWalkLeavesTheListingState)
{
    struct {
        const char *number, *divisor;
        ListingState after;
    } const cases[] = {
        {"1001", "7", {1, false}},      // period of 7 is 6: not reached
        {"12345678", "7", {1, true}},   // place 6 closes it
        {"123", "2", {1, false}},       // 2 never closes
        {"12a", "7", {0, false}},       // stopped before place 0
        {"1a2345678", "7", {1, true}},  // closed, then stopped
    };
    for (const auto &c : cases) {
        // A start that matches none of the expected states, so a run that failed to reset it would
        // be noticed.
        Evaluation evaluation(ListingState{5, true});
        LineList listing;
        reference::Run(evaluation, c.number, c.divisor, listing);
        EXPECT_EQ(evaluation.state(), c.after) << c.number << " / " << c.divisor;
    }
}

// A refused divisor or an empty number ends the run before the digit walk, and so before the state
// is reset. A bad digit differs: it is found during the walk, after the reset.
TEST(RunStateTest, RefusedInputsLeaveTheListingStateAlone)
{
    // std::pair deduces const char * for both texts, so literals of different lengths still give
    // pairs of one type, as the braced list requires.
    for (const auto &[number, divisor] : {std::pair{"1001", "4"}, std::pair{"", "7"}}) {
        Evaluation evaluation(ListingState{1, true});
        LineList listing;
        reference::Run(evaluation, number, divisor, listing);
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        EXPECT_EQ(evaluation.state(), (ListingState{1, true})) << number << " / " << divisor;
    }
}

// The first run ends with the period closed, a state in which PowerResidue lists nothing, so the
// second gives the same lines only if it resets the state and clears the listing.
TEST(RepeatedRunTest, RunningTwiceRebuildsTheSameListing)
{
    Evaluation evaluation;
    LineList listing;
    const auto first = reference::Run(evaluation, "12345678", "7", listing);
    // Copied, because the second run refills the same listing.
    const Lines first_lines = listing.lines;
    EXPECT_EQ(reference::Run(evaluation, "12345678", "7", listing), first);
    EXPECT_EQ(listing.lines, first_lines);
}

// Modulo 2 the period never closes, so the listing grows with the number: 5000 digits give 5000
// lines, the last for place 4999.
TEST(LongRunTest, DivisorTwoListsEveryPlaceOfALongNumber)
{
    Evaluation evaluation;
    LineList listing;
    const std::string number(5000, '7');
    EXPECT_EQ(reference::Run(evaluation, number, "2", listing),
        reference::Outcome(No(number + " non è divisibile per 2")));
    // ASSERT rather than EXPECT, since back() on an empty vector would be undefined.
    ASSERT_EQ(listing.lines.size(), 5000u);
    EXPECT_EQ(listing.lines.back(), "10^4999 = 0 (mod 2)");
}

// Zeros and blanks of either text are kept: the blank in " $3" follows the sentence's own, which
// makes two.
TEST(VerdictSentenceTest, JoinsTheTextsAsTyped)
{
    EXPECT_EQ(reference::VerdictSentence(true, "1001", "7"), "1001 è divisibile per 7");
    EXPECT_EQ(reference::VerdictSentence(false, "12", "7"), "12 non è divisibile per 7");
    EXPECT_EQ(reference::VerdictSentence(true, "0012", " $3"), "0012 è divisibile per  $3");
}

}  // namespace
