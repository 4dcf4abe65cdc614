#include "numtheory/sample_shift.h"

#include <stdexcept>

namespace numtheory {

// The shift convolves d + 1 weights with 2d + 1 inverses, which needs
// transforms of 2 max_degree + 1 points.
SampleShifter::SampleShifter(Modulus p, std::size_t max_degree, std::pmr::memory_resource *memory)
    : p_(p),
      convolver_(p, 2 * max_degree + 1, memory),
      factorial_(max_degree + 1, memory),
      inverse_factorial_(max_degree + 1, memory),
      weights_(memory),
      inverses_(memory),
      prefix_(memory),
      sums_(memory)
{
    if (max_degree >= p.value())
        throw std::invalid_argument("sample shifts need a prime above the degree");
    // The working storage at its largest, once.
    weights_.reserve(max_degree + 1);
    sums_.reserve(max_degree + 1);
    inverses_.reserve(2 * max_degree + 1);
    prefix_.reserve(2 * max_degree + 2);
    factorial_[0] = 1;
    for (std::size_t i = 1; i <= max_degree; ++i)
        factorial_[i] = p_.Mul(factorial_[i - 1], static_cast<Residue>(i));
    inverse_factorial_[max_degree] = p_.Inv(factorial_[max_degree]);
    for (std::size_t i = max_degree; i > 0; --i)
        inverse_factorial_[i - 1] = p_.Mul(inverse_factorial_[i], static_cast<Residue>(i));
}

// The convolver, the two factorial tables and the working storage, as the
// constructor reserves them.
std::size_t SampleShifter::MemoryFor(std::size_t max_degree)
{
    const std::size_t d = max_degree;
    return Convolver::MemoryFor(2 * d + 1) + 4 * (d + 1) + (2 * d + 1) + (2 * d + 2);
}

Convolver::Spectrum SampleShifter::Weights(const Values &f) const
{
    Convolver::Spectrum weights;
    Weights(f, weights);
    return weights;
}

std::optional<SampleShifter::Values> SampleShifter::Shift(
    const Convolver::Spectrum &weights, std::size_t d, Residue a) const
{
    Values out;
    if (!Shift(weights, d, a, out))
        return std::nullopt;
    return out;
}

void SampleShifter::Weights(const Values &f, Convolver::Spectrum &weights) const
{
    const std::size_t d = f.size() - 1;
    if (f.empty() || d >= factorial_.size())
        throw std::invalid_argument("sample values of a degree beyond the shifter's");
    Values &c = weights_;
    c.resize(d + 1);
    for (std::size_t i = 0; i <= d; ++i) {
        const Residue w = p_.Mul(p_.Mul(f[i], inverse_factorial_[i]), inverse_factorial_[d - i]);
        c[i] = (d - i) % 2 == 0 ? w : p_.Neg(w);
    }
    convolver_.Transform(c, Convolver::LengthFor(2 * d + 1), weights);
}

bool SampleShifter::Shift(const Convolver::Spectrum &weights, std::size_t d, Residue a, Values &out) const
{
    // The points x_m = a - d + m, m = 0..2d, each one more than the last.
    const Residue start = p_.Sub(a, p_.Reduce(d));
    const Residue one = p_.Reduce(1);

    // The inverses g_m = 1 / x_m from one inversion of their product:
    // prefix[m] is the product of the points before m.
    Values &g = inverses_, &prefix = prefix_;
    g.resize(2 * d + 1);
    prefix.resize(2 * d + 2);
    Residue x = start, running = 1;
    for (std::size_t m = 0; m <= 2 * d; ++m, x = p_.Add(x, one)) {
        if (x == 0)
            return false;
        prefix[m] = running;
        running = p_.Mul(running, x);
    }
    prefix[2 * d + 1] = running;
    Residue inverse = p_.Inv(running);
    x = p_.Sub(x, one);  // x_2d
    for (std::size_t m = 2 * d + 1; m-- > 0; x = p_.Sub(x, one)) {
        g[m] = p_.Mul(inverse, prefix[m]);
        inverse = p_.Mul(inverse, x);
    }

    Values &sums = sums_;
    convolver_.Product(weights, g, d, 2 * d, sums);
    // prod_{j=0..d} (a + k - j) = x_k ... x_(k+d), slid from k to k + 1:
    // times the new point x_(k+d+1), divided by the old one x_k.
    Residue front = prefix[d + 1];
    out.resize(d + 1);
    x = p_.Add(start, p_.Reduce(d + 1));  // x_(d+1)
    for (std::size_t k = 0; k <= d; ++k, x = p_.Add(x, one)) {
        out[k] = p_.Mul(front, sums[k]);
        if (k < d)
            front = p_.Mul(p_.Mul(front, x), g[k]);
    }
    return true;
}

}  // namespace numtheory
