/*
 * Blends and fills rows of 32-bit pixels that hold blue in the lowest byte and alpha in the
 * highest. blendRows picks a row loop from the mode (copy, blend, or blend with colour and opacity
 * multiplied in), and fillRows lays one colour over the target. A blended or filled row goes from
 * wide to narrow: AVX2 takes groups of eight, SSE2 continues from there in groups of four, and
 * scalar code finishes. One row can pass through all three, so they must round alike. The only
 * state shared between calls is the choice of loops.
 */
#include "platform/sdl/PixelBlend.h"

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// AVX2 where the processor has it (chosen at run time), on x86-64 builds.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define PIXEL_LOOPS_AVX2 1
#include <immintrin.h>
#endif

namespace platform {
namespace {

PixelLoops chosenLoops = PixelLoops::Widest;

#if defined(PIXEL_LOOPS_AVX2)
// The processor is asked once, on the first call, and the answer kept; the choice of loops is
// tested on each call because usePixelLoops may change it in between.
bool useAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has && chosenLoops == PixelLoops::Widest;
}
#endif

#if defined(__SSE2__)
// True for Widest as well as Sse2: after the AVX2 loop a group of four may remain, and without
// AVX2 these loops do the whole row except the last three pixels at most.
bool useSse2() {
    return chosenLoops != PixelLoops::Plain;
}
#endif

// x / 255 rounded down, exact for 0 <= x <= 255 * 255.
inline uint32_t div255(uint32_t x) {
    // 0x8081 / 2^23 is a hair above 1/255. 254 * 32897 = 8355838 stays below 2^23 and gives 0,
    // while 255 * 32897 = 8388735 passes it and gives 1. The largest x, 65025, makes 2139127425,
    // which still fits 32 bits.
    return (x * 0x8081u) >> 23;
}

// A source pixel over a target pixel, with the source's own alpha: each
// channel s * a / 256 + d * (255 - a) / 256 (alpha: a * 255 / 256 + d * (255 -
// a) / 256), a fully transparent pixel leaving the target and an opaque one
// replacing it.
inline uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    // Both shortcuts shape the result and are not just a saving: the weights below add up to 255
    // but are divided by 256, so an opaque 255 would come out as 255 * 255 >> 8 = 254.
    if (a == 0) return d;
    if (a == 255) return s;
    const uint32_t na = 255 - a;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // Each product is rounded down before the sum, and the wide loops must do the same. White
        // over white at alpha 128 gives 127 + 126 = 253, where one shift after adding would give
        // 254. The sum stays below 256, so nothing carries into the next channel.
        const uint32_t c = (((s >> shift) & 0xff) * a >> 8) + (((d >> shift) & 0xff) * na >> 8);
        out |= c << shift;
    }
    return out | (((a * 255 >> 8) + ((d >> 24) * na >> 8)) << 24);
}

// The same with the source's colour and opacity multiplied first: each
// channel s * m / 255, premultiplied by the resulting alpha, plus d * (255 -
// alpha) / 255.
inline uint32_t overModulated(uint32_t s, uint32_t d, const BlendMode& m) {
    // The resulting alpha comes first because both shares depend on it. Alpha 0 needs no shortcut
    // here: the division is by 255, so d * 255 / 255 gives back d.
    const uint32_t a = div255((s >> 24) * m.a);
    const uint32_t na = 255 - a;
    // Ordered from the lowest byte up, so that mul[i] belongs to the channel at bit 8 * i.
    const uint32_t mul[3] = {m.b, m.g, m.r};
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) {
        const int shift = 8 * i;
        // Rounds down after each multiplication. Source 200 with multiplier 128 and alpha 128 goes
        // to 100, then 50; a target of 100 adds 100 * 127 / 255 = 49, making 99.
        const uint32_t c = div255(div255(((s >> shift) & 0xff) * mul[i]) * a);
        out |= (c + div255(((d >> shift) & 0xff) * na)) << shift;
    }
    // Without a target alpha the top byte stays 0; the `keep` masks of the wide loops do the same.
    if (m.targetAlpha) out |= (a + div255((d >> 24) * na)) << 24;
    return out;
}

