// The plain running product, run once to the end for a few moduli near
// 2^31 (seconds each), checked against FactorialMod at points along the way.

#include "evaluation/divisor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

void CheckAlongTheRunningProduct(std::uint32_t b)
{
    std::vector<std::uint32_t> points
        = {1u << 17, 1u << 20, 123456789u, b / 3, b / 2, b - 2, b - 1};
    std::sort(points.begin(), points.end());
    std::uint64_t r = 1;
    std::uint64_t f = 2;
    for (const std::uint32_t n : points) {
        for (; f <= n && r != 0; ++f)
            r = r * f % b;
        EXPECT_EQ(static_cast<std::uint64_t>(fattorita::FactorialMod(
                      static_cast<fattorita::Integer>(n), static_cast<fattorita::Integer>(b))),
            r)
            << n << "! mod " << b;
    }
}

TEST(FactorialModPlainTest, LargestPrime) { CheckAlongTheRunningProduct(2147483647u); }
TEST(FactorialModPlainTest, AnotherPrime) { CheckAlongTheRunningProduct(2147483629u); }
TEST(FactorialModPlainTest, TwiceAPrime) { CheckAlongTheRunningProduct(2u * 1073741789u); }

}  // namespace
