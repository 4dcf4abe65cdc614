// The checker's reading and writing on the system's own files and pipes,
// inside the test process: on Linux and on Windows alike.

#include "evaluation/digits.h"
#include "evaluation/evaluation.h"
#include "system/streams.h"
#include "tests/native_streams.h"
#include "cli/cli_input.h"
#include "cli/cli_output.h"

#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The checker's reading of its number, as a file and as a stream, against
// the number as typed: the same fold, and the same text written back. The
// suite runs again with every file and text split in halves on threads.
TEST(NumberInputTest, FileAndStreamGiveTheNumberAsTyped)
{
    struct Case {
        std::string input, number;
    };
    std::string digits(300000, '0');
    for (std::size_t i = 0; i < digits.size(); ++i)
        digits[i] = static_cast<char>('0' + (i * 7 + i / 11) % 10);
    std::string bad = digits;
    bad[1234] = 'x';
    const std::vector<Case> cases
        = {{"", ""}, {"\n", ""}, {"\r\n", ""}, {"\r", "\r"}, {"1001", "1001"}, {"1001\n", "1001"},
            {"1001\r\n", "1001"}, {"1001\n\n", "1001\n"}, {"10\r01", "10\r01"}, {"x\n", "x"},
            {digits + "\n", digits}, {bad + "\r\n", bad}, {digits + "\r", digits + "\r"}};
    const native::TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input.substr(0, 20) + " (" + std::to_string(c.input.size()) + " bytes)");
        for (const fattorita::Integer k : {7, 2147483647}) {
            const fattorita::DecimalFold expected = fattorita::FoldDecimal(c.number, k);
            const auto check = [&](sys::Stream::Native stream) {
                const std::unique_ptr<cli::NumberInput> input
                    = cli::NumberInput::Open(sys::Stream(stream));
                ASSERT_TRUE(input);
                const std::optional<fattorita::DecimalFold> fold = input->Fold(k);
                ASSERT_TRUE(fold);
                EXPECT_EQ(fold->length(), expected.length());
                EXPECT_EQ(fold->trailing_digits(), expected.trailing_digits());
                if (expected.all_digits()) {
                    EXPECT_EQ(fold->residue(), expected.residue());
                }
                // The text is written only for a number.
                if (!expected.all_digits())
                    return;
                const sys::Stream::Native written = native::OpenToWrite(dir / "out");
                {
                    cli::Output out{sys::Stream(written)};
                    EXPECT_TRUE(input->WriteTo(out));
                    EXPECT_TRUE(out.Flush());
                }
                native::Close(written);
                EXPECT_EQ(ReadFile(dir / "out"), c.number);
            };
            // A file, also one that a reader before has read from: the number starts where it
            // stands.
            std::ofstream(dir / "in", std::ios::binary) << "skip" << c.input;
            const sys::Stream::Native file = native::OpenToRead(dir / "in", 4);
            check(file);
            native::Close(file);
            const native::PipeWriter pipe(c.input);
            check(pipe.reading_end());
        }
    }
}

// A file cut short after its number was read cannot be written out again:
// that is a failure to read, not to write, whether the system copies the
// file (Linux), writes it from a mapping to a device that may never read it,
// or the checker reads and writes it (Windows).
TEST(NumberInputTest, AFileCutShortAfterItsFoldIsAFailureToRead)
{
    const native::TempDir dir;
    for (const std::string &output : {dir / "out", native::NullDevice()}) {
        SCOPED_TRACE(output);
        std::ofstream(dir / "in", std::ios::binary) << "1001\n";
        const sys::Stream::Native file = native::OpenToRead(dir / "in", 0);
        const std::unique_ptr<cli::NumberInput> input = cli::NumberInput::Open(sys::Stream(file));
        ASSERT_TRUE(input);
        ASSERT_TRUE(input->Fold(7));
        std::ofstream(dir / "in", std::ios::binary | std::ios::trunc) << "10";
        {
            const sys::Stream::Native written = native::OpenToWrite(output);
            cli::Output out{sys::Stream(written)};
            EXPECT_FALSE(input->WriteTo(out));
            EXPECT_TRUE(out.Flush());  // nothing failed to be written
            native::Close(written);
        }
        native::Close(file);
    }
}

// To a terminal the number is written from a mapping of the file, which
// starts at a page: a number that does not, and runs over many pages, is
// shown as it stands in the file.
TEST(NumberInputTest, AFileIsShownWholeOnATerminal)
{
    native::TerminalReader terminal;
    if (!terminal.available())
        GTEST_SKIP() << "no terminal to read back here";
    std::string digits(300001, '0');
    for (std::size_t i = 0; i < digits.size(); ++i)
        digits[i] = static_cast<char>('0' + (i * 7 + i / 13) % 10);
    const native::TempDir dir;
    std::ofstream(dir / "in", std::ios::binary) << "skip" << digits << "\n";
    const sys::Stream::Native file = native::OpenToRead(dir / "in", 4);
    const std::unique_ptr<cli::NumberInput> input = cli::NumberInput::Open(sys::Stream(file));
    ASSERT_TRUE(input);
    ASSERT_TRUE(input->Fold(7));
    {
        cli::Output out{sys::Stream(terminal.writing_end())};
        EXPECT_TRUE(input->WriteTo(out));
        EXPECT_TRUE(out.Flush());
    }
    native::Close(file);
    const std::string shown = terminal.Shown();
    EXPECT_EQ(shown.size(), digits.size());
    EXPECT_TRUE(shown == digits);
}

// The checker counts the places of its lines up in text: across every
// carry, and past 2^31 and 2^32, where a number text of more than 2^31
// characters takes them, the lines are those WritePowerLine writes.
TEST(CliOutputTest, PlacesCountUpPastEveryCarryAndPastTwoToTheThirtyTwo)
{
    const native::TempDir dir;
    const sys::Stream::Native file = native::OpenToWrite(dir / "out");
    std::string expected;
    {
        cli::Output out{sys::Stream(file)};
        cli::OutputListing listing(out);
        const auto list = [&](std::uint64_t from, std::uint64_t to, fattorita::Integer k) {
            for (std::uint64_t place = from; place < to; ++place) {
                const auto residue
                    = static_cast<fattorita::Integer>(place % static_cast<std::uint64_t>(k));
                listing.AppendPowers(place, std::span(&residue, 1), k);
                char line[fattorita::kMaxPowerLineLength];
                expected.append(line, fattorita::WritePowerLine(line, place, residue, k))
                    .push_back('\n');
            }
        };
        list(0, 1200, 7);
        list(2147483640, 2147483660, 2147483647);
        list(4294967290, 4294967300, 2);
        list(9999999999999999990ULL, 10000000000000000010ULL, 5);
        ASSERT_TRUE(out.Flush());
    }
    native::Close(file);
    EXPECT_EQ(ReadFile(dir / "out"), expected);
}

}  // namespace