bool modulated(const BlendMode& m) {
    // The AND of the three bytes is 255 only when each of them is 255.
    return (m.r & m.g & m.b) != 255 || m.a != 255;
}

#if defined(PIXEL_LOOPS_AVX2)
// The wide loops below, eight pixels at a time; each returns how many
// pixels it did (a multiple of eight), the rest left to the narrower loops.
__attribute__((target("avx2"))) int overAvx2(const uint32_t* s, uint32_t* d, int width) {
    const __m256i zero = _mm256_setzero_si256();
    // Widened to 16 bits, a pixel's lanes run blue, green, red, alpha. This mask has 255 in the
    // alpha lane alone; ORed into the source weights it turns the alpha's product into a * 255, as
    // in over().
    const __m256i alphaLanes = _mm256_set1_epi64x(0x00ff000000000000LL);
    const __m256i ff = _mm256_set1_epi16(0xff);
    const __m256i opaque = _mm256_set1_epi32(0xff);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        const __m256i a = _mm256_srli_epi32(sp, 24);
        const __m256i clear = _mm256_cmpeq_epi32(a, zero);
        const __m256i full = _mm256_cmpeq_epi32(a, opaque);
        // Eight clear pixels leave the target unread and unwritten; eight opaque ones are stored
        // without reading it.
        if (_mm256_movemask_epi8(clear) == -1) continue;
        if (_mm256_movemask_epi8(full) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), sp);
            continue;
        }
        const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
        // Puts each alpha into both 16-bit halves of its pixel, 0x80 becoming 0x00800080; the
        // unpacks then double that into four lanes, one for each channel.
        const __m256i a2 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        const __m256i alo = _mm256_unpacklo_epi32(a2, a2), ahi = _mm256_unpackhi_epi32(a2, a2);
        // Unpacking works within each 128-bit half, so lo holds pixels 0, 1, 4, 5 and hi holds 2,
        // 3, 6, 7; the pack works by halves too and restores the order. Products reach 65025 at
        // most, which fits an unsigned lane, hence the logical shifts. XOR with 255 gives 255 -
        // alpha.
        const __m256i lo = _mm256_add_epi16(
            _mm256_srli_epi16(
                _mm256_mullo_epi16(_mm256_unpacklo_epi8(sp, zero), _mm256_or_si256(alo, alphaLanes)), 8),
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dp, zero), _mm256_xor_si256(alo, ff)),
                              8));
        const __m256i hi = _mm256_add_epi16(
            _mm256_srli_epi16(
                _mm256_mullo_epi16(_mm256_unpackhi_epi8(sp, zero), _mm256_or_si256(ahi, alphaLanes)), 8),
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dp, zero), _mm256_xor_si256(ahi, ff)),
                              8));
        __m256i out = _mm256_packus_epi16(lo, hi);
        // A group can mix opaque, clear and partly transparent pixels, so the two shortcuts of
        // over() are applied by mask after the arithmetic.
        out = _mm256_blendv_epi8(out, sp, full);
        out = _mm256_blendv_epi8(out, dp, clear);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), out);
    }
    return x;
}

