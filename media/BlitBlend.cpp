// Blending: BlendBlit at one opacity for the whole source, AlphaBlit by each pixel's alpha.
// Both give destination + floor((source - destination) * k / 128) per colour byte, k 0..127,
// the values of BlendRows (computed as in BlitMix.h); the destination's alpha byte is kept.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "media/BlitClip.h"
#include "media/BlitMix.h"

// Relies on BlendBlit for a clipped area, a 24- or 32-bit destination and an opacity of 1..127;
// above 128 the unsigned 128 - k in MixByte would wrap.
void CDib::BlendPixels(const CDib& source, const Clip& c, int opacity) {
    Touch();
    const unsigned k = static_cast<unsigned>(opacity);
    const int db = bitCount / 8, sb = source.bitCount / 8;
    const std::uint8_t* table = source.bitCount == 8 ? source.header->colors.data() : nullptr;
    for (int r = 0; r < c.h; ++r) {
        std::uint8_t* d = GetRow(c.dy + r) + static_cast<std::size_t>(c.dx) * db;
        const std::uint8_t* s = source.GetRow(c.sy + r) + static_cast<std::size_t>(c.sx) * sb;
        if (db == 4 && sb == 4) {
            MixRow32Const(d, s, c.w, k);
            continue;
        }
        for (int i = 0; i < c.w; ++i, d += db, s += sb) {
            // An 8-bit source goes through its colour table of four-byte entries, so index 5 reads
            // from byte 20; deeper sources are read in place.
            const std::uint8_t* px = table ? table + s[0] * 4u : s;
            d[0] = MixByte(d[0], px[0], k);
            d[1] = MixByte(d[1], px[1], k);
            d[2] = MixByte(d[2], px[2], k);
        }
    }
}

// Brings the alpha to 0..127 whatever its origin: a 32-bit source uses its own alpha byte halved,
// even if it has a plane, and a 24-bit source uses the plane's values as they stand. Pairs with an
// 8- or 16-bit side draw nothing.
void CDib::AlphaPixels(const CDib& source, const Clip& c) {
    Touch();
    if (!IsDeepDepth(bitCount) || !IsDeepDepth(source.bitCount)) return;
    const int db = bitCount / 8, sb = source.bitCount / 8;
    const std::uint8_t* plane = source.alphaPlane.get();
    for (int r = 0; r < c.h; ++r) {
        std::uint8_t* d = GetRow(c.dy + r) + static_cast<std::size_t>(c.dx) * db;
        const std::uint8_t* s = source.GetRow(c.sy + r) + static_cast<std::size_t>(c.sx) * sb;
        if (db == 4 && sb == 4) {
            MixRow32Alpha(d, s, c.w);
            continue;
        }
        // The plane's rows are stored bottom-up like the pixels.
        const std::uint8_t* a8 =
            plane ? plane + static_cast<std::size_t>(source.height - 1 - (c.sy + r)) * source.width + c.sx : nullptr;
        for (int i = 0; i < c.w; ++i, d += db, s += sb) {
            // A 24-bit source without a plane has nothing transparent: it counts as opaque.
            const unsigned a = sb == 4 ? s[3] >> 1u : (a8 ? a8[i] : 127u);
            if (a == 0) continue;
            // Copied rather than mixed, because k = 127 falls short of the source: 255 over 0
            // would give 253. The test also keeps larger plane values away from MixByte.
            if (a >= 127) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                continue;
            }
            d[0] = MixByte(d[0], s[0], a);
            d[1] = MixByte(d[1], s[1], a);
            d[2] = MixByte(d[2], s[2], a);
        }
    }
}

void CDib::AlphaBlit(const CDib* source, int x, int y, const plat::RECT& rect) {
    Clip c;
    if (!source || !ClipTo(*source, x, y, rect, c)) return;
    AlphaPixels(*source, c);
}

void CDib::BlendBlit(const CDib* source, int x, int y, int opacity) {
    if (!source || !bits || !source->bits || !IsDeepDepth(bitCount)) return;
    if (source->bitCount != 8 && !IsDeepDepth(source->bitCount)) return;
    // The part of the source left of or above the destination is skipped: x = -10 with a 50-pixel
    // source gives sx = 10, dx = 0 and at most 40 columns. Widening before the negation keeps the
    // lowest int from overflowing.
    const std::int64_t sx = std::max<std::int64_t>(-std::int64_t{x}, 0);
    const std::int64_t sy = std::max<std::int64_t>(-std::int64_t{y}, 0);
    const std::int64_t dx = std::max(x, 0), dy = std::max(y, 0);
    const std::int64_t w = std::min<std::int64_t>(source->width - sx, width - dx);
    const std::int64_t h = std::min<std::int64_t>(source->height - sy, height - dy);
    if (w <= 0 || h <= 0 || opacity <= 0) return;
    // Full opacity is a plain copy, with key 0 so that no index is left out. Blit still follows
    // the alpha plane if the source has one.
    if (opacity >= 128) {
        Blit(source, x, y, 0);
        return;
    }
    const Clip c{static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(sx),
                 static_cast<int>(sy), static_cast<int>(w),  static_cast<int>(h)};
    BlendPixels(*source, c, opacity);
}
