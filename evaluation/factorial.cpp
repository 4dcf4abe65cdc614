// n! mod b for b < 2^31.
//
// Prime modulus p > n: let v be about sqrt(n) and f_d(x) = (vx + 1)(vx + 2)...(vx + d).
// Then n! = f_v(0) f_v(1) ... f_v(v - 1) times the few factors v^2 + 1 .. n.
// The values f_d(0), ..., f_d(d) determine f_d, a polynomial of degree d, and
// Lagrange interpolation turns them into the values f_d(a), ..., f_d(a + d) at
// any other d + 1 consecutive points with one convolution:
//     f(a + k) = prod_{j=0..d} (a + k - j) * sum_{i=0..d} c_i / (a + k - i),
//     c_i = f(i) / (i! (d - i)! (-1)^(d - i)),
// which needs the inverses of small numbers, hence a prime modulus. Doubling,
// f_2d(x) = f_d(x) f_d(x + d/v), takes the values of f_d at 0..2d and at
// d/v + 0..2d, three shifts; adding one factor takes d + 1 products. From
// f_1 the bits of v lead to f_v in about log v steps, each a few convolutions
// of length about 2d: O(sqrt(n) log n) in all (Bostan, Gaudry and Schost).
//
// Any other modulus b: b is factored by trial division into prime powers q^e.
// For e = 1, n! mod q is 0 when n >= q and otherwise the prime case above; for
// e >= 2, q^e < 2^31 forces q < 46341, and n! is 0 modulo q^e as soon as q
// divides it e times (Legendre), which leaves fewer than e q < 10^5 factors to
// multiply. The Chinese remainder theorem joins the residues.

#include "factorial.h"

#include "convolution.h"
#include "modular.h"

#include <utility>
#include <vector>

namespace fattorita::factorial {

namespace {

using Values = std::vector<std::uint32_t>;

// Below this the running product is faster than shifting.
constexpr std::uint32_t kShiftingFrom = 1u << 17;

class Shifter {
public:
    // The last doubling reaches d = v from d <= v / 2, so transforms of
    // v + 1 points suffice.
    Shifter(const Modulus &p, std::uint32_t v) : p_(p), convolver_(p, std::size_t(v) + 1)
    {
        // Factorials and their inverses up to v, for the interpolation weights.
        factorial_.resize(v + 1);
        inverse_factorial_.resize(v + 1);
        factorial_[0] = 1;
        for (std::uint32_t i = 1; i <= v; ++i)
            factorial_[i] = static_cast<std::uint32_t>(p_.Mul(factorial_[i - 1], i));
        inverse_factorial_[v] = static_cast<std::uint32_t>(p_.Inverse(factorial_[v]));
        for (std::uint32_t i = v; i > 0; --i)
            inverse_factorial_[i - 1] = static_cast<std::uint32_t>(p_.Mul(inverse_factorial_[i], i));
    }

    // The interpolation weights c_i of the values f(0..d), transformed.
    Convolver::Spectrum Weights(const Values &f) const
    {
        const std::size_t d = f.size() - 1;
        Values c(d + 1);
        for (std::size_t i = 0; i <= d; ++i) {
            const std::uint64_t w = p_.Mul(p_.Mul(f[i], inverse_factorial_[i]), inverse_factorial_[d - i]);
            c[i] = static_cast<std::uint32_t>((d - i) % 2 == 0 || w == 0 ? w : p_.value() - w);
        }
        return convolver_.Transform(c, Convolver::LengthFor(2 * d + 1));
    }

