// libFuzzer target over the Integer conversion and the evaluation run.
// Input: the divisor text, a newline, the number text. On every input:
// nothing crashes, the outcome is one of the defined ones, the divisor is
// refused exactly when the conversion done by its rules (literal_run.h)
// gives no prime, every congruence line is the right one in its place, the
// window's listing holds the same lines, and a verdict agrees with the plain
// Horner remainder and has the sentence made of its words.
//
// Divisors are kept cheap to check, so that the fuzzer spends its time on
// the conversion and the run: one whose value is large takes only the digit
// pass, and is then replaced by a small one derived from it. The divisor
// check itself has its own target.

#include "evaluation/digits.h"
#include "evaluation/evaluation.h"
#include "evaluation/power_listing.h"
#include "tests/reference/literal_run.h"
#include "tests/reference/whole_run.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsKnownMessage(std::string_view message)
{
    return message == fattorita::kDivisorRefused || message == fattorita::kNumberMissing
        || message == fattorita::kNotANumber;
}

// Checks each line as it comes (places 0, 1, 2, ...; each residue ten times
// the last; none back at 1 after place 0) and hands it on to the window's
// listing.
class CheckedListing final : public fattorita::Listing {
public:
    void Clear() override
    {
        lines = 0;
        window.Clear();
    }
    void AppendPowers(std::uint64_t first, std::span<const fattorita::Integer> residues,
        fattorita::Integer k) override
    {
        Check(first == lines);
        for (const fattorita::Integer residue : residues) {
            const std::uint64_t place = lines;
            Check(k >= 2 && residue >= 0 && residue < k);
            const std::int64_t expected = place == 0 ? 1 % k : (std::int64_t{last} * 10) % k;
            Check(residue == expected);
            Check(place == 0 || residue != 1 % k);
            last = residue;
            last_k = k;
            ++lines;
        }
        window.AppendPowers(first, residues, k);
    }

    std::uint64_t lines = 0;
    fattorita::Integer last = 0;
    fattorita::Integer last_k = 0;
    fattorita::PowerListing window;
};

// Divisors up to this value are checked in microseconds.
constexpr fattorita::Integer kCheapestAbove = 1 << 12;

// Plain kernels, vector kernels, and every text split in eight parts on threads.
constexpr fattorita::DigitPass kPasses[]
    = {{false, SIZE_MAX}, {true, SIZE_MAX}, {true, 0, fattorita::kMostParts}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t split = input.find('\n');
    const std::string_view number
        = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    const std::optional<fattorita::Integer> value = literal::Convert(input);
    if (value && !input.empty()
        && input.find_first_not_of(" +-0123456789") == std::string_view::npos) {
        // The rules read a decimal form as the C library does.
        Check(std::strtoll(std::string(input).c_str(), nullptr, 10) == *value);
    }

    std::string divisor(input.substr(0, split));
    if (const auto large = literal::Convert(divisor); large && *large > kCheapestAbove) {
        // The digit pass with the large value itself, prime or not, against
        // the plain remainder: what the run computes with it, in each way
        // the pass can read it (plain, vector, split in parts on threads),
        // as bytes and as UTF-16. Under the sanitizers a thread costs far
        // more than the rest of an input: the threaded pass reads the
        // numbers of one length in 256, and every number is also split where
        // its first byte says, in two folds joined as the threads' halves are.
        const auto K = static_cast<std::uint64_t>(*large);
        const bool digits = number.find_first_not_of("0123456789") == std::string_view::npos;
        const std::size_t trailing
            = digits ? number.size() : number.size() - 1 - number.find_last_not_of("0123456789");
        const std::uint64_t residue = digits ? reference::HornerResidue(number, K) : 0;
        const std::u16string wide(number.begin(), number.end());
        const std::size_t split
            = number.empty() ? 0 : static_cast<unsigned char>(number[0]) * number.size() / 256;
        const auto check = [&](const fattorita::DecimalFold &fold) {
            Check(fold.length() == number.size() && fold.all_digits() == digits);
            Check(fold.trailing_digits() == trailing);
            if (digits)
                Check(static_cast<std::uint64_t>(fold.residue()) == residue);
        };
        for (const fattorita::DigitPass pass : kPasses) {
            fattorita::SetDigitPass(pass);
            if (pass.threads_from == 0) {
                if (number.size() % 256 == 255)
                    check(fattorita::FoldDecimal(number, *large));
                continue;
            }
            fattorita::DecimalFold joined = fattorita::FoldDecimal(number.substr(0, split), *large);
            joined.Append(fattorita::FoldDecimal(number.substr(split), *large));
            check(joined);
            check(fattorita::FoldDecimal(number, *large));
            check(fattorita::FoldDecimal(std::u16string_view(wide), *large));
        }
        fattorita::SetDigitPass({});
        divisor = std::to_string(*large % kCheapestAbove);
    }
    const std::optional<fattorita::Integer> k = literal::Convert(divisor);

    fattorita::Evaluation evaluation;
    CheckedListing listing;
    const reference::Outcome outcome = reference::Run(evaluation, number, divisor, listing);
    Check(listing.window.LineCount() == listing.lines);
    if (listing.lines != 0)
        Check(listing.window.Line(listing.lines - 1)
            == "10^" + std::to_string(listing.lines - 1) + " = " + std::to_string(listing.last)
                + " (mod " + std::to_string(listing.last_k) + ")");
    if (const auto *error = std::get_if<fattorita::InputError>(&outcome)) {
        Check(IsKnownMessage(error->message));
        Check((error->message == fattorita::kDivisorRefused)
            == (error->focus == fattorita::Input::Divisor));
        Check(error->message == fattorita::kNotANumber || listing.lines == 0);
        // Refused exactly when it is not a prime.
        Check((error->message == fattorita::kDivisorRefused)
            == (!k || *k <= 0 || !reference::IsPrime(static_cast<std::uint64_t>(*k))));
        return 0;
    }
    const auto &verdict = std::get<reference::Verdict>(outcome);
    Check(k && reference::IsPrime(static_cast<std::uint64_t>(*k)));
    Check(number.find_first_not_of("0123456789") == std::string_view::npos);
    Check(verdict.divisible
        == (reference::HornerResidue(number, static_cast<std::uint64_t>(*k)) == 0));
    Check(verdict.sentence == literal::Sentence(verdict.divisible ? 0 : 1, number, divisor));
    Check(listing.lines != 0 && listing.lines <= number.size());
    return 0;
}
