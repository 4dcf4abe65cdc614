// libFuzzer target over the number theory of the divisor check, at sizes
// that keep every input cheap: factorials by shifting sample values and by
// prime powers, the divisor check against primality, the residue operations
// and the Chinese remainder theorem, and convolutions. Each result is held to
// plain arithmetic. The first byte picks what is tried; the rest are its
// numbers.

#include "evaluation/divisor.h"
#include "numtheory/convolution.h"
#include "numtheory/factorial.h"
#include "numtheory/modulus.h"
#include "tests/reference/convolve.h"
#include "tests/reference/literal_run.h"

#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Numbers read from the input, zero once it runs out.
class Reader {
public:
    Reader(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    std::uint32_t Next(int bytes)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | (at_ < size_ ? data_[at_++] : 0);
        return value;
    }
    std::string_view Rest() const
    {
        return {reinterpret_cast<const char *>(data_) + at_, size_ - std::min(at_, size_)};
    }

private:
    const std::uint8_t *data_;
    std::size_t size_, at_ = 0;
};

std::uint32_t PrimeFrom(std::uint32_t n)
{
    while (!reference::IsPrime(n))
        ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Reader in(data, size);
    switch (in.Next(1) % 5) {
    case 0: {
        // Shifting sample values, against the running product.
        const std::uint32_t p = PrimeFrom(64 + in.Next(2) % 2048);
        const std::uint32_t n = in.Next(2) % p;
        const auto shifted = numtheory::FactorialByShifting(n, p);
        Check(!shifted || *shifted == reference::FactorialResidue(n, p));
        break;
    }
    case 1: {
        // Any modulus: prime powers joined by the Chinese remainder theorem.
        const std::uint32_t b = 1 + in.Next(2) % 4096, n = in.Next(2) % 4096;
        Check(numtheory::FactorialResidue(n, b) == reference::FactorialResidue(n, b));
        break;
    }
    case 2: {
        // The divisor check, on a divisor text from the input.
        const std::string_view text = in.Rest().substr(0, 24);
        const auto k = fattorita::ToInteger(text);
        if (k && *k > (1 << 16))
            break;
        Check(fattorita::CheckDivisor(text).has_value() == (k && *k > 0 && reference::IsPrime(*k)));
        break;
    }
    case 3: {
        // Residue operations and one join, against wide arithmetic.
        const std::uint32_t m = 1 + in.Next(4) % 2147483647u, a = in.Next(4) % m,
                            b = in.Next(4) % m;
        const numtheory::Modulus modulus(m);
        Check(modulus.Add(a, b) == (std::uint64_t(a) + b) % m);
        Check(modulus.Sub(a, b) == (std::uint64_t(a) + m - b) % m);
        Check(modulus.Mul(a, b) == std::uint64_t(a) * b % m);
        const numtheory::Residue inverse = modulus.Inv(a);
        if (std::gcd(a, m) == 1)
            Check(std::uint64_t(a) * inverse % m == 1 % m);
        else
            Check(inverse == 0);
        const std::uint32_t m2 = 2 + in.Next(2) % 65534;
        if (std::gcd(m, m2) == 1) {
            const std::uint64_t x
                = (std::uint64_t(in.Next(4)) << 16 | in.Next(2)) % (std::uint64_t(m) * m2);
            Check(numtheory::CrtJoin(m, m2).Join(x % m, static_cast<numtheory::Residue>(x % m2))
                == x);
        }
        break;
    }
    case 4: {
        // A short convolution, against the schoolbook product.
        const std::uint32_t m = 2 + in.Next(4) % 2147483646u;
        const numtheory::Modulus modulus(m);
        const std::size_t na = 1 + in.Next(1) % 48, nb = 1 + in.Next(1) % 48;
        numtheory::Convolver::Values a(na), b(nb);
        for (auto &x : a)
            x = in.Next(4) % m;
        for (auto &x : b)
            x = in.Next(4) % m;
        const numtheory::Convolver convolver(modulus, numtheory::Convolver::LengthFor(na + nb - 1));
        const numtheory::Convolver::Values product = reference::Convolve(convolver, a, b);
        for (std::size_t k = 0; k < na + nb - 1; ++k) {
            numtheory::Residue expected = 0;
            for (std::size_t i = 0; i < na; ++i)
                if (k >= i && k - i < nb)
                    expected = modulus.Add(expected, modulus.Mul(a[i], b[k - i]));
            Check(product[k] == expected);
        }
        break;
    }
    }
    return 0;
}