    // f(a), ..., f(a + d) from the weights of f(0..d); nothing if some
    // a - d + m, m = 0..2d, is 0 modulo p.
    std::optional<Values> Shift(const Convolver::Spectrum &weights, std::size_t d, std::uint64_t a) const
    {
        const std::uint64_t m = p_.value();
        const std::uint64_t start = p_(a + m - p_(d));  // a - d
        // Inverses of a - d + m for m = 0..2d, all from one inversion.
        Values g(2 * d + 1), prefix(2 * d + 1);
        std::uint64_t running = 1;
        for (std::size_t i = 0; i <= 2 * d; ++i) {
            const std::uint64_t x = p_(start + i);
            if (x == 0)
                return std::nullopt;
            prefix[i] = static_cast<std::uint32_t>(running);
            running = p_.Mul(running, x);
        }
        std::uint64_t inverse = p_.Inverse(running);
        for (std::size_t i = 2 * d + 1; i-- > 0;) {
            g[i] = static_cast<std::uint32_t>(p_.Mul(inverse, prefix[i]));
            inverse = p_.Mul(inverse, p_(start + i));
        }

        const Values sums = convolver_.Product(weights, convolver_.Transform(g, weights.values[0].size()), d, 2 * d);
        // prod_{j=0..d} (a + k - j), slid from k to k + 1.
        std::uint64_t front = 1;
        for (std::size_t i = 0; i <= d; ++i)
            front = p_.Mul(front, p_(start + i));
        Values out(d + 1);
        for (std::size_t k = 0; k <= d; ++k) {
            out[k] = static_cast<std::uint32_t>(p_.Mul(front, sums[k]));
            if (k < d)
                front = p_.Mul(p_.Mul(front, p_(start + k + d + 1)), g[k]);
        }
        return out;
    }

private:
    const Modulus &p_;
    Convolver convolver_;
    Values factorial_, inverse_factorial_;
};

// f_v(0), ..., f_v(v - 1) for f_v(x) = (vx + 1)...(vx + v).
std::optional<Values> BlockProducts(const Modulus &p, std::uint32_t v)
{
    const Shifter shifter(p, v);
    const std::uint64_t inverse_v = p.Inverse(v);
    Values f = {1, static_cast<std::uint32_t>(p(std::uint64_t(v) + 1))};  // f_1 at 0 and 1
    std::size_t d = 1;
    int bit = 31;
    while (!(v >> bit & 1))
        --bit;
    for (--bit; bit >= 0; --bit) {
        // Double: f_2d(x) = f_d(x) f_d(x + d/v) at x = 0..2d.
        const Convolver::Spectrum weights = shifter.Weights(f);
        const std::uint64_t offset = p.Mul(d, inverse_v);
        auto high = shifter.Shift(weights, d, d + 1);
        auto moved = shifter.Shift(weights, d, offset);
        auto moved_high = shifter.Shift(weights, d, p(offset + d + 1));
        if (!high || !moved || !moved_high)
            return std::nullopt;
        f.insert(f.end(), high->begin(), high->end() - 1);
        moved->insert(moved->end(), moved_high->begin(), moved_high->end() - 1);
        for (std::size_t x = 0; x <= 2 * d; ++x)
            f[x] = static_cast<std::uint32_t>(p.Mul(f[x], (*moved)[x]));
        d *= 2;
        if (v >> bit & 1) {
            // One more factor: f_(d+1)(x) = f_d(x) (vx + d + 1), and one more point.
            for (std::size_t x = 0; x <= d; ++x)
                f[x] = static_cast<std::uint32_t>(p.Mul(f[x], p(std::uint64_t(v) * x + d + 1)));
            ++d;
            std::uint64_t last = 1;
            for (std::uint64_t j = 1; j <= d; ++j)
                last = p.Mul(last, p(std::uint64_t(v) * d + j));
            f.push_back(static_cast<std::uint32_t>(last));
        }
    }
    f.resize(v);
    return f;
}

std::uint32_t PowerOfPrimeResidue(std::uint32_t n, std::uint32_t q, std::uint32_t e, std::uint32_t qe)
{
    // Legendre: q divides n! exactly sum_i floor(n / q^i) times.
    std::uint64_t times = 0;
    for (std::uint64_t power = q; power <= n && times < e; power *= q)
        times += n / power;
    if (times >= e)
        return 0;
    return RunningProduct(n, qe);  // n < e q < 10^5 here
}

}  // namespace

std::uint32_t RunningProduct(std::uint32_t n, std::uint32_t b)
{
    if (n < 2)
        return 1;
    const Modulus m(b);
    // Four chains over the factors f = 4t + j keep the multiplier busy.
    std::uint64_t r[4] = {m(1), 1, 1, 1};
    std::uint32_t f = 2;
    for (; f + 3 <= n && (r[0] | r[1] | r[2] | r[3]) != 0; f += 4) {
        r[0] = m.Mul(r[0], m(f));
        r[1] = m.Mul(r[1], m(f + 1));
        r[2] = m.Mul(r[2], m(f + 2));
        r[3] = m.Mul(r[3], m(f + 3));
    }
    std::uint64_t product = m.Mul(m.Mul(r[0], r[1]), m.Mul(r[2], r[3]));
    for (; f <= n && product != 0; ++f)
        product = m.Mul(product, m(f));
    return static_cast<std::uint32_t>(product);
}

std::optional<std::uint32_t> ByShifting(std::uint32_t n, std::uint32_t p)
{
    const Modulus m(p);
    std::uint32_t v = 1;
    while (std::uint64_t(v + 1) * (v + 1) <= n)
        ++v;
    // A shift fails only if p happens to divide one of its denominators; a
    // slightly smaller block size moves every denominator.
    for (int attempt = 0; attempt < 8 && v >= 2; ++attempt, --v) {
        const std::optional<Values> blocks = BlockProducts(m, v);
        if (!blocks)
            continue;
        std::uint64_t product = 1;
        for (const std::uint32_t block : *blocks)
            product = m.Mul(product, block);
        for (std::uint64_t j = std::uint64_t(v) * v + 1; j <= n; ++j)
            product = m.Mul(product, m(j));
        return static_cast<std::uint32_t>(product);
    }
    return std::nullopt;
}

std::uint32_t Mod(std::uint32_t n, std::uint32_t b)
{
    if (n < 2)
        return 1;
    if (n >= b)
        return 0;  // b itself is a factor
    if (n < kShiftingFrom)
        return RunningProduct(n, b);

    // b as a product of prime powers.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> factors;  // (q^e, q)
    std::uint32_t rest = b;
    for (std::uint32_t q = 2; std::uint64_t(q) * q <= rest; q += q == 2 ? 1 : 2) {
        if (rest % q != 0)
            continue;
        std::uint32_t qe = 1;
        while (rest % q == 0)
            rest /= q, qe *= q;
        factors.push_back({qe, q});
    }
    if (rest > 1)
        factors.push_back({rest, rest});

    std::uint64_t residue = 0, modulus = 1;  // the residue modulo the factors so far
    for (const auto &[qe, q] : factors) {
        std::uint32_t r;
        if (qe == q) {
            const auto shifted = n >= q ? std::optional<std::uint32_t>(0) : ByShifting(n, q);
            r = shifted ? *shifted : RunningProduct(n, q);
        } else {
            std::uint32_t e = 0;
            for (std::uint32_t x = qe; x > 1; x /= q)
                ++e;
            r = PowerOfPrimeResidue(n, q, e, qe);
        }
        // Join residue (mod modulus) and r (mod qe).
        const Modulus mod_qe(qe);
        const std::uint64_t t = mod_qe.Mul(mod_qe(r + qe - mod_qe(residue)), mod_qe.Inverse(mod_qe(modulus)));
        residue += modulus * t;
        modulus *= qe;
    }
    return static_cast<std::uint32_t>(residue);
}

}  // namespace fattorita::factorial
