#include "numtheory/sample_shift.h"

#include "numtheory/ntt_kernels.h"

#include <algorithm>
#include <stdexcept>

namespace numtheory {

namespace {

// prefix[m] = x_0 ... x_(m-1) and inverse[m] its inverse, for m = 0..n and
// the points x_m = start + m; false if a point is 0. The products run as
// four chains over the quarters of the points, made whole afterwards, so
// that no product waits on the one before it; one inversion serves them all.
bool Prefixes(Modulus p, Residue start, std::size_t n, SampleShifter::Values &prefix,
    SampleShifter::Values &inverse)
{
    prefix.resize(n + 1);
    inverse.resize(n + 1);
    const Residue one = p.Reduce(1);
    constexpr std::size_t kChains = 4;
    const std::size_t quarter = (n + kChains - 1) / kChains;
    const auto first = [&](std::size_t c) { return std::min(n, c * quarter); };
    Residue x[kChains], running[kChains];
    for (std::size_t c = 0; c < kChains; ++c) {
        x[c] = p.Add(start, p.Reduce(first(c)));
        running[c] = one;
    }
    for (std::size_t i = 0; i < quarter; ++i) {
        for (std::size_t c = 0; c < kChains; ++c) {
            const std::size_t m = c * quarter + i;
            if (m >= n)
                continue;
            prefix[m] = running[c];
            running[c] = p.Mul(running[c], x[c]);
            x[c] = p.Add(x[c], one);
        }
    }
    // Each quarter's products times those of the quarters before it.
    Residue before[kChains + 1] = {one};
    for (std::size_t c = 0; c < kChains; ++c)
        before[c + 1] = p.Mul(before[c], running[c]);
    if (before[kChains] == 0)
        return false;
    for (std::size_t c = 1; c < kChains; ++c)
        for (std::size_t m = first(c); m < first(c + 1); ++m)
            prefix[m] = p.Mul(prefix[m], before[c]);
    prefix[n] = before[kChains];

    // Backwards, inverse[m] = inverse[m + 1] x_m, from the inverse of the
    // product at each quarter's end.
    Residue after = p.Inv(before[kChains]);
    Residue inverse_at[kChains];
    for (std::size_t c = kChains; c-- > 0;) {
        inverse_at[c] = after;  // the inverse of prefix[first(c + 1)]
        after = p.Mul(after, running[c]);
    }
    inverse[n] = inverse_at[kChains - 1];
    for (std::size_t c = 0; c < kChains; ++c)
        x[c] = p.Add(start, p.Reduce(first(c + 1)));
    for (std::size_t i = 0; i < quarter; ++i) {
        for (std::size_t c = 0; c < kChains; ++c) {
            if (first(c + 1) < first(c) + i + 1)
                continue;
            const std::size_t m = first(c + 1) - i - 1;
            x[c] = p.Sub(x[c], one);  // x_m
            inverse_at[c] = p.Mul(inverse_at[c], x[c]);
            inverse[m] = inverse_at[c];
        }
    }
    return true;
}

// The factorials a shifter keeps: up to 2 max_degree + 1, which a shift by
// d + 1 takes (its points are 1 .. 2d + 1), where the prime is above that;
// else up to max_degree, which the weights take.
std::size_t FactorialsUpTo(Modulus p, std::size_t max_degree)
{
    return 2 * max_degree + 1 < p.value() ? 2 * max_degree + 1 : max_degree;
}

}  // namespace

// The shift convolves d + 1 weights with 2d + 1 inverses, which needs
// transforms of 2 max_degree + 1 points.
SampleShifter::SampleShifter(Modulus p, std::size_t max_degree, std::pmr::memory_resource *memory)
    : p_(p),
      max_degree_(max_degree),
      convolver_(p, 2 * max_degree + 1, memory),
      factorial_(memory),
      inverse_factorial_(memory),
      weights_(memory),
      works_{Work(memory), Work(memory)}
{
    if (max_degree >= p.value())
        throw std::invalid_argument("sample shifts need a prime above the degree");
    // The working storage at its largest, once.
    weights_.reserve(max_degree + 1);
    for (Work &work : works_) {
        work.sums.reserve(max_degree + 1);
        work.inverses.reserve(2 * max_degree + 1);
        work.prefix.reserve(2 * max_degree + 2);
        work.inverse_prefix.reserve(2 * max_degree + 2);
    }
    // m! is the product of the points 1 .. m.
    const std::size_t top = FactorialsUpTo(p, max_degree);
    factorial_.reserve(top + 1);
    inverse_factorial_.reserve(top + 1);
    Prefixes(p_, p_.Reduce(1), top, factorial_, inverse_factorial_);
}

// The convolver, the two factorial tables, the weights and each thread's
// working storage, as the constructor reserves them.
std::size_t SampleShifter::MemoryFor(std::size_t max_degree)
{
    const std::size_t d = max_degree;
    return Convolver::MemoryFor(2 * d + 1) + 2 * (2 * d + 2) + (d + 1)
        + Convolver::kThreads * ((d + 1) + (2 * d + 1) + 2 * (2 * d + 2));
}

void SampleShifter::Weights(const Values &f, Convolver::Spectrum &weights) const
{
    const std::size_t d = f.size() - 1;
    if (f.empty() || d > max_degree_)
        throw std::invalid_argument("sample values of a degree beyond the shifter's");
    Values &c = weights_;
    c.resize(d + 1);
    for (std::size_t i = 0; i <= d; ++i) {
        const Residue w = p_.Mul(p_.Mul(f[i], inverse_factorial_[i]), inverse_factorial_[d - i]);
        c[i] = (d - i) % 2 == 0 ? w : p_.Neg(w);
    }
    convolver_.Transform(c, Convolver::LengthFor(2 * d + 1), weights);
}

bool SampleShifter::Shift(const Convolver::Spectrum &weights, std::size_t d, Residue a, Values &out,
    std::size_t thread) const
{
    // The points x_m = a - d + m, m = 0..2d, each one more than the last;
    // prefix[m] is the product of the points before m and inverse[m] its
    // inverse, for m = 0..2d+1. Then every quantity the shift needs is one
    // or two products apart from them:
    //     g_m = 1 / x_m = prefix[m] inverse[m + 1],
    //     x_k ... x_(k+d) = prefix[k + d + 1] inverse[k].
    // Where the points are 1 .. 2d + 1 the prefixes are the factorials.
    const std::size_t n = 2 * d + 1;
    const Residue start = p_.Sub(a, p_.Reduce(d));
    Work &work = works_.at(thread);
    const Values *prefix = &factorial_, *inverse = &inverse_factorial_;
    if (start != p_.Reduce(1) || n >= factorial_.size()) {
        if (!Prefixes(p_, start, n, work.prefix, work.inverse_prefix))
            return false;  // a point is 0: the shift would meet a sample
        prefix = &work.prefix;
        inverse = &work.inverse_prefix;
    }
    const ntt::Kernels &kernels = convolver_.kernels();
    Values &g = work.inverses;
    g.resize(n);
    kernels.multiply_modulo(p_, prefix->data(), inverse->data() + 1, g.data(), n);

    Values &sums = work.sums;
    convolver_.Product(weights, g, d, 2 * d, sums, thread);
    out.resize(d + 1);
    kernels.multiply_modulo(p_, prefix->data() + d + 1, inverse->data(), out.data(), d + 1);
    kernels.multiply_modulo(p_, out.data(), sums.data(), out.data(), d + 1);
    return true;
}

}  // namespace numtheory