// div255 for 16-bit lanes: taking the high half of the product is a shift by 16, and 7 more make
// 23. Holds for lanes up to 65025, the product of two bytes.
__attribute__((target("avx2"))) inline __m256i div255Avx2(__m256i v) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(v, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

__attribute__((target("avx2"))) int overModulatedAvx2(const uint32_t* s, uint32_t* d, int width,
                                                      const BlendMode& m) {
    const __m256i zero = _mm256_setzero_si256();
    // One multiplier for each lane of an unpacked pixel, blue lowest, repeated for every pixel.
    const long long lanes = static_cast<long long>(m.b) | static_cast<long long>(m.g) << 16 |
                            static_cast<long long>(m.r) << 32 | static_cast<long long>(m.a) << 48;
    const __m256i mul = _mm256_set1_epi64x(lanes);
    const __m256i ff = _mm256_set1_epi16(0xff);
    const __m256i alphaFf = _mm256_set1_epi64x(0x00ff000000000000LL);
    const __m256i keep = m.targetAlpha ? _mm256_set1_epi32(-1) : _mm256_set1_epi32(0x00ffffff);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
        __m256i half[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i sc = h ? _mm256_unpackhi_epi8(sp, zero) : _mm256_unpacklo_epi8(sp, zero);
            const __m256i dc = h ? _mm256_unpackhi_epi8(dp, zero) : _mm256_unpacklo_epi8(dp, zero);
            const __m256i c = div255Avx2(_mm256_mullo_epi16(sc, mul));
            // Selector 0xff picks lane 3, the multiplied alpha, for all four lanes; the low
            // shuffle serves one pixel of each 128-bit half and the high shuffle the other.
            const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(c, 0xff), 0xff);
            // The alpha lane is multiplied by 255 and divided by 255, so it keeps its value while
            // the colours are premultiplied.
            const __m256i pre = div255Avx2(_mm256_mullo_epi16(c, _mm256_or_si256(a, alphaFf)));
            half[h] = _mm256_add_epi16(pre, div255Avx2(_mm256_mullo_epi16(dc, _mm256_xor_si256(a, ff))));
        }
        const __m256i out = _mm256_and_si256(_mm256_packus_epi16(half[0], half[1]), keep);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), out);
    }
    return x;
}

// The colour's share is the same for all pixels and arrives ready in `add`, in lane order; only
// the target's share is computed here. `inverse` has to be 255 minus the alpha in add[3], which
// keeps each sum within a byte.
__attribute__((target("avx2"))) int fillAvx2(uint32_t* d, int width, const uint32_t add[4], uint32_t inverse,
                                             bool targetAlpha) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i inv = _mm256_set1_epi16(static_cast<short>(inverse));
    const long long lanes = static_cast<long long>(add[0]) | static_cast<long long>(add[1]) << 16 |
                            static_cast<long long>(add[2]) << 32 | static_cast<long long>(add[3]) << 48;
    const __m256i plus = _mm256_set1_epi64x(lanes);
    const __m256i keep = targetAlpha ? _mm256_set1_epi32(-1) : _mm256_set1_epi32(0x00ffffff);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
        const __m256i lo =
            _mm256_add_epi16(div255Avx2(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dp, zero), inv)), plus);
        const __m256i hi =
            _mm256_add_epi16(div255Avx2(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dp, zero), inv)), plus);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x),
                            _mm256_and_si256(_mm256_packus_epi16(lo, hi), keep));
    }
    return x;
}
#endif

// Ignores the mode's colour and opacity. The memcpy needs rows that do not overlap; without a
// target alpha the source's alpha is dropped and the top byte written as 0.
void copyRow(const uint32_t* s, uint32_t* d, int width, bool targetAlpha) {
    if (targetAlpha) {
        std::memcpy(d, s, static_cast<size_t>(width) * 4);
        return;
    }
    for (int x = 0; x < width; ++x) d[x] = s[x] & 0x00ffffffu;
}

