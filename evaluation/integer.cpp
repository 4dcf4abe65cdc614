/*
 * Reading skips leading spaces and lets the next character choose the decimal or the hexadecimal
 * reader, which gives up at the first character that is foreign or takes the value out of range.
 * Writing puts digits straight into the caller's buffer. No state is kept between calls.
 */
#include "evaluation/integer.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace fattorita {

namespace {

constexpr bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int HexDigitValue(char c)
{
    if (IsDecimalDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<Integer> FromDecimal(std::string_view digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (const char c : digits) {
        if (!IsDecimalDigit(c))
            return std::nullopt;
        // The magnitude is at most 2147483647 before this step, so the product stays far inside 64
        // bits however long the text is.
        magnitude = magnitude * 10 + (c - '0');
        // The bound holds for either sign, so -2147483648 is refused too.
        if (magnitude > std::numeric_limits<Integer>::max())
            return std::nullopt;
    }
    return static_cast<Integer>(negative ? -magnitude : magnitude);
}

std::optional<Integer> FromHexadecimal(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t bits = 0;
    for (const char c : digits) {
        const int value = HexDigitValue(c);
        if (value < 0)
            return std::nullopt;
        bits = bits << 4 | static_cast<std::uint64_t>(value);
        if (bits > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
    }
    // Bit 31 becomes the sign: $FFFFFFFF gives -1, and $80000000 gives -2147483648, which the
    // decimal form refuses.
    return static_cast<Integer>(static_cast<std::uint32_t>(bits));
}

}  // namespace

std::optional<Integer> ToInteger(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(start);
    switch (text.front()) {
    case '$':
        return FromHexadecimal(text.substr(1));
    case '+':
        return FromDecimal(text.substr(1), false);
    case '-':
        return FromDecimal(text.substr(1), true);
    default:
        return FromDecimal(text, false);
    }
}

char *WriteDecimal(char *out, std::uint64_t value)
{
    // Twenty characters hold the largest 64-bit value, so the conversion cannot run out of room;
    // no terminating null is written.
    return std::to_chars(out, out + kMaxDecimalLength, value).ptr;
}

}  // namespace fattorita
