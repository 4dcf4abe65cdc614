#include "numtheory/convolution.h"

#include "numtheory/montgomery.h"
#include "numtheory/ntt_kernels.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace numtheory {

namespace {

// Primes p = c 2^k + 1 with 3 as a primitive root, and their fields.
constexpr std::array<std::uint32_t, 3> kPrimes = {998244353, 167772161, 469762049};
constexpr std::array<Montgomery, 3> kFields
    = {Montgomery(kPrimes[0]), Montgomery(kPrimes[1]), Montgomery(kPrimes[2])};

// Garner's join of residues modulo the three primes (ntt::Garner), less
// what depends on the modulus.
constexpr ntt::Garner MakeGarner()
{
    const Modulus m1(kPrimes[1]), m2(kPrimes[2]);
    const Residue inverse01 = m2.Inv(m2.Reduce(std::uint64_t{kPrimes[0]} * kPrimes[1]));
    static_assert(8 * kPrimes[1] > kPrimes[0] && 3 * kPrimes[2] > kPrimes[0]
        && 9 * kPrimes[1] < 1u << 31 && 4 * kPrimes[2] < 1u << 31);
    return {kFields[1], kFields[2], 8 * kPrimes[1], 3 * kPrimes[2],
        kFields[1].In(m1.Inv(m1.Reduce(kPrimes[0]))), kFields[2].In(inverse01),
        kFields[2].In(m2.Neg(m2.Mul(m2.Reduce(kPrimes[0]), inverse01))), 0, 0};
}

constexpr ntt::Garner kGarner = MakeGarner();

void Require(bool condition, const char *what)
{
    if (!condition)
        throw std::invalid_argument(what);
}

// The stages shorter than the longest, h = longest / 2 .. 1, from it.
void Subsample(Convolver::Values &table, std::size_t longest)
{
    for (std::size_t h = longest / 2; h >= 1; h /= 2)
        for (std::size_t j = 0; j < h; ++j)
            table[h + j] = table[2 * h + 2 * j];
}

// Twiddles of every stage in one table: entries h .. 2h - 1 hold w^0 .. w^(h-1)
// for w a primitive (2h)-th root of unity. One table serves every shorter
// transform too.
Convolver::Values Twiddles(
    const Montgomery &f, std::size_t length, std::pmr::memory_resource *memory)
{
    Convolver::Values table(length, memory);
    if (length < 2)
        return table;
    // The longest stage by powers of its root, in eight chains that do not
    // wait on each other; every shorter one takes every other entry of the
    // next, since a (2h)-th root squared is an h-th root.
    const std::size_t longest = length / 2;
    const std::uint32_t w = f.Pow(f.In(3), (f.p - 1) / (2 * longest));
    constexpr std::size_t kChains = 8;
    std::uint32_t *const powers = table.data() + longest;
    powers[0] = f.In(1);
    for (std::size_t j = 1; j < std::min(kChains, longest); ++j)
        powers[j] = f.Mul(powers[j - 1], w);
    if (longest > kChains) {
        const std::uint32_t step = f.Mul(powers[kChains - 1], w);  // w^8
        for (std::size_t j = kChains; j < longest; ++j)
            powers[j] = f.Mul(powers[j - kChains], step);
    }
    Subsample(table, longest);
    return table;
}

// The same for the inverse root: w^-j = w^(2h - j) = -w^(h - j).
Convolver::Values InverseTwiddles(
    const Montgomery &f, const Convolver::Values &twiddles, std::pmr::memory_resource *memory)
{
    const std::size_t length = twiddles.size();
    Convolver::Values table(length, memory);
    if (length < 2)
        return table;
    const std::size_t longest = length / 2;
    table[longest] = twiddles[longest];
    for (std::size_t j = 1; j < longest; ++j)
        table[longest + j] = f.p - twiddles[longest + longest - j];
    Subsample(table, longest);
    return table;
}

// A table of Montgomery twiddles in Shoup's form (ntt::Kernels::shoup). The
// quotient needs no division: w 2^32 = w' p + (w 2^32 mod p), and the last
// term is the Montgomery entry itself, so w' = -entry / p mod 2^32, which is
// the entry times -p^-1.
Convolver::Values ShoupTwiddles(
    const Montgomery &f, const Convolver::Values &table, std::pmr::memory_resource *memory)
{
    Convolver::Values shoup(2 * table.size(), memory);
    for (std::size_t h = 1; h < table.size(); h *= 2)
        for (std::size_t j = 0; j < h; ++j) {
            shoup[2 * h + j] = f.Out(table[h + j]);
            shoup[3 * h + j] = table[h + j] * f.neg_inverse;
        }
    return shoup;
}

void Forward(const ntt::Kernels &k, const Montgomery &f, const Convolver::Values &roots,
    Convolver::Values &a)
{
    const std::size_t n = a.size();
    const std::size_t entries = k.shoup ? 2 : 1;
    for (std::size_t h = n / 2; h >= 8; h /= 2)
        for (std::size_t s = 0; s < n; s += 2 * h)
            k.forward_stage(f, &a[s], &a[s + h], &roots[entries * h], h);
    k.forward_short_stages(f, a.data(), n, roots.data());
}

// Not yet divided by n.
void Backward(const ntt::Kernels &k, const Montgomery &f, const Convolver::Values &inverse_roots,
    Convolver::Values &a)
{
    const std::size_t n = a.size();
    const std::size_t entries = k.shoup ? 2 : 1;
    k.backward_short_stages(f, a.data(), n, inverse_roots.data());
    for (std::size_t h = 8; h < n; h *= 2)
        for (std::size_t s = 0; s < n; s += 2 * h)
            k.backward_stage(f, &a[s], &a[s + h], &inverse_roots[entries * h], h);
}

}  // namespace