void overRow(const uint32_t* s, uint32_t* d, int width) {
    int x = 0;
#if defined(PIXEL_LOOPS_AVX2)
    // Each stage returns or advances x and the next starts there: with AVX2 a width of 15 is done
    // as 8, then 4, then 3 pixels.
    if (useAvx2()) x = overAvx2(s, d, width);
#endif
#if defined(__SSE2__)
    if (useSse2()) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i alphaLanes = _mm_set_epi16(0xff, 0, 0, 0, 0xff, 0, 0, 0);
        const __m128i ff = _mm_set1_epi16(0xff);
        const __m128i opaque = _mm_set1_epi32(0xff);
        for (; x + 4 <= width; x += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i a = _mm_srli_epi32(sp, 24);
            const __m128i clear = _mm_cmpeq_epi32(a, zero);
            const __m128i full = _mm_cmpeq_epi32(a, opaque);
            if (_mm_movemask_epi8(clear) == 0xffff) continue;
            if (_mm_movemask_epi8(full) == 0xffff) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sp);
                continue;
            }
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));  // a in both 16-bit halves
            __m128i half[2];
            for (int h = 0; h < 2; ++h) {
                const __m128i as = h ? _mm_unpackhi_epi32(a2, a2) : _mm_unpacklo_epi32(a2, a2);
                const __m128i sc = h ? _mm_unpackhi_epi8(sp, zero) : _mm_unpacklo_epi8(sp, zero);
                const __m128i dc = h ? _mm_unpackhi_epi8(dp, zero) : _mm_unpacklo_epi8(dp, zero);
                // As in over(), colours are weighted by alpha and the alpha itself by 255, and
                // each product is shifted down before the two are added.
                const __m128i sm = _mm_srli_epi16(_mm_mullo_epi16(sc, _mm_or_si128(as, alphaLanes)), 8);
                const __m128i dm = _mm_srli_epi16(_mm_mullo_epi16(dc, _mm_xor_si128(as, ff)), 8);
                half[h] = _mm_add_epi16(sm, dm);
            }
            __m128i out = _mm_packus_epi16(half[0], half[1]);
            // Selects by mask with and/andnot, since SSE2 has no byte blend: opaque pixels take
            // the source, then clear ones take back the target.
            out = _mm_or_si128(_mm_and_si128(full, sp), _mm_andnot_si128(full, out));
            out = _mm_or_si128(_mm_and_si128(clear, dp), _mm_andnot_si128(clear, out));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
        }
    }
#endif
    for (; x < width; ++x) d[x] = over(s[x], d[x]);
}

void overModulatedRow(const uint32_t* s, uint32_t* d, int width, const BlendMode& m) {
    int x = 0;
#if defined(PIXEL_LOOPS_AVX2)
    if (useAvx2()) x = overModulatedAvx2(s, d, width, m);
#endif
#if defined(__SSE2__)
    if (useSse2()) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i mul = _mm_set_epi16(m.a, m.r, m.g, m.b, m.a, m.r, m.g, m.b);
        const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
        const __m128i ff = _mm_set1_epi16(0xff);
        // All bits set here; the AND with ff further down narrows each of these lanes to 255.
        const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
        const __m128i keep = m.targetAlpha ? _mm_set1_epi32(-1) : _mm_set1_epi32(0x00ffffff);
        auto div = [&](__m128i v) { return _mm_srli_epi16(_mm_mulhi_epu16(v, magic), 7); };
        for (; x + 4 <= width; x += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            __m128i half[2];
            for (int h = 0; h < 2; ++h) {
                const __m128i sc = h ? _mm_unpackhi_epi8(sp, zero) : _mm_unpacklo_epi8(sp, zero);
                const __m128i dc = h ? _mm_unpackhi_epi8(dp, zero) : _mm_unpacklo_epi8(dp, zero);
                const __m128i c = div(_mm_mullo_epi16(sc, mul));  // colour and alpha multiplied
                // The alpha of each pixel in its four lanes; 255 in the alpha
                // lane itself so that premultiplying leaves the alpha.
                const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xff), 0xff);
                const __m128i pre = div(_mm_mullo_epi16(c, _mm_or_si128(a, _mm_and_si128(alphaLanes, ff))));
                half[h] = _mm_add_epi16(pre, div(_mm_mullo_epi16(dc, _mm_xor_si128(a, ff))));
            }
            const __m128i out = _mm_and_si128(_mm_packus_epi16(half[0], half[1]), keep);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
        }
    }
