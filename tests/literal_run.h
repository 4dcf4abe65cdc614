// The evaluation exactly as the exercise states it, step by step, with no
// shortcut: a fresh power of ten for every place, the running factorial to the
// end. Slow (quadratic in the number's length) and kept only as the reference
// the real run is compared with.
#pragma once

#include "evaluation.h"
#include "integer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace literal {

using fattorita::Integer;

inline Integer FactorialMod(Integer a, Integer b)
{
    if (a < 2)
        return 1;
    std::int64_t r = 1;
    for (std::int64_t f = 2; f <= a; ++f)
        r = r * f % b;
    return static_cast<Integer>(r);
}

struct Run {
    fattorita::ListingState state;
    std::vector<std::string> lines;

    Integer PowerResidue(Integer base, Integer exp, Integer k)
    {
        std::int64_t r = 1;
        for (Integer i = 0; i < exp; ++i)
            r = r * base % k;
        const std::string line = "10^" + fattorita::DecimalText(exp) + " = "
            + fattorita::DecimalText(static_cast<Integer>(r)) + " (mod " + fattorita::DecimalText(k) + ")";
        if (r == state.FirstResidue)
            state.PeriodClosed = true;
        if (!state.PeriodClosed)
            lines.push_back(line);
        return static_cast<Integer>(r);
    }

    fattorita::Outcome operator()(std::string_view number, std::string_view divisor)
    {
        using fattorita::Input;
        using fattorita::InputError;
        lines.clear();
        const auto k = fattorita::ToInteger(divisor);
        if (!k || *k <= 0)
            return InputError{fattorita::kDivisorRefused, Input::Divisor};
        if (FactorialMod(*k - 1, *k) != (*k - 1) % *k)
            return InputError{fattorita::kDivisorRefused, Input::Divisor};
        const auto length = static_cast<Integer>(number.size());
        if (length == 0)
            return InputError{fattorita::kNumberMissing, Input::Number};
        std::int64_t sum = 0;
        state.PeriodClosed = false;
        state.FirstResidue = 0;
        for (Integer i = length; i >= 1; --i) {
            const Integer n = length - i;
            const auto d = fattorita::ToInteger(number.substr(static_cast<std::size_t>(i - 1), 1));
            if (!d)
                return InputError{fattorita::kNotANumber, Input::Number};
            const Integer r = PowerResidue(10, n, *k);
            sum = (*d * std::int64_t{r} + sum) % *k;
            if (i == length)
                state.FirstResidue = r;
        }
        const auto s = static_cast<Integer>(sum);
        return fattorita::Verdict{s == 0, fattorita::VerdictSentence(s, number, divisor)};
    }
};

}  // namespace literal
