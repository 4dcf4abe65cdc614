// Fast passes over long digit strings, used by the evaluation run.
#pragma once

#include "evaluation/integer.h"

#include <cstddef>
#include <string_view>

namespace fattorita {

// How many characters at the end of the text are the digits 0 to 9.
std::size_t TrailingDigitCount(std::string_view text);

// The value of a text made only of decimal digits, modulo k >= 2.
Integer DecimalResidue(std::string_view digits, Integer k);

}  // namespace fattorita
