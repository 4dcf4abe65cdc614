#include "numtheory/sample_shift.h"

#include <stdexcept>

namespace numtheory {

// The shift convolves d + 1 weights with 2d + 1 inverses, which needs
// transforms of 2 max_degree + 1 points.
SampleShifter::SampleShifter(Modulus p, std::size_t max_degree)
    : p_(p),
      convolver_(p, 2 * max_degree + 1),
      factorial_(max_degree + 1),
      inverse_factorial_(max_degree + 1)
{
    if (max_degree >= p.value())
        throw std::invalid_argument("sample shifts need a prime above the degree");
    factorial_[0] = 1;
    for (std::size_t i = 1; i <= max_degree; ++i)
        factorial_[i] = p_.Mul(factorial_[i - 1], static_cast<Residue>(i));
    inverse_factorial_[max_degree] = p_.Inv(factorial_[max_degree]);
    for (std::size_t i = max_degree; i > 0; --i)
        inverse_factorial_[i - 1] = p_.Mul(inverse_factorial_[i], static_cast<Residue>(i));
}

Convolver::Spectrum SampleShifter::Weights(const Values &f) const
{
    const std::size_t d = f.size() - 1;
    if (f.empty() || d >= factorial_.size())
        throw std::invalid_argument("sample values of a degree beyond the shifter's");
    Values c(d + 1);
    for (std::size_t i = 0; i <= d; ++i) {
        const Residue w = p_.Mul(p_.Mul(f[i], inverse_factorial_[i]), inverse_factorial_[d - i]);
        c[i] = (d - i) % 2 == 0 ? w : p_.Neg(w);
    }
    return convolver_.Transform(c, Convolver::LengthFor(2 * d + 1));
}

std::optional<SampleShifter::Values> SampleShifter::Shift(
    const Convolver::Spectrum &weights, std::size_t d, Residue a) const
{
    const Residue start = p_.Sub(a, p_.Reduce(d));                                  // a - d
    const auto point = [&](std::size_t m) { return p_.Add(start, p_.Reduce(m)); };  // a - d + m

    // The inverses g_m = 1 / (a - d + m), m = 0..2d, from one inversion of
    // their product: prefix[m] is the product of the points before m.
    Values g(2 * d + 1), prefix(2 * d + 1);
    Residue running = 1;
    for (std::size_t m = 0; m <= 2 * d; ++m) {
        const Residue x = point(m);
        if (x == 0)
            return std::nullopt;
        prefix[m] = running;
        running = p_.Mul(running, x);
    }
    Residue inverse = p_.Inv(running);
    for (std::size_t m = 2 * d + 1; m-- > 0;) {
        g[m] = p_.Mul(inverse, prefix[m]);
        inverse = p_.Mul(inverse, point(m));
    }

    const Values sums = convolver_.Product(weights, convolver_.Transform(g, weights.length()), d, 2 * d);
    // prod_{j=0..d} (a + k - j), slid from k to k + 1: times the new point
    // a + k + 1, divided by the old one a + k - d.
    Residue front = 1;
    for (std::size_t m = 0; m <= d; ++m)
        front = p_.Mul(front, point(m));
    Values out(d + 1);
    for (std::size_t k = 0; k <= d; ++k) {
        out[k] = p_.Mul(front, sums[k]);
        if (k < d)
            front = p_.Mul(p_.Mul(front, point(k + d + 1)), g[k]);
    }
    return out;
}

}  // namespace numtheory
