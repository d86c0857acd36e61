/*
 * Blends rows of 32-bit pixels, either at one opacity or by each source pixel's alpha. With SSE2,
 * groups of four pixels are widened to 16-bit lanes, mixed and packed back to bytes; the plain
 * loops then finish the last pixels, or do the whole row where SSE2 is absent. Both routes must
 * give the same bytes, so a change to the formula here has to be made in MixPixel as well.
 */
#include "media/BlitMix.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// (d * (128 - k) + s * k) >> 7 on 16-bit lanes; every lane stays below 255 * 128.
inline __m128i Mix16(__m128i d, __m128i s, __m128i k) {
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(128), k);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d, inv), _mm_mullo_epi16(s, k)), 7);
}

// Four pixels; klo / khi hold the opacity of pixels 0-1 / 2-3 in each of their four lanes.
inline __m128i Mix4(__m128i d, __m128i s, __m128i klo, __m128i khi) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = Mix16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero), klo);
    const __m128i hi = Mix16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero), khi);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // The mixed alpha lanes are dropped for the destination's own.
    return _mm_or_si128(_mm_andnot_si128(alpha, _mm_packus_epi16(lo, hi)), _mm_and_si128(alpha, d));
}
#endif

}  // namespace

void MixRow32Const(std::uint8_t* d, const std::uint8_t* s, int n, unsigned k) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i kv = _mm_set1_epi16(static_cast<short>(k));
    // i carries over into the loop below: a row of 10 pixels does 8 here and leaves 2.
    for (; i + 4 <= n; i += 4) {
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), Mix4(dv, sv, kv, kv));
    }
#endif
    for (; i < n; ++i) StorePixel32(d + 4 * i, MixPixel(LoadPixel32(d + 4 * i), LoadPixel32(s + 4 * i), k));
}

void MixRow32Alpha(std::uint8_t* d, const std::uint8_t* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i full = _mm_set1_epi32(127);
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
        // The shift by 25 moves the alpha byte down and halves it in one step, so 200 becomes 100.
        const __m128i a = _mm_srli_epi32(sv, 25);  // alpha / 2 per pixel
        const __m128i a16 = _mm_packs_epi32(a, a);
        // Each opacity is doubled here and doubled again by the 32-bit unpacks below, which fills
        // all four lanes of its pixel as Mix4 expects.
        const __m128i pairs = _mm_unpacklo_epi16(a16, a16);
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
        const __m128i mixed = Mix4(dv, sv, _mm_unpacklo_epi32(pairs, pairs), _mm_unpackhi_epi32(pairs, pairs));
        // Selects the pixels taken whole from the source, alpha included. Alpha 0 needs no mask of
        // its own, since mixing with k = 0 gives d * 128 >> 7, the destination unchanged.
        const __m128i copy = _mm_cmpeq_epi32(a, full);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i),
                         _mm_or_si128(_mm_and_si128(copy, sv), _mm_andnot_si128(copy, mixed)));
    }
#endif
    for (; i < n; ++i) {
        const std::uint32_t sp = LoadPixel32(s + 4 * i);
        const std::uint32_t a = sp >> 25;
        if (a == 0) continue;
        StorePixel32(d + 4 * i, a >= 127 ? sp : MixPixel(LoadPixel32(d + 4 * i), sp, a));
    }
}
