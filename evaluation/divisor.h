// The divisor check by Wilson's theorem: k > 1 is prime exactly when
// (k - 1)! leaves the remainder k - 1 on division by k.
#pragma once

#include "evaluation/integer.h"

#include <optional>
#include <string_view>

namespace fattorita {

// a! mod b for a >= 0 and b >= 1; 1 for every a below 2, not reduced, so
// FactorialMod(0, 1) is 1. Exact for every b up to 2147483647, and fast:
// about 11 ms for b near 2^31 (README, Performance), where the running
// product takes some 10 s.
Integer FactorialMod(Integer a, Integer b);

// The divisor's value when its text converts to a positive Integer k with
// FactorialMod(k - 1, k) equal to (k - 1) mod k; nothing otherwise.
std::optional<Integer> CheckDivisor(std::string_view divisor_text);

// The divisor check of the largest divisor there is, its answer dropped: run
// once before any user's check where the first run of code is slower than
// the later ones (the browser's), it leaves every loop of the check run as
// long as in any user's check, enough to be compiled at full speed.
void WarmUpDivisorCheck() noexcept;

}  // namespace fattorita
