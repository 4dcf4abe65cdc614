// The window's listing keeps the lines of a run by what defines them and
// writes their texts when asked. What it shows and copies must be exactly the
// lines the run produced, in order.

#include "evaluation/evaluation.h"
#include "evaluation/power_listing.h"
#include "tests/reference/line_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using fattorita::Evaluation;
using fattorita::PowerListing;
using reference::LineList;

std::string Joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : "\n") + lines[i];
    return text;
}

TEST(PowerListingTest, HoldsExactlyTheLinesOfTheRun)
{
    std::mt19937_64 random(10);
    // Short periods, long ones (2147483647 has a period far beyond any
    // number here), and 2 and 5 that never close.
    for (const char *divisor : {"7", "3", "11", "2", "5", "199", "65537", "2147483647", "$B"}) {
        for (const std::size_t length : {1u, 2u, 255u, 256u, 257u, 1000u, 3000u}) {
            std::string number(length, '0');
            for (char &c : number)
                c = static_cast<char>('0' + random() % 10);
            LineList lines;
            PowerListing listing;
            Evaluation().Decide(number, divisor, lines);
            Evaluation().Decide(number, divisor, listing);
            SCOPED_TRACE(std::string(divisor) + ", " + std::to_string(length) + " digits");

            ASSERT_EQ(listing.LineCount(), lines.lines.size());
            const std::string text = Joined(lines.lines);
            ASSERT_EQ(listing.TextLength(), text.size());
            ASSERT_EQ(listing.Text(0, listing.TextLength()), text);
            std::uint64_t offset = 0;
            for (std::uint64_t n = 0; n < listing.LineCount(); ++n) {
                ASSERT_EQ(listing.Line(n), lines.lines[n]) << "line " << n;
                ASSERT_EQ(listing.LineLength(n), lines.lines[n].size());
                ASSERT_EQ(listing.LineOffset(n), offset);
                ASSERT_EQ(listing.LineAt(offset), n);  // its first character
                ASSERT_EQ(listing.LineAt(offset + lines.lines[n].size()), n);  // its line feed
                offset += lines.lines[n].size() + 1;
            }
            for (int round = 0; round < 20; ++round) {
                const std::uint64_t from = random() % (text.size() + 1), to = from + random() % 100;
                ASSERT_EQ(listing.Text(from, to), text.substr(from, to - from))
                    << from << ".." << to;
            }
        }
    }
}

TEST(PowerListingTest, ErrorRunsKeepTheirPartialListingAndClearEmptiesIt)
{
    PowerListing listing;
    Evaluation().Decide("1x2345678", "7", listing);  // the period closes before the bad character
    ASSERT_EQ(listing.LineCount(), 6u);
    EXPECT_EQ(listing.Line(5), "10^5 = 5 (mod 7)");
    listing.Clear();
    EXPECT_EQ(listing.LineCount(), 0u);
    EXPECT_EQ(listing.TextLength(), 0u);
    EXPECT_EQ(listing.Text(0, 10), "");
}

TEST(PowerListingTest, TakesOnlyTheLinesOfARunInOrder)
{
    PowerListing listing;
    const fattorita::Integer one = 1, two = 2, three = 3;
    listing.AppendPowers(0, std::span(&one, 1), 7);
    EXPECT_THROW(
        listing.AppendPowers(2, std::span(&two, 1), 7), std::logic_error);  // a place skipped
    EXPECT_THROW(
        listing.AppendPowers(1, std::span(&three, 1), 11), std::logic_error);  // another modulus
    EXPECT_EQ(listing.LineCount(), 1u);
}

TEST(PowerListingTest, TenMillionLinesAtTheLargestPlaces)
{
    // The lines of a number of ten million digits by 2: the last line's text,
    // offsets and lengths come without writing the others.
    PowerListing listing;
    std::vector<fattorita::Integer> residues(10000000, 0);
    residues[0] = 1;
    listing.AppendPowers(0, residues, 2);
    EXPECT_EQ(listing.Line(9999999), "10^9999999 = 0 (mod 2)");
    EXPECT_EQ(listing.LineAt(listing.TextLength() - 1), 9999999u);
    EXPECT_EQ(listing.Text(listing.LineOffset(9999998), listing.TextLength()),
        "10^9999998 = 0 (mod 2)\n10^9999999 = 0 (mod 2)");
}

}  // namespace
