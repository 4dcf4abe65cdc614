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
Convolver::Values Twiddles(const Montgomery &f, std::size_t length, bool inverse, std::pmr::memory_resource *memory)
{
    Convolver::Values table(length, memory);
    if (length < 2)
        return table;
    // The longest stage by powers of its root; every shorter one takes every
    // other entry of the next, since a (2h)-th root squared is an h-th root.
    const std::size_t longest = length / 2;
    std::uint32_t w = f.Pow(f.In(3), (f.p - 1) / (2 * longest));
    if (inverse)
        w = f.Pow(w, f.p - 2);
    std::uint32_t x = f.In(1);
    for (std::size_t j = 0; j < longest; ++j, x = f.Mul(x, w))
        table[longest + j] = x;
    for (std::size_t h = longest / 2; h >= 1; h /= 2)
        for (std::size_t j = 0; j < h; ++j)
            table[h + j] = table[2 * h + 2 * j];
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

// What the constructor reserves: both twiddle tables, the work and the kept
// coefficients, for each prime.
std::size_t Convolver::MemoryFor(std::size_t max_length)
{
    const std::size_t length = LengthFor(max_length);
    return 3 * (2 * length + (length / 2 + 1)) + length;
}

Convolver::Convolver(Modulus modulus, std::size_t max_length, std::pmr::memory_resource *memory)
    : Convolver(modulus, max_length, ntt::BestKernels(), memory)
{
}

Convolver::Convolver(
    Modulus modulus, std::size_t max_length, const ntt::Kernels &kernels, std::pmr::memory_resource *memory)
    : modulus_(modulus),
      max_length_(LengthFor(max_length)),
      kernels_(kernels),
      roots_{Values(memory), Values(memory), Values(memory)},
      inverse_roots_{Values(memory), Values(memory), Values(memory)},
      work_(memory),
      residues_{Values(memory), Values(memory), Values(memory)}
{
    // The primes' 2-power parts (2^23, 2^25, 2^26) bound the length.
    Require(max_length_ <= 1u << 23, "transform longer than the primes allow");
    for (std::size_t i = 0; i < 3; ++i) {
        roots_[i] = Twiddles(kFields[i], max_length_, false, memory);
        inverse_roots_[i] = Twiddles(kFields[i], max_length_, true, memory);
        residues_[i].reserve(max_length_ / 2 + 1);
    }
    work_.reserve(max_length_);
}

Convolver::Spectrum Convolver::Transform(const Values &operand, std::size_t length) const
{
    Spectrum spectrum;
    Transform(operand, length, spectrum);
    return spectrum;
}

Convolver::Values Convolver::Product(const Spectrum &a, const Spectrum &b, std::size_t first, std::size_t last) const
{
    Values out;
    Product(a, b, first, last, out);
    return out;
}

void Convolver::Transform(const Values &operand, std::size_t length, Spectrum &spectrum) const
{
    Require(operand.size() <= length && length <= max_length_ && std::has_single_bit(length),
        "transform length out of range");
    for (std::size_t i = 0; i < 3; ++i)
        TransformModulo(i, operand, length, spectrum.values[i]);
}

void Convolver::TransformModulo(std::size_t i, const Values &operand, std::size_t length, Values &values) const
{
    const Montgomery &f = kFields[i];
    values.resize(length);
    for (std::size_t j = 0; j < operand.size(); ++j)
        values[j] = f.In(operand[j]);
    std::fill(values.begin() + static_cast<std::ptrdiff_t>(operand.size()), values.end(), 0);
    Forward(length >= kernels_.min_length ? kernels_ : ntt::ScalarKernels(), f, roots_[i], values);
}

void Convolver::Product(const Spectrum &a, const Spectrum &b, std::size_t first, std::size_t last, Values &out) const
{
    const std::size_t length = a.length();
    Require(first <= last && last < length && b.length() == length, "product range out of the spectra");
    for (std::size_t i = 0; i < 3; ++i) {
        MultiplyModulo(i, a.values[i], b.values[i]);
        KeepModulo(i, first, last);
    }
    Join(first, last, out);
}

void Convolver::Product(const Spectrum &a, const Values &b, std::size_t first, std::size_t last, Values &out) const
{
    const std::size_t length = a.length();
    Require(first <= last && last < length && b.size() <= length, "product range out of the spectrum");
    // One prime at a time: the operand's transform is used once, so only one
    // is kept.
    for (std::size_t i = 0; i < 3; ++i) {
        TransformModulo(i, b, length, work_);
        MultiplyModulo(i, a.values[i], work_);
        KeepModulo(i, first, last);
    }
    Join(first, last, out);
}

void Convolver::MultiplyModulo(std::size_t i, const Values &a, const Values &b) const
{
    const std::size_t length = a.size();
    const ntt::Kernels &k = length >= kernels_.min_length ? kernels_ : ntt::ScalarKernels();
    work_.resize(length);
    k.multiply(kFields[i], a.data(), b.data(), work_.data(), length);  // b may be work_ itself
    Backward(k, kFields[i], inverse_roots_[i], work_);
}

void Convolver::KeepModulo(std::size_t i, std::size_t first, std::size_t last) const
{
    // Divided by the length on the way out of Montgomery form.
    const Montgomery &f = kFields[i];
    const std::uint32_t scale = f.Pow(f.In(static_cast<std::uint32_t>(work_.size() % f.p)), f.p - 2);
    Values &kept = residues_[i];
    kept.resize(last - first + 1);
    for (std::size_t j = first; j <= last; ++j)
        kept[j - first] = f.Out(f.Mul(work_[j], scale));
}

void Convolver::Join(std::size_t first, std::size_t last, Values &out) const
{
    // x = x01 + p0 p1 t2 with x01 = r0 + p0 t1 below p0 p1, taken modulo m.
    const Modulus m = modulus_;
    const Residue p0p1 = m.Reduce(std::uint64_t(kPrimes[0]) * kPrimes[1]);
    out.resize(last - first + 1);
    for (std::size_t j = 0; j < out.size(); ++j) {
        const std::uint64_t x01 = kJoin01.Join(residues_[0][j], residues_[1][j]);
        const Residue t2 = kJoin012.Step(x01, residues_[2][j]);
        out[j] = m.Add(m.Reduce(x01), m.Mul(p0p1, m.Reduce(t2)));
    }
}

}  // namespace numtheory
