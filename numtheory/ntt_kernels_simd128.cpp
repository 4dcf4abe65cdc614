// The transforms' kernels with WebAssembly's vector instructions (SIMD128):
// four 32-bit lanes at a time. A product by a twiddle is Shoup's, one pair of
// 64-bit products for the high halves; a product of two transforms is
// Montgomery's, two pairs. Built only for the browser, where every current
// engine has these instructions.

#include "numtheory/ntt_kernels.h"

#if defined(__wasm_simd128__)

#include <wasm_simd128.h>

namespace numtheory::ntt {

namespace {

v128_t Load(const std::uint32_t *p) { return wasm_v128_load(p); }
void Store(std::uint32_t *p, v128_t x) { wasm_v128_store(p, x); }

struct Lanes {
    v128_t p, two_p, neg_inverse;

    explicit Lanes(const Montgomery &f)
        : p(wasm_i32x4_splat(static_cast<int>(f.p))),
          two_p(wasm_i32x4_splat(static_cast<int>(2 * f.p))),
          neg_inverse(wasm_i32x4_splat(static_cast<int>(f.neg_inverse)))
    {
    }

    v128_t Below2p(v128_t x) const { return wasm_u32x4_min(x, wasm_i32x4_sub(x, two_p)); }
    v128_t Sum(v128_t u, v128_t v) const { return Below2p(wasm_i32x4_add(u, v)); }
    // u - v + 2p, below 4p: what a product takes.
    v128_t LazyDifference(v128_t u, v128_t v) const
    {
        return wasm_i32x4_sub(wasm_i32x4_add(u, two_p), v);
    }

    // (a b + q p) / 2^32 with q = a b (-p^-1) mod 2^32: the low halves of the
    // products give q, the 64-bit sums their high halves.
    v128_t MulLazy(v128_t a, v128_t b) const
    {
        const v128_t q = wasm_i32x4_mul(wasm_i32x4_mul(a, b), neg_inverse);
        const v128_t low
            = wasm_i64x2_add(wasm_u64x2_extmul_low_u32x4(a, b), wasm_u64x2_extmul_low_u32x4(q, p));
        const v128_t high = wasm_i64x2_add(
            wasm_u64x2_extmul_high_u32x4(a, b), wasm_u64x2_extmul_high_u32x4(q, p));
        return wasm_i32x4_shuffle(low, high, 1, 3, 5, 7);
    }

    // a w mod p, below 2p, for any a and w < p with w' = floor(w 2^32 / p)
    // (Shoup): a w - floor(a w' / 2^32) p, taken modulo 2^32.
    v128_t MulShoup(v128_t a, v128_t w, v128_t w_quotient) const
    {
        const v128_t high = wasm_i32x4_shuffle(wasm_u64x2_extmul_low_u32x4(a, w_quotient),
            wasm_u64x2_extmul_high_u32x4(a, w_quotient), 1, 3, 5, 7);
        return wasm_i32x4_sub(wasm_i32x4_mul(a, w), wasm_i32x4_mul(high, p));
    }

