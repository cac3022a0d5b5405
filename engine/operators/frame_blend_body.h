// The vector final blend, written once over a few lane functions and compiled once
// per instruction set. Not a header of its own: a row file includes it inside its
// unnamed namespace, under its target pragma, after it has defined
//   kStep                 pixels a step (lanes of one vector)
//   V, VI, Mask           float vector, 32-bit integer vector, lane condition
//   k, add, sub, mul, div, sqrtv, absv, larger, smaller (max/min as in the modes),
//   sel (c ? a : b), lt, le, gt, ge, any (some lane true),
//   widen (kStep 16-bit values as 32-bit lanes), toFloat, truncate (toward 0),
//   decrementWhere (n - 1 in the lanes where the condition holds), loadFloats,
//   spreadIndex / spread (kStep pixel weights over part 0..2 of their 3 kStep
//   channel values), store3 (three integer vectors of values in 0..65535 as
//   3 kStep 16-bit values)
// and the includes this body uses (mp_blend.h, mp_frame.h, mp_geometry.h, <array>,
// <cstring>, <utility>).
//
// The modes whose channels blend alike take kStep pixels (three vectors) a step:
// read, mode formula, opacity mix, clamp, mask mix and 16-bit store in one pass; the
// other modes keep the pixel rule and take only the mask rows eight columns at a
// time. Every step is the single-precision operation of the portable rule in the
// same order (no fused multiply-add) and each 16-bit value the exact truncation of
// the portable rule's product, so the pictures are equal bit for bit.

inline V vivid(V o, V e)
{
    const V eps = k(mp_blend_detail::kEps);
    const V one = k(1.0f);
    const V two = k(2.0f);
    const V low = sub(one, div(sub(one, e), add(mul(two, o), eps)));
    const V high = div(e, add(mul(two, sub(one, o)), eps));
    return sel(le(o, k(0.5f)), low, high);
}

// mp_blend_detail::channelOf<M> on every lane: base a, effect b.
template <int M>
inline V channelOf(V a, V b)
{
    static_assert(mp_blend_detail::isChannelwise(M));
    const V eps = k(mp_blend_detail::kEps);
    const V one = k(1.0f);
    const V two = k(2.0f);
    const V half = k(0.5f);
    const V zero = k(0.0f);
    if constexpr (M == 0) return b;
    else if constexpr (M == 1) return larger(a, b);
    else if constexpr (M == 2) return smaller(a, b);
    else if constexpr (M == 3) return mul(a, b);
    else if constexpr (M == 4) return mul(add(a, b), half);
    else if constexpr (M == 5) return sqrtv(mul(mul(mul(a, b), add(a, b)), half));
    else if constexpr (M == 6) return add(a, mul(two, sub(b, a)));
    else if constexpr (M == 7) return absv(sub(b, a));
    else if constexpr (M == 8) return sub(one, absv(sub(sub(one, b), a)));
    else if constexpr (M == 9) return sub(one, mul(sub(one, a), sub(one, b)));
    else if constexpr (M == 10) return sub(add(a, b), mul(mul(two, a), b));
    else if constexpr (M == 11) return sel(lt(a, b), div(mul(a, a), add(b, eps)), div(mul(b, b), add(a, eps)));
    else if constexpr (M == 12) {
        const V x = larger(b, zero);
        const V f = sub(mul(two, a), one);
        return sel(le(a, half), add(x, mul(f, sub(x, mul(x, x)))), add(x, mul(f, sub(sqrtv(x), x))));
    }
    else if constexpr (M == 13)
        return sel(le(a, half), mul(mul(two, a), b), sub(one, mul(mul(two, sub(one, a)), sub(one, b))));
    else if constexpr (M == 14) return div(b, add(sub(one, a), eps));
    else if constexpr (M == 15) return sub(one, div(sub(one, b), add(a, eps)));
    else if constexpr (M == 16) return add(a, b);
    else if constexpr (M == 17) return sub(add(a, b), one);
    else if constexpr (M == 18) return sub(add(b, mul(two, a)), one);
    else if constexpr (M == 19) return vivid(a, b);
    else if constexpr (M == 20) {
        const V lo = sub(mul(two, a), one);
        const V hi = mul(two, a);
        return sel(lt(b, lo), lo, sel(gt(b, hi), hi, b));
    }
    else if constexpr (M == 21) return sel(ge(vivid(a, b), half), one, zero);
    else if constexpr (M == 22) return div(mul(b, b), add(sub(one, a), eps));
    else if constexpr (M == 23) return div(mul(a, a), add(larger(sub(one, b), zero), eps));
    else if constexpr (M == 24) return add(sub(smaller(a, b), larger(a, b)), one);
    else if constexpr (M == 25) return div(b, add(a, eps));
    else if constexpr (M == 26) return sqrtv(add(mul(mul(a, a), a), mul(mul(b, b), b)));
    else if constexpr (M == 27) return sqrtv(mul(half, add(mul(a, a), mul(b, b))));
    else return add(a, mul(b, sub(one, b))); // 31
}

