// libFuzzer target over the Integer conversion and the evaluation run.
// Input: the divisor text, a newline, the number text. On every input:
// nothing crashes, the outcome is one of the defined ones, and a verdict
// agrees with the plain Horner remainder.

#include "evaluation/divisor.h"
#include "evaluation/evaluation.h"
#include "evaluation/integer.h"
#include "tests/reference/literal_run.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t split = input.find('\n');
    const std::string_view divisor = input.substr(0, split);
    const std::string_view number = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    const std::optional<fattorita::Integer> value = fattorita::ToInteger(input);
    if (value && !input.empty() && input.find_first_not_of(" +-0123456789") == std::string_view::npos) {
        // A decimal form that converts must read back as the same number.
        const std::string text = std::to_string(*value);
        Check(std::strtoll(std::string(input).c_str(), nullptr, 10) == *value);
        Check(fattorita::ToInteger(text) == value);
    }

    // Wilson's test accepts exactly the primes.
    const std::optional<fattorita::Integer> k = fattorita::ToInteger(divisor);
    Check(fattorita::CheckDivisor(divisor).has_value()
        == (k && *k > 0 && reference::IsPrime(static_cast<std::uint64_t>(*k))));

    fattorita::Evaluation evaluation;
    fattorita::LineList listing;
    const fattorita::Outcome outcome = evaluation.Run(number, divisor, listing);
    if (const auto *error = std::get_if<fattorita::InputError>(&outcome)) {
        Check(IsKnownMessage(error->message));
        Check((error->message == fattorita::kDivisorRefused) == (error->focus == fattorita::Input::Divisor));
        Check(error->message == fattorita::kNotANumber || listing.lines.empty());
        return 0;
    }
    const auto &verdict = std::get<fattorita::Verdict>(outcome);
    Check(k.has_value());
    Check(number.find_first_not_of("0123456789") == std::string_view::npos);
    Check(verdict.divisible == (reference::HornerResidue(number, static_cast<std::uint64_t>(*k)) == 0));
    Check(!listing.lines.empty() && listing.lines.size() <= number.size());
    return 0;
}
