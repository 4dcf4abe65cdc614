#include "evaluation/evaluation.h"

#include "evaluation/digits.h"
#include "evaluation/divisor.h"
#include "numtheory/modulus.h"

#include <algorithm>
#include <cstdint>

namespace fattorita {

std::string VerdictSentence(Integer sum, std::string_view number_text, std::string_view divisor_text)
{
    const std::string_view middle = sum == 0 ? " è divisibile per " : " non è divisibile per ";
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
    // "10^" place " = " r " (mod " k ")".
    char line[3 + kMaxDecimalLength + 3 + kMaxDecimalLength + 6 + kMaxDecimalLength + 1] = {'1', '0', '^'};
    char *out = WriteDecimal(line + 3, place);
    out = std::copy_n(" = ", 3, out);
    out = WriteDecimal(out, static_cast<std::uint64_t>(r));
    out = std::copy_n(" (mod ", 6, out);
    out = WriteDecimal(out, static_cast<std::uint64_t>(k));
    *out++ = ')';
    listing.Append(std::string_view(line, static_cast<std::size_t>(out - line)));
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
    listing.Clear();
    const std::optional<Integer> divisor = CheckDivisor(divisor_text);
    if (!divisor)
        return InputError{kDivisorRefused, Input::Divisor};
    const Integer k = *divisor;
    if (number_text.empty())
        return InputError{kNumberMissing, Input::Number};

    state_ = ListingState{};
    // The walk from the right stops at the first character that is not a
    // digit; only the places to its right are evaluated.
    const std::size_t places = TrailingDigitCount(number_text);

    // The residue of each place follows from the one before. Once the period
    // has closed nothing more is listed and the state no longer changes, so
    // the listing stops there; the sum is taken separately, 16 digits a step.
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
    if (places != number_text.size())
        return InputError{kNotANumber, Input::Number};

    const Integer sum = DecimalResidue(number_text, k);
    return Verdict{sum == 0, VerdictSentence(sum, number_text, divisor_text)};
}

}  // namespace fattorita
