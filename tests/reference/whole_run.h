// A run's whole outcome as one value: the verdict with its sentence, or the
// input error. The programs write the sentence from its parts as they show
// it (Evaluation::Decide and VerdictMiddle); the tests, the fuzz targets and
// the benchmark compare whole outcomes, and the literal run gives one.
#pragma once

#include "evaluation/evaluation.h"

#include <string>
#include <string_view>
#include <variant>

namespace reference {

struct Verdict {
    bool divisible = false;
    std::string sentence;

    friend bool operator==(const Verdict &, const Verdict &) = default;
};

using Outcome = std::variant<Verdict, fattorita::InputError>;

// The number text, VerdictMiddle and the divisor text, both exactly as typed.
inline std::string VerdictSentence(
    bool divisible, std::string_view number_text, std::string_view divisor_text)
{
    return std::string(number_text)
        .append(fattorita::VerdictMiddle(divisible))
        .append(divisor_text);
}

// Evaluation::Decide, with the sentence written out.
inline Outcome Run(fattorita::Evaluation &evaluation, std::string_view number_text,
    std::string_view divisor_text, fattorita::Listing &listing)
{
    const fattorita::Decision decision = evaluation.Decide(number_text, divisor_text, listing);
    if (const auto *error = std::get_if<fattorita::InputError>(&decision))
        return *error;
    const bool divisible = std::get<bool>(decision);
    return Verdict{divisible, VerdictSentence(divisible, number_text, divisor_text)};
}

}  // namespace reference