std::size_t Convolver::LengthFor(std::size_t n) { return std::bit_ceil(n); }

// What the constructor reserves with the fastest kernels: both twiddle
// tables for each prime (twice more in Shoup's form where the kernels read
// that), and for each thread the work and the kept coefficients of each prime.
std::size_t Convolver::MemoryFor(std::size_t max_length)
{
    const std::size_t length = LengthFor(max_length);
    const std::size_t kernel_tables = ntt::BestKernels().shoup ? 3 * 2 * 2 * length : 0;
    return 3 * 2 * length + kernel_tables + kThreads * (length + 3 * (length / 2 + 1));
}

Convolver::Convolver(Modulus modulus, std::size_t max_length, std::pmr::memory_resource *memory)
    : Convolver(modulus, max_length, ntt::BestKernels(), memory)
{
}

Convolver::Convolver(Modulus modulus, std::size_t max_length, const ntt::Kernels &kernels,
    std::pmr::memory_resource *memory)
    : modulus_(modulus),
      max_length_(LengthFor(max_length)),
      kernels_(kernels),
      roots_{Values(memory), Values(memory), Values(memory)},
      inverse_roots_{Values(memory), Values(memory), Values(memory)},
      kernel_roots_{Values(memory), Values(memory), Values(memory)},
      kernel_inverse_roots_{Values(memory), Values(memory), Values(memory)},
      works_{Work(memory), Work(memory)}
{
    // The primes' 2-power parts (2^23, 2^25, 2^26) bound the length.
    Require(max_length_ <= 1u << 23, "transform longer than the primes allow");
    for (std::size_t i = 0; i < 3; ++i) {
        roots_[i] = Twiddles(kFields[i], max_length_, memory);
        inverse_roots_[i] = InverseTwiddles(kFields[i], roots_[i], memory);
        if (kernels_.shoup) {
            kernel_roots_[i] = ShoupTwiddles(kFields[i], roots_[i], memory);
            kernel_inverse_roots_[i] = ShoupTwiddles(kFields[i], inverse_roots_[i], memory);
        }
    }
    for (Work &work : works_) {
        work.values.reserve(max_length_);
        for (Values &kept : work.residues)
            kept.reserve(max_length_ / 2 + 1);
    }
}

