// The two conversions between texts and Integers that the evaluation relies on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fattorita {

// A signed 32-bit whole number: the divisor, every residue, digit, place and sum.
using Integer = std::int32_t;

// Reads a whole text as an Integer. Leading blanks (only the space character)
// are skipped; then either an optional sign and decimal digits with a magnitude
// of at most 2147483647, or '$' and hexadecimal digits whose at most 32
// significant bits are read as two's complement. Anything else, trailing
// blanks included, gives no value.
std::optional<Integer> ToInteger(std::string_view text);

// The longest decimal text WriteDecimal writes.
inline constexpr std::size_t kMaxDecimalLength = 20;

// Writes the base-10 digits of value at out, most significant first, with no
// leading zeros, blanks or grouping (a single 0 for zero), and returns the end.
// The values written are never negative; places are counted wider than an
// Integer.
char *WriteDecimal(char *out, std::uint64_t value);

}  // namespace fattorita
