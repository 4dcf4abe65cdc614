// FactorialMod computes large factorials by shifting sample values and by
// the Chinese remainder theorem; these tests hold it to the plain running
// product and, for the divisor check, to primality by trial division.

#include "evaluation/divisor.h"
#include "numtheory/factorial.h"
#include "tests/reference/literal_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace {

using fattorita::FactorialMod;
using fattorita::Integer;
using reference::IsPrime;

std::uint32_t Plain(std::uint64_t n, std::uint64_t b)
{
    return static_cast<std::uint32_t>(reference::FactorialResidue(n, b));
}

TEST(FactorialModAgreementTest, WilsonResidueOfEveryModulusUpTo100000)
{
    for (std::uint32_t b = 1; b <= 100000; ++b) {
        const std::uint32_t plain = Plain(b - 1, b);
        ASSERT_EQ(static_cast<std::uint32_t>(
                      FactorialMod(static_cast<Integer>(b - 1), static_cast<Integer>(b))),
            plain)
            << "b = " << b;
        // The shifting method itself, which FactorialMod keeps for larger numbers.
        if (b >= 64 && plain == b - 1) {
            ASSERT_EQ(numtheory::FactorialByShifting(b - 1, b), plain) << "p = " << b;
        }
    }
}

TEST(FactorialModAgreementTest, RandomArgumentsAgreeWithTheRunningProduct)
{
    std::mt19937_64 random(6);
    struct {
        std::uint32_t largest_b;
        int rounds;
    } const ranges[] = {{1000, 300}, {1000000, 200}, {10000000, 40}};
    for (const auto &range : ranges) {
        for (int round = 0; round < range.rounds; ++round) {
            const auto b = static_cast<std::uint32_t>(2 + random() % (range.largest_b - 1));
            // Half the time near b, where a prime factor's shifting does the work.
            const auto a = static_cast<std::uint32_t>(
                round % 2 ? random() % b : b - 1 - random() % (b / 8 + 1));
            ASSERT_EQ(static_cast<std::uint32_t>(
                          FactorialMod(static_cast<Integer>(a), static_cast<Integer>(b))),
                Plain(a, b))
                << a << "! mod " << b;
        }
    }
}

TEST(FactorialModAgreementTest, ShiftingBelowPrimesAgreesWithTheRunningProduct)
{
    std::mt19937_64 random(61);
    for (const std::uint32_t p : {65537u, 1000003u, 9999991u}) {
        for (int round = 0; round < 6; ++round) {
            const auto n = static_cast<std::uint32_t>(64 + random() % (p - 64));
            EXPECT_EQ(numtheory::FactorialByShifting(n, p), Plain(n, p)) << n << "! mod " << p;
        }
    }
}

TEST(FactorialModAgreementTest, CompositeModuliWithALargePrimeFactor)
{
    // n! mod 2q and mod 3q below q: the residue modulo q comes from shifting.
    for (const std::uint32_t q : {1000003u, 9999991u}) {
        for (const std::uint32_t multiple : {2u, 3u, 9u}) {
            for (const std::uint32_t n : {q / 3, q - 1, q, q + 1}) {
                const std::uint32_t b = multiple * q;
                EXPECT_EQ(static_cast<std::uint32_t>(
                              FactorialMod(static_cast<Integer>(n), static_cast<Integer>(b))),
                    Plain(n, b))
                    << n << "! mod " << b;
            }
        }
    }
}

std::vector<std::uint32_t> NumbersNear2To31()
{
    // Every number below 2^31 - 1 for 700 steps: about 35 primes, the rest composite.
    std::vector<std::uint32_t> numbers(700);
    std::iota(numbers.rbegin(), numbers.rend(), 2147483647u - 699);
    numbers.insert(numbers.end(),
        {
            46301u * 46301u,
            46307u * 46307u,
            46309u * 46309u,
            46327u * 46327u,
            46337u * 46337u,  // squares of primes
            46301u * 46349u,
            46307u * 46327u,
            46309u * 46351u,
            46327u * 46337u,  // two primes near 46341
            2 * 1073741789u,
            2 * 1073741783u,
            2 * 1073741741u,  // even, with a large prime half
            2147483629u,
            1u << 30,
        });
    return numbers;
}

TEST(DivisorCheckNearTheBoundTest, AcceptsExactlyThePrimes)
{
    int primes = 0;
    for (const std::uint32_t k : NumbersNear2To31()) {
        const bool prime = IsPrime(k);
        primes += prime;
        EXPECT_EQ(fattorita::CheckDivisor(std::to_string(k)).has_value(), prime) << k;
    }
    EXPECT_GE(primes, 30);
}

}  // namespace
