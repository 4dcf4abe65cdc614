// The number theory under the divisor check, held to plain arithmetic: the
// residue operations and joins to 128-bit remainders, the convolutions (with
// each set of kernels the processor runs) to the schoolbook product, the
// sample shifts to evaluating the polynomial directly.

#include "numtheory/convolution.h"
#include "numtheory/factorial.h"
#include "numtheory/modulus.h"
#include "numtheory/ntt_kernels.h"
#include "numtheory/sample_shift.h"
#include "tests/reference/convolve.h"
#include "tests/reference/literal_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace {

using numtheory::Modulus;
using numtheory::Residue;
using numtheory::UInt128;
using Values = numtheory::Convolver::Values;

// From 1, where the only residue is 0, to 2147483647, the largest modulus below the refused 2^31.
// Primes and composites are mixed so that Inv meets values with and without an inverse.
const std::uint32_t kModuli[]
    = {1, 2, 3, 7, 10, 46337, 65536, 1000003, 2147483629, 2147483646, 2147483647};

TEST(ModulusTest, OperationsAgreeWithWideArithmetic)
{
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(11);
    for (const std::uint32_t value : kModuli) {
        const Modulus m(value);
        for (int round = 0; round < 2000; ++round) {
            const std::uint64_t x = random() >> 1;  // below 2^63
            const auto a = static_cast<Residue>(random() % value),
                       b = static_cast<Residue>(random() % value);
            // The first ten rounds take the exponents 0 to 9, so that the zero power is surely
            // met; its answer is 1 % value, which is 0 for modulus 1.
            const std::uint64_t exp
                = round < 10 ? static_cast<std::uint64_t>(round) : random() % 100000;
            ASSERT_EQ(m.Reduce(x), x % value) << x << " mod " << value;
            ASSERT_EQ(m.Add(a, b), (std::uint64_t(a) + b) % value);
            // The modulus is added before b is taken away, or the unsigned difference would wrap
            // when a < b: 2 - 5 mod 7 is (2 + 7 - 5) % 7 = 4.
            ASSERT_EQ(m.Sub(a, b), (std::uint64_t(a) + value - b) % value);
            // The remainder matters for a = 0, where value - a is the modulus itself and the
            // answer must be 0.
            ASSERT_EQ(m.Neg(a), (value - a) % value);
            ASSERT_EQ(m.Mul(a, b), std::uint64_t(a) * b % value);
            // Square and multiply in 64 bits: both factors stay below 2^31, so no product
            // overflows. For exp = 5, binary 101, it multiplies in the first and the fourth power
            // of a.
            std::uint64_t power = 1 % value, base = a, e = exp;
            for (; e != 0; e >>= 1, base = base * base % value)
                if (e & 1)
                    power = power * base % value;
            ASSERT_EQ(m.Pow(a, exp), power) << a << "^" << exp << " mod " << value;
            // Inv answers 0 when a shares a factor with the modulus. Modulo 10, 3 has the inverse
            // 7 (21 % 10 = 1), while 4 has none. Modulo 1 the gcd is 1 and the expected product is
            // 1 % 1 = 0.
            const Residue inverse = m.Inv(a);
            if (std::gcd(std::uint64_t(a), std::uint64_t(value)) == 1)
                ASSERT_EQ(std::uint64_t(a) * inverse % value, 1 % value) << a << " mod " << value;
            else
                ASSERT_EQ(inverse, 0u) << a << " mod " << value;
        }
        // The largest value below 2^63, which the random draws would hardly ever hit.
        EXPECT_EQ(m.Reduce((1ull << 63) - 1), ((1ull << 63) - 1) % value);
    }
}

TEST(ModulusTest, RefusesModuliOutsideItsRange)
{
    // 0 and 2^31 lie just outside the accepted range at either end. CrtJoin refuses 6 and 4
    // because they share the factor 2, so two residues could not settle a number modulo 24.
    EXPECT_THROW(Modulus(0), std::invalid_argument);
    EXPECT_THROW(Modulus(1u << 31), std::invalid_argument);
    EXPECT_THROW(numtheory::CrtJoin(6, 4), std::invalid_argument);
}

