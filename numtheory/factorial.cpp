// n! mod b for b < 2^31.
//
// Prime modulus p > n: let v = floor(sqrt(n)) and f_d(x) = (vx + 1)(vx + 2)...(vx + d).
// Then n! = f_v(0) f_v(1) ... f_v(v - 1) times the few factors v^2 + 1 .. n.
// The values f_d(0), ..., f_d(d) determine f_d, a polynomial of degree d, and
// a sample shift (sample_shift.h) turns them into its values at any other
// d + 1 consecutive points. Doubling, f_2d(x) = f_d(x) f_d(x + d/v), takes the
// values of f_d at 0..2d and at d/v + 0..2d, three shifts; adding one factor
// takes d + 1 products. From f_1 the bits of v lead to f_v in about log v
// steps, each a few convolutions of length about 2d: O(sqrt(n) log n) in all
// (Bostan, Gaudry and Schost).
//
// Any other modulus b: b is factored by trial division into prime powers q^e.
// For e = 1, n! mod q is 0 when n >= q and otherwise the prime case above; for
// e >= 2, q^e < 2^31 forces q < 46341, so e q < 10^5, and n, at least 2^17
// here (below it the running product serves), holds q at least e times
// (Legendre: floor(n / q) >= e already): n! is 0 modulo q^e. The Chinese
// remainder theorem joins the residues.

#include "numtheory/factorial.h"

#include "numtheory/ntt_kernels.h"
#include "numtheory/sample_shift.h"
#include "numtheory/workspace.h"
#include "system/second_thread.h"

#include <bit>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace numtheory {

namespace {

using sys::SecondThread;
using Values = SampleShifter::Values;

// Below this the running product is faster than shifting.
constexpr std::uint32_t kShiftingFrom = 1u << 17;
// From this degree on, one of a doubling's three shifts runs on a second
// thread: below it, waking the thread costs more than the shift.
constexpr std::size_t kSecondThreadFrom = 2048;

// A second thread where the machine has a second processor and gives one.
void StartSecondThread(std::optional<SecondThread> &second)
{
    if (!sys::HaveSecondProcessor())
        return;
    try {
        second.emplace();
    } catch (const std::system_error &) {
    }
}

// The memory BlockProducts takes, in residues: the shifter, the four vectors
// of samples and the weights' spectrum.
std::size_t BlockProductsMemory(std::uint32_t v)
{
    return SampleShifter::MemoryFor(v / 2) + 4 * (std::size_t(v) + 2)
        + 3 * Convolver::LengthFor(2 * (v / 2) + 1);
}

// f_v(0), ..., f_v(v - 1) for f_v(x) = (vx + 1)...(vx + v), modulo p > v^2.
std::optional<std::vector<Residue>> BlockProducts(Modulus p, std::uint32_t v)
{
    Workspace workspace(BlockProductsMemory(v) * sizeof(Residue));
    std::pmr::memory_resource *memory = workspace.resource();
    // The last doubling shifts f_d with d <= v / 2.
    const SampleShifter shifter(p, v / 2, memory);
    const Residue inverse_v = p.Inv(v);
    const auto factor
        = [&](std::uint64_t x, std::uint64_t j) { return p.Reduce(x * v + j); };  // vx + j

    // Sized once for the largest step, so that no step allocates.
    Values f(memory), high(memory), moved(memory), moved_high(memory);
    for (Values *values : {&f, &high, &moved, &moved_high})
        values->reserve(std::size_t(v) + 2);
    Convolver::Spectrum weights(memory);
    for (Values &values : weights.values)
        values.reserve(Convolver::LengthFor(2 * (v / 2) + 1));
    std::optional<SecondThread> second;
    if (v / 2 >= kSecondThreadFrom)
        StartSecondThread(second);
    f.push_back(1);  // f_1 at 0 and 1
    f.push_back(factor(1, 1));
    std::size_t d = 1;
    for (int bit = std::bit_width(v) - 2; bit >= 0; --bit) {
        // Double: f_2d(x) = f_d(x) f_d(x + d/v) at x = 0..2d, from three
        // shifts of the same weights, the last one on the second thread.
        shifter.Weights(f, weights);
        const Residue offset = p.Mul(static_cast<Residue>(d), inverse_v);
        bool shifted = false, shifted_high = false;
        const auto shift_low = [&] {
            shifted = shifter.Shift(weights, d, static_cast<Residue>(d + 1), high)
                && shifter.Shift(weights, d, offset, moved);
        };
        const auto shift_high = [&](std::size_t thread) {
            shifted_high = shifter.Shift(
                weights, d, p.Add(offset, static_cast<Residue>(d + 1)), moved_high, thread);
        };
        if (second && d >= kSecondThreadFrom) {
            second->Run(shift_low, [&] { shift_high(1); });
        } else {
            shift_low();
            shift_high(0);
        }
        if (!shifted || !shifted_high)
            return std::nullopt;
        f.insert(f.end(), high.begin(), high.end() - 1);
        moved.insert(moved.end(), moved_high.begin(), moved_high.end() - 1);
        ntt::BestKernels().multiply_modulo(p, f.data(), moved.data(), f.data(), 2 * d + 1);
        d *= 2;
        if (v >> bit & 1) {
            // One more factor, f_(d+1)(x) = f_d(x) (vx + d + 1), and one more point.
            for (std::size_t x = 0; x <= d; ++x)
                f[x] = p.Mul(f[x], factor(x, d + 1));
            ++d;
            Residue last = 1;
            for (std::size_t j = 1; j <= d; ++j)
                last = p.Mul(last, factor(d, j));
            f.push_back(last);
        }
    }
    return std::vector<Residue>(f.begin(), f.begin() + v);
}

// n! mod q for a prime q, n >= kShiftingFrom.
Residue ModPrime(std::uint32_t n, std::uint32_t q)
{
    if (n >= q)
        return 0;
    const std::optional<Residue> shifted = FactorialByShifting(n, q);
    return shifted ? *shifted : RunningProduct(n, q);
}

// The product of the values, modulo m, taken in halves: the first half times
// the second, value by value, until one is left. Each round is one pass of
// independent products, which the vector kernels take four or more at a time.
Residue ProductOf(Modulus m, std::vector<Residue> &values)
{
    const ntt::Kernels &kernels = ntt::BestKernels();
    std::size_t n = values.size();
    while (n > 1) {
        // With n odd the middle value waits for the next round.
        const std::size_t half = n / 2;
        kernels.multiply_modulo(m, values.data(), values.data() + (n - half), values.data(), half);
        n -= half;
    }
    return n == 1 ? values[0] : m.Reduce(1);
}

}  // namespace

