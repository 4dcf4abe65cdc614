// Fast passes over long digit strings, used by the evaluation run.
#pragma once

#include "evaluation/integer.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace fattorita {

// How many characters at the end of the text are the digits 0 to 9.
std::size_t TrailingDigitCount(std::string_view text);

// The value of the text modulo k >= 2 when it is made only of the digits 0
// to 9, in one pass that reads and checks 16 digits a step; nothing otherwise.
std::optional<Integer> DecimalResidue(std::string_view text, Integer k);

}  // namespace fattorita