void Convolver::Transform(const Values &operand, std::size_t length, Spectrum &spectrum) const
{
    Require(operand.size() <= length && length <= max_length_ && std::has_single_bit(length),
        "transform length out of range");
    for (std::size_t i = 0; i < 3; ++i)
        TransformModulo(i, operand, length, spectrum.values[i]);
}

void Convolver::TransformModulo(
    std::size_t i, const Values &operand, std::size_t length, Values &values) const
{
    const Montgomery &f = kFields[i];
    values.resize(length);
    kernels_.scale(f, operand.data(), f.r2, values.data(), operand.size());
    std::fill(values.begin() + static_cast<std::ptrdiff_t>(operand.size()), values.end(), 0);
    if (length >= kernels_.min_length)
        Forward(kernels_, f, kernels_.shoup ? kernel_roots_[i] : roots_[i], values);
    else
        Forward(ntt::ScalarKernels(), f, roots_[i], values);
}

void Convolver::Product(const Spectrum &a, const Spectrum &b, std::size_t first, std::size_t last,
    Values &out, std::size_t thread) const
{
    const std::size_t length = a.length();
    Require(first <= last && last < length && b.length() == length && thread < kThreads,
        "product range out of the spectra");
    Work &work = works_[thread];
    for (std::size_t i = 0; i < 3; ++i) {
        MultiplyModulo(i, a.values[i], b.values[i], work);
        KeepModulo(i, first, last, work);
    }
    Join(work, out);
}

void Convolver::Product(const Spectrum &a, const Values &b, std::size_t first, std::size_t last,
    Values &out, std::size_t thread) const
{
    const std::size_t length = a.length();
    Require(first <= last && last < length && b.size() <= length && thread < kThreads,
        "product range out of the spectrum");
    // One prime at a time: the operand's transform is used once, so only one
    // is kept.
    Work &work = works_[thread];
    for (std::size_t i = 0; i < 3; ++i) {
        TransformModulo(i, b, length, work.values);
        MultiplyModulo(i, a.values[i], work.values, work);
        KeepModulo(i, first, last, work);
    }
    Join(work, out);
}

void Convolver::MultiplyModulo(std::size_t i, const Values &a, const Values &b, Work &work) const
{
    const std::size_t length = a.size();
    const bool vector = length >= kernels_.min_length;
    const ntt::Kernels &k = vector ? kernels_ : ntt::ScalarKernels();
    work.values.resize(length);
    k.multiply(
        kFields[i], a.data(), b.data(), work.values.data(), length);  // b may be work.values itself
    Backward(k, kFields[i], vector && k.shoup ? kernel_inverse_roots_[i] : inverse_roots_[i],
        work.values);
}

void Convolver::KeepModulo(std::size_t i, std::size_t first, std::size_t last, Work &work) const
{
    // Out of Montgomery form and divided by the length in one product, by
    // 1 / length as it stands.
    const Montgomery &f = kFields[i];
    const std::uint32_t scale
        = f.Out(f.Pow(f.In(static_cast<std::uint32_t>(work.values.size() % f.p)), f.p - 2));
    Values &kept = work.residues[i];
    kept.resize(last - first + 1);
    kernels_.scale(f, work.values.data() + first, scale, kept.data(), kept.size());
}

void Convolver::Join(const Work &work, Values &out) const
{
    ntt::Garner garner = kGarner;
    garner.p0 = modulus_.Reduce(kPrimes[0]);
    garner.p0p1 = modulus_.Reduce(std::uint64_t{kPrimes[0]} * kPrimes[1]);
    const std::array<Values, 3> &residues = work.residues;
    out.resize(residues[0].size());
    kernels_.join(modulus_, garner, residues[0].data(), residues[1].data(), residues[2].data(),
        out.data(), out.size());
}

}  // namespace numtheory