struct Consts {
    // Opacity op at most 1 (the mix weights of effect and base).
    explicit Consts(float op)
        : op(k(op)), iop(k(1.0f - op)), inv(k(kInv65535)), zero(k(0.0f)), one(k(1.0f)), k65536(k(65536.0f)),
          unitTimes65536(k(kInv65535 * 65536.0f)), inv65536(k(1.0f / 65536.0f)),
          spread{spreadIndex(0), spreadIndex(1), spreadIndex(2)}
    {
    }
    V op, iop, inv, zero, one;
    V k65536, unitTimes65536, inv65536;
    // Pixel weights of a step spread over its channel values, three vectors.
    VI spread[3];
};

inline V loadUnit(const uint16_t* p, const Consts& c) { return mul(toFloat(widen(p)), c.inv); }

// to16 on every lane, values in 0..1: the truncated product v * 65535 without the
// trip through double precision. With u = v * 65536 (exact, a power of two) and n
// its integer part, v * 65535 = n + (u - n) - v, so the truncation is n when the
// fraction u - n (exact) is at least v and n - 1 otherwise; checked against the
// double product for every float in 0..1.
inline VI to16Lanes(V v, const Consts& c)
{
    const V u = mul(v, c.k65536);
    const VI n = truncate(u);
    const V fraction = sub(u, toFloat(n));
    return decrementWhere(n, lt(fraction, v));
}

// 16-bit values read as unit floats and written back (to16(unit(s))): the
// single-precision 1/65535 is 2^-16 (1 + 2^-16), so u = s (1 + 2^-16) rounded is
// the unit value times 65536, its integer part is s (or s + 1, where the fraction
// is 0), and the value is s less one when the fraction u - s is below the unit
// value; checked against the float round trip for all 65536 values.
inline VI roundTripLanes(const uint16_t* p, const Consts& c)
{
    const VI s = widen(p);
    const V fs = toFloat(s);
    const V u = mul(fs, c.unitTimes65536);
    return decrementWhere(s, lt(sub(u, fs), mul(u, c.inv65536)));
}

template <int M>
inline VI blendLanes(const uint16_t* b, const uint16_t* e, V w, const Consts& c)
{
    const V o = loadUnit(b, c);
    V v = channelOf<M>(o, loadUnit(e, c));
    v = add(mul(c.op, v), mul(c.iop, o));
    v = smaller(larger(v, c.zero), c.one); // a NaN becomes 0
    v = add(mul(w, v), mul(sub(c.one, w), o));
    return to16Lanes(v, c);
}

// kStep pixels with their own weights (w: one weight a pixel, at least 0).
template <int M>
inline void blendPixels(const uint16_t* b, const uint16_t* e, uint16_t* d, V w, const Consts& c)
{
    if (!any(gt(w, c.zero))) {
        // Weight 0 everywhere: 0 * (a value in 0..1) + 1 * o is o, the base after the round trip.
        store3(d, roundTripLanes(b, c), roundTripLanes(b + kStep, c), roundTripLanes(b + 2 * kStep, c));
        return;
    }
    const VI r0 = blendLanes<M>(b, e, spread(w, c.spread[0]), c);
    const VI r1 = blendLanes<M>(b + kStep, e + kStep, spread(w, c.spread[1]), c);
    const VI r2 = blendLanes<M>(b + 2 * kStep, e + 2 * kStep, spread(w, c.spread[2]), c);
    store3(d, r0, r1, r2);
}

