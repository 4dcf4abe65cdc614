// The exercise done literally, step by step, and plain reference computations
// with no shortcut: the Integer conversion by its rules, a fresh power of ten
// for every place, the running factorial, the byte-at-a-time remainder,
// primality by trial division, the sentence from its words. Slow, and kept
// only as what the real code is compared with, by the tests, the benchmark,
// the fuzz targets and the model walk; it shares nothing with the code it
// checks but the types of the outcome.
#pragma once

#include "evaluation/evaluation.h"
#include "evaluation/integer.h"
#include "tests/reference/whole_run.h"

#include <cstdint>
#include <optional>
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

// The Integer conversion, rule by rule: blanks (32 only) skipped; then either
// a sign and decimal digits up to 2147483647 in magnitude, or a dollar and
// hexadecimal digits of at most 32 significant bits, read as two's
// complement; the form fills the rest of the text; anything else fails.
inline std::optional<Integer> Convert(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    if (at == text.size())
        return std::nullopt;
    if (text[at] == '$') {
        ++at;
        if (at == text.size())
            return std::nullopt;
        std::uint64_t value = 0;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            int digit = 0;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else
                return std::nullopt;
            value = value * 16 + static_cast<std::uint64_t>(digit);
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
        }
        const auto bits = static_cast<std::uint32_t>(value);
        return bits >= 0x80000000u
            ? static_cast<Integer>(static_cast<std::int64_t>(bits) - 0x100000000)
            : static_cast<Integer>(bits);
    }
    bool negative = false;
    if (text[at] == '+' || text[at] == '-') {
        negative = text[at] == '-';
        ++at;
    }
    if (at == text.size())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > 2147483647)
            return std::nullopt;
    }
    return static_cast<Integer>(negative ? -magnitude : magnitude);
}

// The verdict sentence from its words, the texts as they were typed.
inline std::string Sentence(std::int64_t sum, std::string_view number, std::string_view divisor)
{
    return std::string(number) + (sum == 0 ? " è divisibile per " : " non è divisibile per ")
        + std::string(divisor);
}

struct Run {
    fattorita::ListingState state;
    std::vector<std::string> lines;

    // The same answers found sooner, for walks that meet numbers of
    // thousands of digits and divisors near 2^31: each power by squaring
    // instead of exp multiplications, and Wilson's test by trial division
    // (its congruence holds exactly for the primes).
    bool sooner = false;

    Integer PowerResidue(Integer base, Integer exp, Integer k)
    {
        std::int64_t r = 1;
        if (sooner) {
            std::int64_t square = base % k;
            for (Integer e = exp; e > 0; e /= 2, square = square * square % k)
                if (e % 2 == 1)
                    r = r * square % k;
            r %= k;
        } else {
            for (Integer i = 0; i < exp; ++i)
                r = r * base % k;
        }
        if (r == state.FirstResidue)
            state.PeriodClosed = true;
        if (!state.PeriodClosed)
            lines.push_back("10^" + std::to_string(exp) + " = " + std::to_string(r) + " (mod "
                + std::to_string(k) + ")");
        return static_cast<Integer>(r);
    }

    reference::Outcome operator()(std::string_view number, std::string_view divisor)
    {
        using fattorita::Input;
        using fattorita::InputError;
        lines.clear();
        const auto k = Convert(divisor);
        if (!k || *k <= 0)
            return InputError{fattorita::kDivisorRefused, Input::Divisor};
        const bool prime = sooner ? reference::IsPrime(static_cast<std::uint64_t>(*k))
                                  : reference::FactorialResidue(static_cast<std::uint64_t>(*k - 1),
                                        static_cast<std::uint64_t>(*k))
                == static_cast<std::uint64_t>((*k - 1) % *k);
        if (!prime)
            return InputError{fattorita::kDivisorRefused, Input::Divisor};
        const auto length = static_cast<Integer>(number.size());
        if (length == 0)
            return InputError{fattorita::kNumberMissing, Input::Number};
        std::int64_t sum = 0;
        state.PeriodClosed = false;
        state.FirstResidue = 0;
        for (Integer i = length; i >= 1; --i) {
            const Integer n = length - i;
            const auto d = Convert(number.substr(static_cast<std::size_t>(i - 1), 1));
            if (!d)
                return InputError{fattorita::kNotANumber, Input::Number};
            const Integer r = PowerResidue(10, n, *k);
            sum = (*d * std::int64_t{r} + sum) % *k;
            if (i == length)
                state.FirstResidue = r;
        }
        const auto s = static_cast<Integer>(sum);
        return reference::Verdict{s == 0, Sentence(s, number, divisor)};
    }
};

}  // namespace literal
