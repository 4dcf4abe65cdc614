#include "numtheory/convolution.h"

#include "numtheory/montgomery.h"
#include "numtheory/ntt_kernels.h"

#include <bit>
#include <stdexcept>

namespace numtheory {

namespace {

// Primes p = c 2^k + 1 with 3 as a primitive root, and their fields.
constexpr std::array<std::uint32_t, 3> kPrimes = {998244353, 167772161, 469762049};
constexpr std::array<Montgomery, 3> kFields = {Montgomery(kPrimes[0]), Montgomery(kPrimes[1]), Montgomery(kPrimes[2])};

// Garner's joins: residues modulo p0 and p1 into one modulo p0 p1 (below
// 2^58), then its step towards p2.
constexpr CrtJoin kJoin01(kPrimes[0], kPrimes[1]);
constexpr CrtJoin kJoin012{std::uint64_t{kPrimes[0]} * kPrimes[1], kPrimes[2]};

void Require(bool condition, const char *what)
{
    if (!condition)
        throw std::invalid_argument(what);
}

// Twiddles of every stage in one table: entries h .. 2h - 1 hold w^0 .. w^(h-1)
// for w a primitive (2h)-th root of unity (or its inverse). One table serves
// every shorter transform too.
Convolver::Values Twiddles(const Montgomery &f, std::size_t length, bool inverse)
{
    Convolver::Values table(length);
    for (std::size_t h = 1; h < length; h *= 2) {
        std::uint32_t w = f.Pow(f.In(3), (f.p - 1) / (2 * h));
        if (inverse)
            w = f.Pow(w, f.p - 2);
        std::uint32_t x = f.In(1);
        for (std::size_t j = 0; j < h; ++j, x = f.Mul(x, w))
            table[h + j] = x;
    }
    return table;
}

void Forward(const ntt::Kernels &k, const Montgomery &f, const Convolver::Values &roots, Convolver::Values &a)
{
    const std::size_t n = a.size();
    for (std::size_t h = n / 2; h >= 8; h /= 2)
        for (std::size_t s = 0; s < n; s += 2 * h)
            k.forward_stage(f, &a[s], &a[s + h], &roots[h], h);
    k.forward_short_stages(f, a.data(), n, roots.data());
}

// Not yet divided by n.
void Backward(const ntt::Kernels &k, const Montgomery &f, const Convolver::Values &inverse_roots, Convolver::Values &a)
{
    const std::size_t n = a.size();
    k.backward_short_stages(f, a.data(), n, inverse_roots.data());
    for (std::size_t h = 8; h < n; h *= 2)
        for (std::size_t s = 0; s < n; s += 2 * h)
            k.backward_stage(f, &a[s], &a[s + h], &inverse_roots[h], h);
}

}  // namespace

std::size_t Convolver::LengthFor(std::size_t n) { return std::bit_ceil(n); }

Convolver::Convolver(Modulus modulus, std::size_t max_length) : Convolver(modulus, max_length, ntt::BestKernels()) {}

Convolver::Convolver(Modulus modulus, std::size_t max_length, const ntt::Kernels &kernels)
    : modulus_(modulus),
      max_length_(LengthFor(max_length)),
      kernels_(kernels)
{
    // The primes' 2-power parts (2^23, 2^25, 2^26) bound the length.
    Require(max_length_ <= 1u << 23, "transform longer than the primes allow");
    for (std::size_t i = 0; i < 3; ++i) {
        roots_[i] = Twiddles(kFields[i], max_length_, false);
        inverse_roots_[i] = Twiddles(kFields[i], max_length_, true);
    }
}

Convolver::Spectrum Convolver::Transform(const Values &operand, std::size_t length) const
{
    Require(operand.size() <= length && length <= max_length_ && std::has_single_bit(length),
        "transform length out of range");
    const ntt::Kernels &k = length >= kernels_.min_length ? kernels_ : ntt::ScalarKernels();
    Spectrum spectrum;
    for (std::size_t i = 0; i < 3; ++i) {
        const Montgomery &f = kFields[i];
        Values &values = spectrum.values[i];
        values.assign(length, 0);
        for (std::size_t j = 0; j < operand.size(); ++j)
            values[j] = f.In(operand[j]);
        Forward(k, f, roots_[i], values);
    }
    return spectrum;
}

Convolver::Values Convolver::Product(const Spectrum &a, const Spectrum &b, std::size_t first, std::size_t last) const
{
    const std::size_t length = a.length();
    Require(first <= last && last < length && b.length() == length, "product range out of the spectra");
    const ntt::Kernels &k = length >= kernels_.min_length ? kernels_ : ntt::ScalarKernels();
    std::array<Values, 3> residues;
    for (std::size_t i = 0; i < 3; ++i) {
        const Montgomery &f = kFields[i];
        Values &c = residues[i];
        c.resize(length);
        k.multiply(f, a.values[i].data(), b.values[i].data(), c.data(), length);
        Backward(k, f, inverse_roots_[i], c);
        // Divided by the length on the way out of Montgomery form.
        const std::uint32_t scale = f.Pow(f.In(static_cast<std::uint32_t>(length % f.p)), f.p - 2);
        for (std::size_t j = first; j <= last; ++j)
            c[j] = f.Out(f.Mul(c[j], scale));
    }

    // x = x01 + p0 p1 t2 with x01 = r0 + p0 t1 below p0 p1, taken modulo m.
    const Modulus m = modulus_;
    const Residue p0p1 = m.Reduce(std::uint64_t(kPrimes[0]) * kPrimes[1]);
    Values out(last - first + 1);
    for (std::size_t j = first; j <= last; ++j) {
        const std::uint64_t x01 = kJoin01.Join(residues[0][j], residues[1][j]);
        const Residue t2 = kJoin012.Step(x01, residues[2][j]);
        out[j - first] = m.Add(m.Reduce(x01), m.Mul(p0p1, m.Reduce(t2)));
    }
    return out;
}

}  // namespace numtheory