TEST(CrtJoinTest, RebuildsANumberFromItsTwoResidues)
{
    std::mt19937_64 random(12);
    // The moduli of each pair are coprime. They include m1 = 1 and an m1 that is itself a product
    // of two primes and wider than 32 bits, as when a third residue is joined to two already
    // joined.
    const std::pair<std::uint64_t, std::uint32_t> pairs[] = {{1, 7}, {4, 9}, {998244353, 167772161},
        {std::uint64_t(998244353) * 167772161, 469762049}, {2147483629, 2147483647},
        {65536, 2147483647}};
    for (const auto &[m1, m2] : pairs) {
        const numtheory::CrtJoin join(m1, m2);
        const Modulus second(m2);
        for (int round = 0; round < 1000; ++round) {
            // Two draws fill 128 bits before the reduction, since m1 * m2 passes 64 bits for the
            // fourth pair.
            const UInt128 x = (UInt128(random()) << 64 | random()) % (UInt128(m1) * m2);
            const auto a = static_cast<std::uint64_t>(x % m1);
            // Step returns the multiple of m1 still to be added to a. For 23 with moduli 4 and 9,
            // a is 3 and t is 5, as 3 + 4 * 5 = 23.
            const auto t = join.Step(a, second.Reduce(static_cast<std::uint64_t>(x % m2)));
            ASSERT_TRUE(UInt128(a) + UInt128(m1) * t == x) << m1 << ", " << m2;
        }
    }
    EXPECT_EQ(numtheory::CrtJoin(4, 9).Join(3, 5), 23u);  // 23 = 3 mod 4 = 5 mod 9
}

TEST(IntegerSqrtTest, IsTheFloorOfTheSquareRoot)
{
    for (std::uint64_t n = 0; n < 100000; ++n) {
        const std::uint64_t r = numtheory::IntegerSqrt(n);
        // The two bounds together leave one possible r, so no other square root is needed for
        // comparison.
        ASSERT_TRUE(r * r <= n && (r + 1) * (r + 1) > n) << n;
    }
    // 4294836225 is 65535 squared and the next value is one less, so the root must drop from 65535
    // to 65534 between them.
    for (const std::uint64_t n : {4294967295ull, 4294836225ull, 4294836224ull, 2147483647ull})
        EXPECT_EQ(numtheory::IntegerSqrt(n),
            static_cast<std::uint32_t>(std::sqrt(static_cast<long double>(n))))
            << n;
}

Values RandomValues(std::mt19937_64 &random, std::size_t n, std::uint32_t m)
{
    Values values(n);
    for (Residue &v : values)
        v = static_cast<Residue>(random() % m);
    return values;
}

// The kernels to try: always the plain ones, and AVX2, AVX-512 and SIMD128
// (the browser's) where they run.
std::vector<const numtheory::ntt::Kernels *> KernelTables()
{
    std::vector<const numtheory::ntt::Kernels *> tables = {&numtheory::ntt::ScalarKernels()};
    // A null table is one that does not run here and is left out.
    for (const auto *vector : {numtheory::ntt::Avx2Kernels(), numtheory::ntt::Avx512Kernels(),
             numtheory::ntt::Simd128Kernels()})
        if (vector)
            tables.push_back(vector);
    return tables;
}

TEST(ConvolverTest, ProductIsTheSchoolbookProductWithEveryKernel)
{
    std::mt19937_64 random(13);
    for (const auto *kernels : KernelTables()) {
        // 2147483646 is even, so the convolver is also held to a large modulus that is not prime.
        for (const std::uint32_t value : {2u, 1000003u, 2147483647u, 2147483646u}) {
            const Modulus m(value);
            // 1024 is enough for the longest product below: 511 and 512 values give 1022
            // coefficients.
            const numtheory::Convolver convolver(m, 1024, *kernels);
            for (const std::size_t na : {1u, 2u, 3u, 5u, 8u, 9u, 16u, 17u, 100u, 511u}) {
                const std::size_t nb = 1 + random() % 512;
                const Values a = RandomValues(random, na, value),
                             b = RandomValues(random, nb, value);
                // Each a[i] * b[j] belongs to coefficient i + j, so the last index is na + nb - 2.
                // For (1, 2) and (3, 4) the sums are 3, 10, 8.
                Values expected(na + nb - 1, 0);
                for (std::size_t i = 0; i < na; ++i)
                    for (std::size_t j = 0; j < nb; ++j)
                        expected[i + j] = m.Add(expected[i + j], m.Mul(a[i], b[j]));
                ASSERT_EQ(reference::Convolve(convolver, a, b), expected)
                    << na << " x " << nb << " mod " << value;
            }
        }
    }
}

TEST(KernelsTest, ProductsModuloAnyModulusAreExactWithEveryKernel)
{
    // Both ends of the moduli and of the values, and random ones, in an odd
    // count so that the vector kernels leave a tail; out is a itself.
    std::mt19937_64 random(16);
    for (const auto *kernels : KernelTables()) {
        for (const std::uint32_t value :
            {1u, 2u, 3u, 65537u, 1000003u, 2147483629u, 2147483646u, 2147483647u}) {
            const Modulus m(value);
            Values a, b;
            // These sixteen pairs come first. b may exceed the modulus, as 2147483647 does for the
            // smaller ones: the second factor need not be reduced.
            for (const std::uint32_t x : {0u, 1u, value / 2, value - 1})
                for (const std::uint32_t y : {0u, 1u, value - 1, 2147483647u}) {
                    a.push_back(x);
                    b.push_back(y);
                }
            // 1001 leaves a remainder after groups of 4, 8 or 16.
            while (a.size() < 1001) {
                a.push_back(static_cast<Residue>(random() % value));
                b.push_back(static_cast<Residue>(random() % 2147483648u));
            }
            Values expected(a.size());
            // The expected products must be taken before the kernel runs, because it overwrites a.
            for (std::size_t j = 0; j < a.size(); ++j)
                expected[j] = m.Mul(a[j], b[j]);
            kernels->multiply_modulo(m, a.data(), b.data(), a.data(), a.size());
            EXPECT_EQ(a, expected) << "mod " << value;
        }
    }
}