std::vector<PrimePower> Factorize(std::uint32_t b)
{
    if (b == 0)
        throw std::invalid_argument("0 has no factorisation");
    std::vector<PrimePower> powers;
    std::uint32_t rest = b;
    for (std::uint32_t q = 2; std::uint64_t(q) * q <= rest; q += q == 2 ? 1 : 2) {
        if (rest % q != 0)
            continue;
        PrimePower power{q, 0, 1};
        while (rest % q == 0)
            rest /= q, ++power.exponent, power.value *= q;
        powers.push_back(power);
    }
    if (rest > 1)
        powers.push_back({rest, 1, rest});
    return powers;
}

Residue RunningProduct(std::uint32_t n, std::uint32_t b)
{
    if (n < 2)
        return 1;
    const Modulus m(b);
    // Four chains over the factors f = 4t + j keep the multiplier busy.
    Residue r[4] = {m.Reduce(1), 1, 1, 1};
    std::uint32_t f = 2;
    for (; f + 3 <= n && (r[0] | r[1] | r[2] | r[3]) != 0; f += 4) {
        r[0] = m.Mul(r[0], m.Reduce(f));
        r[1] = m.Mul(r[1], m.Reduce(f + 1));
        r[2] = m.Mul(r[2], m.Reduce(f + 2));
        r[3] = m.Mul(r[3], m.Reduce(f + 3));
    }
    Residue product = m.Mul(m.Mul(r[0], r[1]), m.Mul(r[2], r[3]));
    for (; f <= n && product != 0; ++f)
        product = m.Mul(product, m.Reduce(f));
    return product;
}

std::optional<Residue> FactorialByShifting(std::uint32_t n, std::uint32_t p)
{
    if (p < 64 || n >= p)
        throw std::invalid_argument("shifting needs a prime p >= 64 above n");
    const Modulus m(p);
    // A shift fails only if p happens to divide one of its denominators; a
    // slightly smaller block size moves every denominator.
    std::uint32_t v = IntegerSqrt(n);
    for (int attempt = 0; attempt < 8 && v >= 2; ++attempt, --v) {
        std::optional<std::vector<Residue>> factors = BlockProducts(m, v);
        if (!factors)
            continue;
        // The blocks and the factors v^2 + 1 .. n (each below p).
        for (std::uint64_t j = std::uint64_t(v) * v + 1; j <= n; ++j)
            factors->push_back(static_cast<Residue>(j));
        return ProductOf(m, *factors);
    }
    return std::nullopt;
}

Residue FactorialResidue(std::uint32_t n, std::uint32_t b)
{
    if (n < 2)
        return 1;
    if (n >= b)
        return 0;  // b itself is a factor
    if (n < kShiftingFrom)
        return RunningProduct(n, b);

    std::uint64_t residue = 0, modulus = 1;  // n! modulo the prime powers so far
    for (const PrimePower &power : Factorize(b)) {
        const Residue r
            = power.exponent == 1 ? ModPrime(n, power.prime) : 0;  // see above: q^e divides n!
        residue = CrtJoin(modulus, power.value).Join(residue, r);
        modulus *= power.value;
    }
    return static_cast<Residue>(residue);
}

}  // namespace numtheory
