// The real run takes shortcuts (residues carried from place to place, the
// listing stopped once the period closes, the sum 16 digits at a time); the
// literal run does every step as written. On random inputs they must agree in
// the listing, the outcome and the listing state left behind.

#include "evaluation/evaluation.h"
#include "tests/printers.h"
#include "tests/reference/line_list.h"
#include "tests/reference/literal_run.h"
#include "tests/reference/whole_run.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Divisors()
{
    std::vector<std::string> divisors;
    for (int k = 2; k < 200; ++k)
        if (reference::IsPrime(static_cast<std::uint64_t>(k)))
            divisors.push_back(std::to_string(k));
    for (const char *k :
        {"211", "997", "7919", "46337", "65537", "1000003", "$b", " 13", "+7", "0017"})
        divisors.emplace_back(k);
    for (const char *bad : {"1", "4", "91", "0", "-7", "", "x", "7 "})
        divisors.emplace_back(bad);
    return divisors;
}

TEST(EquivalenceTest, RealRunAgreesWithTheLiteralSteps)
{
    const std::vector<std::string> divisors = Divisors();
    using namespace std::string_literals;
    const std::string bad_characters = " a-+.,x\t\xC3\xA8/:\0"s;
    std::mt19937_64 random(20261216);

    for (int round = 0; round < 600; ++round) {
        const std::string &divisor = divisors[random() % divisors.size()];
        std::string number(random() % 3001, '0');
        for (char &c : number)
            c = static_cast<char>('0' + random() % 10);
        if (!number.empty() && random() % 3 == 0)
            number[random() % number.size()] = bad_characters[random() % bad_characters.size()];

        const fattorita::ListingState before{
            static_cast<fattorita::Integer>(random() % 3), random() % 2 == 0};
        fattorita::Evaluation real(before);
        reference::LineList real_listing;
        literal::Run literal_run{before, {}};

        SCOPED_TRACE("round " + std::to_string(round) + ", divisor \"" + divisor + "\", length "
            + std::to_string(number.size()));
        const reference::Outcome outcome = literal_run(number, divisor);
        ASSERT_EQ(reference::Run(real, number, divisor, real_listing), outcome);
        ASSERT_EQ(real_listing.lines, literal_run.lines);
        ASSERT_EQ(real.state(), literal_run.state);

        // The window reads its number as UTF-16 units, one for each byte here.
        std::u16string wide;
        for (const char c : number)
            wide.push_back(static_cast<unsigned char>(c));
        fattorita::Evaluation window(before);
        reference::LineList window_listing;
        const fattorita::Decision decision
            = window.Decide(std::u16string_view(wide), divisor, window_listing);
        if (const auto *verdict = std::get_if<reference::Verdict>(&outcome)) {
            ASSERT_EQ(decision, fattorita::Decision(verdict->divisible));
        } else {
            ASSERT_EQ(decision, fattorita::Decision(std::get<fattorita::InputError>(outcome)));
        }
        ASSERT_EQ(window_listing.lines, literal_run.lines);
        ASSERT_EQ(window.state(), literal_run.state);
    }
}

}  // namespace
