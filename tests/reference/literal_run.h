// The exercise done literally, step by step, and plain reference computations
// with no shortcut: a fresh power of ten for every place, the running
// factorial, the byte-at-a-time remainder, primality by trial division. Slow,
// and kept only as what the real code is compared with, by the tests, the
// benchmark and the fuzz targets.
#pragma once

#include "evaluation/evaluation.h"
#include "evaluation/integer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

inline bool IsPrime(std::uint64_t n)
{
    if (n < 2)
        return false;
    for (std::uint64_t d = 2; d * d <= n; ++d)
        if (n % d == 0)
            return false;
    return true;
}

// The value of a text of decimal digits modulo k >= 1, one digit at a time.
inline std::uint64_t HornerResidue(std::string_view digits, std::uint64_t k)
{
    std::uint64_t r = 0;
    for (const char c : digits)
        r = (10 * r + static_cast<std::uint64_t>(c - '0')) % k;
    return r;
}

// n! mod b by the running product (1 for n below 2, not reduced); once the
// product is 0 it stays 0.
inline std::uint64_t FactorialResidue(std::uint64_t n, std::uint64_t b)
{
    if (n < 2)
        return 1;
    std::uint64_t r = 1 % b;
    for (std::uint64_t f = 2; f <= n && r != 0; ++f)
        r = r * f % b;
    return r;
}

}  // namespace reference

namespace literal {

using fattorita::Integer;

struct Run {
    fattorita::ListingState state;
    std::vector<std::string> lines;

    Integer PowerResidue(Integer base, Integer exp, Integer k)
    {
        std::int64_t r = 1;
        for (Integer i = 0; i < exp; ++i)
            r = r * base % k;
        const std::string line
            = "10^" + std::to_string(exp) + " = " + std::to_string(r) + " (mod " + std::to_string(k) + ")";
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
        const auto wilson = static_cast<Integer>(
            reference::FactorialResidue(static_cast<std::uint64_t>(*k - 1), static_cast<std::uint64_t>(*k)));
        if (wilson != (*k - 1) % *k)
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
