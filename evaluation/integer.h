// The two conversions between texts and Integers that the evaluation relies on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

// The base-10 digits of the value, no leading zeros, a '-' for negatives.
std::string DecimalText(Integer value);

}  // namespace fattorita