    // The forward butterfly: u, v = u + v, (u - v) w.
    void Forward(v128_t &u, v128_t &v, v128_t w, v128_t w_quotient) const
    {
        const v128_t sum = Sum(u, v);
        v = MulShoup(LazyDifference(u, v), w, w_quotient);
        u = sum;
    }
    // The forward butterfly where every twiddle is 1.
    void Forward(v128_t &u, v128_t &v) const
    {
        const v128_t sum = Sum(u, v);
        v = Below2p(LazyDifference(u, v));
        u = sum;
    }
    // The backward butterfly, t = v w already taken: u, v = u + t, u - t.
    void Backward(v128_t &u, v128_t &v, v128_t t) const
    {
        const v128_t sum = Sum(u, t);
        v = Below2p(LazyDifference(u, t));
        u = sum;
    }
};

void ForwardStage(
    const Montgomery &f, std::uint32_t *x, std::uint32_t *y, const std::uint32_t *w, std::size_t h)
{
    const Lanes lanes(f);
    for (std::size_t j = 0; j < h; j += 4) {
        v128_t u = Load(x + j), v = Load(y + j);
        lanes.Forward(u, v, Load(w + j), Load(w + h + j));
        Store(x + j, u);
        Store(y + j, v);
    }
}

void BackwardStage(
    const Montgomery &f, std::uint32_t *x, std::uint32_t *y, const std::uint32_t *w, std::size_t h)
{
    const Lanes lanes(f);
    for (std::size_t j = 0; j < h; j += 4) {
        v128_t u = Load(x + j), v = Load(y + j);
        lanes.Backward(u, v, lanes.MulShoup(v, Load(w + j), Load(w + h + j)));
        Store(x + j, u);
        Store(y + j, v);
    }
}

// In the stages of h = 4, 2 and 1 (twiddles and quotients at entries 8 .. 15
// and 4 .. 7 of the table; stage 1's twiddle is 1) a block of eight values is
// loaded as two vectors x and y and shuffled so that u and v each hold four
// values of the same role: for h = 4 the vectors themselves, for h = 2 their
// pairs, for h = 1 the even and the odd values.
v128_t TwiddlesOfStage2(const std::uint32_t *roots)
{
    return wasm_i32x4_make(static_cast<int>(roots[0]), static_cast<int>(roots[1]),
        static_cast<int>(roots[0]), static_cast<int>(roots[1]));
}

void ForwardShortStages(
    const Montgomery &f, std::uint32_t *a, std::size_t n, const std::uint32_t *roots)
{
    const Lanes lanes(f);
    const v128_t w4 = Load(roots + 8), w4_quotient = Load(roots + 12);
    const v128_t w2 = TwiddlesOfStage2(roots + 4), w2_quotient = TwiddlesOfStage2(roots + 6);
    for (std::size_t s = 0; s < n; s += 8) {
        v128_t x = Load(a + s), y = Load(a + s + 4);
        lanes.Forward(x, y, w4, w4_quotient);
        v128_t u = wasm_i32x4_shuffle(x, y, 0, 1, 4, 5), v = wasm_i32x4_shuffle(x, y, 2, 3, 6, 7);
        lanes.Forward(u, v, w2, w2_quotient);
        x = wasm_i32x4_shuffle(u, v, 0, 1, 4, 5), y = wasm_i32x4_shuffle(u, v, 2, 3, 6, 7);
        u = wasm_i32x4_shuffle(x, y, 0, 2, 4, 6), v = wasm_i32x4_shuffle(x, y, 1, 3, 5, 7);
        lanes.Forward(u, v);
        Store(a + s, wasm_i32x4_shuffle(u, v, 0, 4, 1, 5));
        Store(a + s + 4, wasm_i32x4_shuffle(u, v, 2, 6, 3, 7));
    }
}

// The mirror of ForwardShortStages: h = 1, 2, 4.
void BackwardShortStages(
    const Montgomery &f, std::uint32_t *a, std::size_t n, const std::uint32_t *roots)
{
    const Lanes lanes(f);
    const v128_t w4 = Load(roots + 8), w4_quotient = Load(roots + 12);
    const v128_t w2 = TwiddlesOfStage2(roots + 4), w2_quotient = TwiddlesOfStage2(roots + 6);
    for (std::size_t s = 0; s < n; s += 8) {
        v128_t x = Load(a + s), y = Load(a + s + 4);
        v128_t u = wasm_i32x4_shuffle(x, y, 0, 2, 4, 6), v = wasm_i32x4_shuffle(x, y, 1, 3, 5, 7);
        lanes.Backward(u, v, v);
        x = wasm_i32x4_shuffle(u, v, 0, 4, 1, 5), y = wasm_i32x4_shuffle(u, v, 2, 6, 3, 7);
        u = wasm_i32x4_shuffle(x, y, 0, 1, 4, 5), v = wasm_i32x4_shuffle(x, y, 2, 3, 6, 7);
        lanes.Backward(u, v, lanes.MulShoup(v, w2, w2_quotient));
        x = wasm_i32x4_shuffle(u, v, 0, 1, 4, 5), y = wasm_i32x4_shuffle(u, v, 2, 3, 6, 7);
        lanes.Backward(x, y, lanes.MulShoup(y, w4, w4_quotient));
        Store(a + s, x);
        Store(a + s + 4, y);
    }
}

void Multiply(const Montgomery &f, const std::uint32_t *a, const std::uint32_t *b, std::uint32_t *c,
    std::size_t n)
{
    const Lanes lanes(f);
    for (std::size_t j = 0; j < n; j += 4)
        Store(c + j, lanes.MulLazy(Load(a + j), Load(b + j)));
}

void Scale(
    const Montgomery &f, const std::uint32_t *a, std::uint32_t c, std::uint32_t *out, std::size_t n)
{
    // Shoup's product by w = c / 2^32 mod p, whose quotient is, as for the
    // twiddles, (w 2^32 mod p) (-p^-1) mod 2^32.
    const Lanes lanes(f);
    const std::uint32_t c_modulo_p = c % f.p;
    const v128_t w = wasm_i32x4_splat(static_cast<int>(f.Out(c_modulo_p)));
    const v128_t w_quotient = wasm_i32x4_splat(static_cast<int>(c_modulo_p * f.neg_inverse));
    std::size_t j = 0;
    for (; j + 4 <= n; j += 4) {
        const v128_t x = lanes.MulShoup(Load(a + j), w, w_quotient);
        Store(out + j, wasm_u32x4_min(x, wasm_i32x4_sub(x, lanes.p)));
    }
    for (; j < n; ++j)
        out[j] = f.Mul(a[j], c);
}

// Products modulo any m below 2^31, four at a time. The quotient of x = a b
// by m comes from doubles: their product times 1 / m is within 2^-20 of x / m
// (three roundings of 2^-53 each, x / m < 2^31), so the integer part of it
// less a half is the quotient or one less, and the rest x - q m lies in
// [0, 2m), below 2^32: the low 32 bits of the products give it exactly.
struct ModularLanes {
    v128_t m, reciprocal, half;