#endif
    for (; x < width; ++x) d[x] = overModulated(s[x], d[x], m);
}

// Relies on add[i] being at most 255 - inverse: the target's share is at most `inverse`, so the
// sums never pass 255 and the scalar loop can OR the channels together without a carry.
void fillRow(uint32_t* d, int width, const uint32_t add[4], uint32_t inverse, bool targetAlpha) {
    int x = 0;
#if defined(PIXEL_LOOPS_AVX2)
    if (useAvx2()) x = fillAvx2(d, width, add, inverse, targetAlpha);
#endif
#if defined(__SSE2__)
    if (useSse2()) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
        const __m128i inv = _mm_set1_epi16(static_cast<short>(inverse));
        const __m128i plus =
            _mm_set_epi16(static_cast<short>(add[3]), static_cast<short>(add[2]), static_cast<short>(add[1]),
                          static_cast<short>(add[0]), static_cast<short>(add[3]), static_cast<short>(add[2]),
                          static_cast<short>(add[1]), static_cast<short>(add[0]));
        const __m128i keep = targetAlpha ? _mm_set1_epi32(-1) : _mm_set1_epi32(0x00ffffff);
        auto div = [&](__m128i v) { return _mm_srli_epi16(_mm_mulhi_epu16(v, magic), 7); };
        for (; x + 4 <= width; x += 4) {
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            const __m128i lo = _mm_add_epi16(div(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), inv)), plus);
            const __m128i hi = _mm_add_epi16(div(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), inv)), plus);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                             _mm_and_si128(_mm_packus_epi16(lo, hi), keep));
        }
    }
#endif
    for (; x < width; ++x) {
        uint32_t out = 0;
        for (int i = 0; i < 3; ++i) out |= (div255(((d[x] >> (8 * i)) & 0xff) * inverse) + add[i]) << (8 * i);
        if (targetAlpha) out |= (div255((d[x] >> 24) * inverse) + add[3]) << 24;
        d[x] = out;
    }
}

}  // namespace

// Takes effect from the next row. The choice is a plain global without locking, so change it only
// while no other thread is blending. A build without the wide instructions uses the scalar loops
// whatever is chosen.
void usePixelLoops(PixelLoops loops) {
    chosenLoops = loops;
}

// Colour 200 at opacity 128 over 100 gives 100 + 49 = 149, and an opaque target's alpha stays 127
// + 128 = 255.
void fillRows(uint8_t* dst, int dstPitch, int width, int rows, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
              bool targetAlpha) {
    // Each channel d * (255 - a) / 255 + c * a / 255; alpha d * (255 - a) / 255 + a.
    const uint32_t add[4] = {div255(b * a), div255(g * a), div255(r * a), a};
    for (int y = 0; y < rows; ++y)
        fillRow(reinterpret_cast<uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * dstPitch), width, add,
                255u - a, targetAlpha);
}

// A blend qualifies with any colour and opacity. A plain copy qualifies only when they are all
// 255, because blendRows would drop them: blend off with a = 128 returns false.
bool blendsLikeSdl(const BlendMode& mode) {
    return mode.blend || !modulated(mode);
}

void blendRows(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int width, int rows,
               const BlendMode& mode) {
    const bool withMods = modulated(mode);
    for (int y = 0; y < rows; ++y) {
        // The row offset is computed as ptrdiff_t, so that y * pitch is not limited to the range
        // of int on 64-bit builds.
        const auto* s = reinterpret_cast<const uint32_t*>(src + static_cast<std::ptrdiff_t>(y) * srcPitch);
        auto* d = reinterpret_cast<uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * dstPitch);
        if (!mode.blend)
            copyRow(s, d, width, mode.targetAlpha);
        else if (withMods)
            overModulatedRow(s, d, width, mode);
        else
            overRow(s, d, width);
    }
}

}  // namespace platform
