// The transforms' kernels with WebAssembly's vector instructions (SIMD128):
// four 32-bit lanes at a time, each Montgomery product as two pairs of
// 64-bit products. Built only for the browser, where every current engine
// has these instructions.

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

    // The forward butterfly: u, v = u + v, (u - v) w.
    void Forward(v128_t &u, v128_t &v, v128_t w) const
    {
        const v128_t sum = Sum(u, v);
        v = MulLazy(LazyDifference(u, v), w);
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
        lanes.Forward(u, v, Load(w + j));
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
        lanes.Backward(u, v, lanes.MulLazy(v, Load(w + j)));
        Store(x + j, u);
        Store(y + j, v);
    }
}

// In the stages of h = 4, 2 and 1 a block of eight values is loaded as two
// vectors x and y and shuffled so that u and v each hold four values of the
// same role: for h = 4 the vectors themselves, for h = 2 their pairs, for
// h = 1 the even and the odd values.
v128_t TwiddlesOfStage2(const std::uint32_t *roots)
{
    return wasm_i32x4_make(static_cast<int>(roots[2]), static_cast<int>(roots[3]),
        static_cast<int>(roots[2]), static_cast<int>(roots[3]));
}

void ForwardShortStages(
    const Montgomery &f, std::uint32_t *a, std::size_t n, const std::uint32_t *roots)
{
    const Lanes lanes(f);
    const v128_t w4 = Load(roots + 4), w2 = TwiddlesOfStage2(roots);
    for (std::size_t s = 0; s < n; s += 8) {
        v128_t x = Load(a + s), y = Load(a + s + 4);
        lanes.Forward(x, y, w4);
        v128_t u = wasm_i32x4_shuffle(x, y, 0, 1, 4, 5), v = wasm_i32x4_shuffle(x, y, 2, 3, 6, 7);
        lanes.Forward(u, v, w2);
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
    const v128_t w4 = Load(roots + 4), w2 = TwiddlesOfStage2(roots);
    for (std::size_t s = 0; s < n; s += 8) {
        v128_t x = Load(a + s), y = Load(a + s + 4);
        v128_t u = wasm_i32x4_shuffle(x, y, 0, 2, 4, 6), v = wasm_i32x4_shuffle(x, y, 1, 3, 5, 7);
        lanes.Backward(u, v, v);
        x = wasm_i32x4_shuffle(u, v, 0, 4, 1, 5), y = wasm_i32x4_shuffle(u, v, 2, 6, 3, 7);
        u = wasm_i32x4_shuffle(x, y, 0, 1, 4, 5), v = wasm_i32x4_shuffle(x, y, 2, 3, 6, 7);
        lanes.Backward(u, v, lanes.MulLazy(v, w2));
        x = wasm_i32x4_shuffle(u, v, 0, 1, 4, 5), y = wasm_i32x4_shuffle(u, v, 2, 3, 6, 7);
        lanes.Backward(x, y, lanes.MulLazy(y, w4));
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
    const Lanes lanes(f);
    const v128_t factor = wasm_i32x4_splat(static_cast<int>(c));
    std::size_t j = 0;
    for (; j + 4 <= n; j += 4) {
        const v128_t x = lanes.MulLazy(Load(a + j), factor);
        Store(out + j, wasm_u32x4_min(x, wasm_i32x4_sub(x, lanes.p)));
    }
    for (; j < n; ++j)
        out[j] = f.Mul(a[j], c);
}

}  // namespace

const Kernels *Simd128Kernels()
{
    // Stages of four or more butterflies, and blocks of eight points.
    static constexpr Kernels kernels{
        ForwardStage, BackwardStage, ForwardShortStages, BackwardShortStages, Multiply, Scale, 8};
    return &kernels;
}

}  // namespace numtheory::ntt

#else

namespace numtheory::ntt {

const Kernels *Simd128Kernels() { return nullptr; }  // not built for WebAssembly's vectors

}  // namespace numtheory::ntt

#endif
