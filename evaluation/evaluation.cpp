#include "evaluation/evaluation.h"

#include "evaluation/digits.h"
#include "evaluation/divisor.h"
#include "numtheory/modulus.h"

#include <algorithm>
#include <cstdint>

namespace fattorita {

char *WritePowerLine(char *out, std::uint64_t place, Integer residue, Integer k)
{
    out = std::copy_n("10^", 3, out);
    out = WriteDecimal(out, place);
    out = std::copy_n(" = ", 3, out);
    out = WriteDecimal(out, static_cast<std::uint64_t>(residue));
    out = std::copy_n(" (mod ", 6, out);
    out = WriteDecimal(out, static_cast<std::uint64_t>(k));
    *out++ = ')';
    return out;
}

void LineList::AppendPower(std::uint64_t place, Integer residue, Integer k)
{
    char line[kMaxPowerLineLength];
    lines.emplace_back(line, static_cast<std::size_t>(WritePowerLine(line, place, residue, k) - line));
}

std::string_view VerdictMiddle(bool divisible) { return divisible ? " è divisibile per " : " non è divisibile per "; }

std::string VerdictSentence(Integer sum, std::string_view number_text, std::string_view divisor_text)
{
    const std::string_view middle = VerdictMiddle(sum == 0);
    std::string sentence;
    sentence.reserve(number_text.size() + middle.size() + divisor_text.size());
    sentence.append(number_text).append(middle).append(divisor_text);
    return sentence;
}

void Evaluation::Record(std::uint64_t place, Integer r, Integer k, Listing &listing)
{
    if (r == state_.FirstResidue)
        state_.PeriodClosed = true;
    if (state_.PeriodClosed)
        return;
    listing.AppendPower(place, r, k);
}

Integer Evaluation::PowerResidue(Integer base, Integer exp, Integer k, Listing &listing)
{
    // Square and multiply: the same residue as exp multiplications by base.
    const numtheory::Modulus m(static_cast<std::uint32_t>(k));
    const auto r
        = static_cast<Integer>(m.Pow(m.Reduce(static_cast<std::uint64_t>(base)), static_cast<std::uint64_t>(exp)));
    Record(static_cast<std::uint64_t>(exp), r, k, listing);
    return r;
}

Outcome Evaluation::Run(std::string_view number_text, std::string_view divisor_text, Listing &listing)
{
    const Decision decision = Decide(number_text, divisor_text, listing);
    if (const auto *error = std::get_if<InputError>(&decision))
        return *error;
    const bool divisible = std::get<bool>(decision);
    return Verdict{divisible, VerdictSentence(divisible ? 0 : 1, number_text, divisor_text)};
}

Decision Evaluation::Decide(std::string_view number_text, std::string_view divisor_text, Listing &listing)
{
    listing.Clear();
    const std::optional<Integer> divisor = CheckDivisor(divisor_text);
    if (!divisor)
        return InputError{kDivisorRefused, Input::Divisor};
    const Integer k = *divisor;
    if (number_text.empty())
        return InputError{kNumberMissing, Input::Number};

    state_ = ListingState{};
    // The sum is the number modulo k, taken 16 digits a step in one pass
    // that also finds out whether every character is a digit. If one is not,
    // the walk from the right stops there: only the places to its right are
    // evaluated.
    const std::optional<Integer> residue = DecimalResidue(number_text, k);
    const std::size_t places = residue ? number_text.size() : TrailingDigitCount(number_text);

    // The residue of each place follows from the one before. Once the period
    // has closed nothing more is listed and the state no longer changes, so
    // the listing stops there.
    const numtheory::Modulus m(static_cast<std::uint32_t>(k));
    const numtheory::Residue ten = m.Reduce(10);
    numtheory::Residue r = 1;
    for (std::size_t n = 0; n < places && !state_.PeriodClosed; ++n) {
        if (n != 0)
            r = m.Mul(r, ten);
        Record(n, static_cast<Integer>(r), k, listing);
        if (n == 0)
            state_.FirstResidue = static_cast<Integer>(r);
    }
    if (!residue)
        return InputError{kNotANumber, Input::Number};
    return *residue == 0;
}

}  // namespace fattorita