// Fewer than kStep pixels [0, n) through local copies of a whole step.
template <int M>
void blendFew(const uint16_t* b, const uint16_t* e, uint16_t* d, int n, const float* mask, V constant,
              const Consts& c)
{
    uint16_t bl[3 * kStep] = {}, el[3 * kStep] = {}, dl[3 * kStep];
    float wl[kStep] = {};
    std::memcpy(bl, b, sizeof(uint16_t) * 3 * n);
    std::memcpy(el, e, sizeof(uint16_t) * 3 * n);
    if (mask)
        std::memcpy(wl, mask, sizeof(float) * n);
    blendPixels<M>(bl, el, dl, mask ? larger(loadFloats(wl), c.zero) : constant, c);
    std::memcpy(d, dl, sizeof(uint16_t) * 3 * n);
}

// Pixels [0, n) from b, e into d, pixel x weighted by mask[x] (taken as 0 when not
// above 0) or, without a mask, all by 'weight' (at least 0).
template <int M>
void blendRange(const uint16_t* b, const uint16_t* e, uint16_t* d, int n, const float* mask, float weight,
                const Consts& c)
{
    const V constant = k(weight);
    int x = 0;
    for (; x + kStep <= n; x += kStep)
        blendPixels<M>(b + 3 * x, e + 3 * x, d + 3 * x, mask ? larger(loadFloats(mask + x), c.zero) : constant, c);
    if (x < n)
        blendFew<M>(b + 3 * x, e + 3 * x, d + 3 * x, n - x, mask ? mask + x : nullptr, constant, c);
}

constexpr int kChunk = 1024; // pixels of the mask computed at a time
static_assert(kChunk % kStep == 0);

template <int M>
void blendRows(const FrameJob& j, int y0, int y1)
{
    const int w = j.width;
    const float opacity = j.layer.opacity;
    const Consts c(opacity < 1.0f ? opacity : 1.0f);
    alignas(64) float mask[kChunk];
    for (int y = y0; y < y1; ++y) {
        const size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        const uint16_t* b = j.base + rowStart;
        const uint16_t* e = j.effect + rowStart;
        uint16_t* d = j.out + rowStart;
        float rowWeight = 1.0f;
        if (!j.layer.geometry || MP_geometryRowIsUniform(y, j.params, &rowWeight)) {
            blendRange<M>(b, e, d, w, nullptr, rowWeight > 0.0f ? rowWeight : 0.0f, c);
            continue;
        }
        // Outside the columns a set may cover the mask is one value.
        int first, last;
        float outside;
        columnSpan(j, y, first, last, outside);
        outside = outside > 0.0f ? outside : 0.0f;
        blendRange<M>(b, e, d, first, nullptr, outside, c);
        for (int x0 = first; x0 <= last; x0 += kChunk) {
            const int n = last + 1 - x0 < kChunk ? last + 1 - x0 : kChunk;
            MP_calcGeometryRowOpacityAvx2(y, x0, n, j.params, mask);
            const size_t off = static_cast<size_t>(x0) * 3;
            blendRange<M>(b + off, e + off, d + off, n, mask, 0.0f, c);
        }
        const size_t off = static_cast<size_t>(last + 1) * 3;
        blendRange<M>(b + off, e + off, d + off, w - 1 - last, nullptr, outside, c);
    }
}

// The modes whose channels do not blend alike: the pixel rule, only the mask rows
// computed eight columns at a time.
void blendRowsByPixel(const FrameJob& j, int y0, int y1) { rowsByPixel(j, y0, y1, &MP_calcGeometryRowOpacityAvx2); }

using RowsFn = void (*)(const FrameJob&, int, int);

template <int M>
constexpr RowsFn rowsOf()
{
    if constexpr (mp_blend_detail::isChannelwise(M))
        return &blendRows<M>;
    else
        return &blendRowsByPixel;
}

template <int... Modes>
constexpr auto rowsTable(std::integer_sequence<int, Modes...>)
{
    return std::array<RowsFn, sizeof...(Modes)>{rowsOf<Modes>()...};
}
constexpr auto kRows = rowsTable(std::make_integer_sequence<int, MP_LAYER_METHOD_COUNT>{});

// Rows [y0, y1) of the job's mode; false (nothing written) for a mode outside 0..42.
inline bool runRows(const FrameJob& job, int y0, int y1)
{
    const int mode = job.layer.mode;
    if (mode < 0 || mode >= MP_LAYER_METHOD_COUNT)
        return false;
    kRows[static_cast<size_t>(mode)](job, y0, y1);
    return true;
}
