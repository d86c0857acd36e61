// The colour-key family for 24- and 32-bit pictures: source pixels whose blue, green and red
// equal the key are left out.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "media/BlitClip.h"
#include "platform/LittleEndian.h"

namespace {

// Three single-byte reads: a 24-bit pixel may end exactly at the end of the pixels.
inline std::uint32_t Rgb24(const std::uint8_t* p) { return le::Get24(p); }

}  // namespace

void CDib::KeyPixels(const CDib& source, const Clip& c, std::uint32_t key, bool opaqueAlpha) {
    Touch();
    const int db = bitCount / 8, sb = source.bitCount / 8;
    for (int r = 0; r < c.h; ++r) {
        std::uint8_t* d = GetRow(c.dy + r) + static_cast<std::size_t>(c.dx) * db;
        const std::uint8_t* s = source.GetRow(c.sy + r) + static_cast<std::size_t>(c.sx) * sb;
        for (int i = 0; i < c.w; ++i, d += db, s += sb) {
            if (Rgb24(s) == key) continue;
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            if (db == 4) {
                if (sb == 4)
                    d[3] = s[3];
                else if (opaqueAlpha)
                    d[3] = 0xFF;
            }
        }
    }
}

void CDib::BlitKeyRect(const CDib* source, int x, int y, const plat::RECT& rect, std::uint32_t colorKey) {
    if (!source || !IsDeepDepth(bitCount) || !IsDeepDepth(source->bitCount)) return;
    Clip c;
    if (!ClipTo(*source, x, y, rect, c)) return;
    if (source->alphaPlane) {
        AlphaPixels(*source, c);
        return;
    }
    KeyPixels(*source, c, colorKey, true);
}

void CDib::BlitKey(const CDib* source, int x, int y, std::uint32_t colorKey) {
    if (!source || !bits || !source->bits) return;
    if (!IsDeepDepth(bitCount) || !IsDeepDepth(source->bitCount)) return;
    if (x < 0 || y < 0) {
        // Cut at the source's size: a position further out than that shows nothing anyway.
        const plat::RECT part{
            static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(-std::int64_t{x}, 0), source->width)),
            static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(-std::int64_t{y}, 0), source->height)),
            source->width, source->height};
        BlitKeyRect(source, std::max(x, 0), std::max(y, 0), part, colorKey);
        return;
    }
    const int w = static_cast<int>(std::min<std::int64_t>(source->width, std::int64_t{width} - x));
    const int h = static_cast<int>(std::min<std::int64_t>(source->height, std::int64_t{height} - y));
    if (w <= 0 || h <= 0) return;  // x or y at or past the destination's edge
    const Clip c{x, y, 0, 0, w, h};
    if (source->alphaPlane) {
        AlphaPixels(*source, c);
        return;
    }
    KeyPixels(*source, c, colorKey, false);
}