TEST(ConvolverTest, RefusesLengthsItWasNotMadeFor)
{
    const numtheory::Convolver convolver(Modulus(7), 16);
    numtheory::Convolver::Spectrum spectrum;
    EXPECT_THROW(convolver.Transform(Values(3, 1), 32, spectrum),
        std::invalid_argument);  // beyond its tables
    EXPECT_THROW(convolver.Transform(Values(3, 1), 12, spectrum),
        std::invalid_argument);  // not a power of two
    EXPECT_THROW(convolver.Transform(Values(9, 1), 8, spectrum),
        std::invalid_argument);  // longer than the transform
    // A valid call fills the spectrum, leaving the range as the only reason for the next refusal:
    // the last index is included, and a transform of length 8 has only the coefficients 0 to 7.
    convolver.Transform(Values(3, 1), 8, spectrum);
    Values product;
    EXPECT_THROW(convolver.Product(spectrum, spectrum, 0, 8, product), std::invalid_argument);
}

TEST(SampleShifterTest, ShiftedValuesAreThePolynomialsValues)
{
    std::mt19937_64 random(14);
    for (const std::uint32_t p : {65537u, 1000003u, 2147483647u}) {
        const Modulus m(p);
        // 200 is the highest degree used below.
        const numtheory::SampleShifter shifter(m, 200);
        for (const std::size_t d : {1u, 2u, 7u, 64u, 200u}) {
            const Values coefficients = RandomValues(random, d + 1, p);
            // Horner's rule from the highest coefficient down. For 1 + 2x + 3x^2 at x = 2, y goes
            // 3, 8, 17.
            const auto at = [&](std::uint64_t x) {
                Residue y = 0;
                for (std::size_t i = coefficients.size(); i-- > 0;)
                    y = m.Add(m.Mul(y, m.Reduce(x)), coefficients[i]);
                return y;
            };
            Values samples(d + 1), expected(d + 1);
            // Keeps a between d + 1 and p - 2d - 2, so that a to a + d neither wrap past p nor
            // meet the sample points 0 to d. For d = 200 and p = 65537 that is 201 to 65135.
            const auto a = static_cast<Residue>(d + 1 + random() % (p - 3 * d - 2));
            for (std::size_t k = 0; k <= d; ++k) {
                samples[k] = at(k);
                expected[k] = at(a + k);
            }
            EXPECT_EQ(reference::Shift(shifter, samples, d, a), expected)
                << "degree " << d << " mod " << p;
            // A shift onto the samples themselves has no answer.
            EXPECT_EQ(reference::Shift(shifter, samples, d, 0), std::nullopt);
        }
    }
}

TEST(FactorizeTest, PrimePowersMultiplyBackToTheNumber)
{
    std::mt19937_64 random(15);
    for (int round = 0; round < 3000; ++round) {
        // The first thousand rounds take 1 to 1000 in order; the rest draw from 1 to 2147483647.
        const auto b
            = static_cast<std::uint32_t>(round < 1000 ? round + 1 : 1 + random() % 2147483647u);
        std::uint64_t product = 1, last_prime = 0;
        for (const numtheory::PrimePower &power : numtheory::Factorize(b)) {
            ASSERT_TRUE(reference::IsPrime(power.prime)) << b;
            // Strictly rising primes also rule out the same prime listed twice, which the product
            // alone would not notice: 4 as 2 * 2 instead of 2^2.
            ASSERT_GT(power.prime, last_prime) << b;
            std::uint64_t value = 1;
            for (std::uint32_t e = 0; e < power.exponent; ++e)
                value *= power.prime;
            ASSERT_EQ(value, power.value) << b;
            product *= value;
            last_prime = power.prime;
        }
        // 360 should come as 8, 9 and 5, whose product is 360 again.
        ASSERT_EQ(product, b);
    }
    // 1 has no prime factor; the empty list agrees with the loop above, where product then stays
    // 1.
    EXPECT_TRUE(numtheory::Factorize(1).empty());
    // The largest input is itself prime, so it must come back whole, with exponent 1.
    EXPECT_EQ(numtheory::Factorize(2147483647u),
        (std::vector<numtheory::PrimePower>{{2147483647u, 1, 2147483647u}}));
}

}  // namespace