    explicit ModularLanes(Modulus modulus)
        : m(wasm_i32x4_splat(static_cast<int>(modulus.value()))),
          reciprocal(wasm_f64x2_splat(1.0 / modulus.value())),
          half(wasm_f64x2_splat(0.5))
    {
    }

    // floor(a b / m) or one less for lanes 0 and 1, in lanes 0 and 1.
    v128_t QuotientOfLowLanes(v128_t a, v128_t b) const
    {
        const v128_t x
            = wasm_f64x2_mul(wasm_f64x2_convert_low_i32x4(a), wasm_f64x2_convert_low_i32x4(b));
        return wasm_i32x4_trunc_sat_f64x2_zero(wasm_f64x2_sub(wasm_f64x2_mul(x, reciprocal), half));
    }

    v128_t Below(v128_t x) const { return wasm_u32x4_min(x, wasm_i32x4_sub(x, m)); }

    // a b mod m, where a b < 2^31 m and a, b < 2^31.
    v128_t Mul(v128_t a, v128_t b) const
    {
        const v128_t low = QuotientOfLowLanes(a, b);
        const v128_t high = QuotientOfLowLanes(
            wasm_i32x4_shuffle(a, a, 2, 3, 2, 3), wasm_i32x4_shuffle(b, b, 2, 3, 2, 3));
        const v128_t q = wasm_i32x4_shuffle(low, high, 0, 1, 4, 5);
        return Below(wasm_i32x4_sub(wasm_i32x4_mul(a, b), wasm_i32x4_mul(q, m)));
    }
};

void MultiplyModulo(
    Modulus m, const std::uint32_t *a, const std::uint32_t *b, std::uint32_t *out, std::size_t n)
{
    const ModularLanes lanes(m);
    std::size_t j = 0;
    for (; j + 4 <= n; j += 4)
        Store(out + j, lanes.Mul(Load(a + j), Load(b + j)));
    for (; j < n; ++j)
        out[j] = m.Mul(a[j], b[j]);
}

void Join(Modulus m, const Garner &g, const std::uint32_t *r0, const std::uint32_t *r1,
    const std::uint32_t *r2, std::uint32_t *out, std::size_t n)
{
    const Lanes lanes1(g.f1), lanes2(g.f2);
    const ModularLanes modular(m);
    const auto splat = [](std::uint32_t c) { return wasm_i32x4_splat(static_cast<int>(c)); };
    const v128_t p1_multiple = splat(g.p1_multiple), p2_multiple = splat(g.p2_multiple);
    const v128_t t1_of_difference = splat(g.t1_of_difference),
                 t2_of_difference = splat(g.t2_of_difference), t2_of_t1 = splat(g.t2_of_t1);
    const v128_t one = splat(1), p0 = splat(g.p0), p0p1 = splat(g.p0p1);
    // A Montgomery product, below 2p, and the same below p.
    const auto product = [](const Lanes &lanes, v128_t a, v128_t b) {
        const v128_t x = lanes.MulLazy(a, b);
        return wasm_u32x4_min(x, wasm_i32x4_sub(x, lanes.p));
    };
    std::size_t j = 0;
    for (; j + 4 <= n; j += 4) {
        const v128_t a = Load(r0 + j), b = Load(r1 + j), c = Load(r2 + j);
        const v128_t t1
            = product(lanes1, wasm_i32x4_sub(wasm_i32x4_add(b, p1_multiple), a), t1_of_difference);
        const v128_t t2_sum = wasm_i32x4_add(
            product(lanes2, wasm_i32x4_sub(wasm_i32x4_add(c, p2_multiple), a), t2_of_difference),
            product(lanes2, t1, t2_of_t1));
        const v128_t t2 = wasm_u32x4_min(t2_sum, wasm_i32x4_sub(t2_sum, lanes2.p));
        // r0 + (p0 mod m) t1 + (p0 p1 mod m) t2: each term below m, and each
        // sum brought below m at once, so that none passes 2^32.
        const v128_t sum = modular.Below(wasm_i32x4_add(modular.Mul(a, one), modular.Mul(p0, t1)));
        Store(out + j, modular.Below(wasm_i32x4_add(sum, modular.Mul(p0p1, t2))));
    }
    ScalarKernels().join(m, g, r0 + j, r1 + j, r2 + j, out + j, n - j);
}

}  // namespace

const Kernels *Simd128Kernels()
{
    // Stages of four or more butterflies, and blocks of eight points.
    static const Kernels kernels{ForwardStage, BackwardStage, ForwardShortStages,
        BackwardShortStages, Multiply, Scale, MultiplyModulo, Join, 8, true};
    return &kernels;
}

}  // namespace numtheory::ntt

#else

namespace numtheory::ntt {

const Kernels *Simd128Kernels() { return nullptr; }  // not built for WebAssembly's vectors

}  // namespace numtheory::ntt

#endif
