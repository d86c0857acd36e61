// The copy family: BlitRect (the reference: clip, alpha route, then copy by depth pair) and
// Blit (the whole source; when wholly inside it also converts 8 to 16 bits and rebuilds an
// 8-bit destination's palette).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "media/BlitClip.h"

namespace {

// Table entries are four bytes, blue first, and the fourth is ignored: index 3 reads bytes 12 to
// 14.
inline void PutTableColor(std::uint8_t* d, const std::uint8_t* table, std::uint8_t index) {
    const std::uint8_t* e = table + index * 4u;
    d[0] = e[0];
    d[1] = e[1];
    d[2] = e[2];
}

// One row from an 8-bit source; key 0 copies every index.
void Row8To32(std::uint8_t* d, const std::uint8_t* s, int n, const std::uint8_t* table, int key) {
    for (int i = 0; i < n; ++i, d += 4) {
        // Because 0 stands for no key, index 0 cannot be made transparent. A skipped pixel keeps
        // its old alpha as well as its colour.
        if (key != 0 && s[i] == key) continue;
        PutTableColor(d, table, s[i]);
        d[3] = 0xFF;
    }
}

void Row8To24(std::uint8_t* d, const std::uint8_t* s, int n, const std::uint8_t* table, int key) {
    for (int i = 0; i < n; ++i, d += 3) {
        if (key != 0 && s[i] == key) continue;
        PutTableColor(d, table, s[i]);
    }
}

void Row8To8(std::uint8_t* d, const std::uint8_t* s, int n, int key) {
    if (key == 0) {
        // memmove keeps the row right even when source and destination bytes overlap, as they can
        // when a picture is copied within itself.
        std::memmove(d, s, static_cast<std::size_t>(n));
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (s[i] != key) d[i] = s[i];
    }
}

// Packs table colours into 5-6-5 when g6 is set, otherwise 5-5-5. Red and blue are shifted into
// place here, while the green table's entries are combined unshifted and so must already sit in
// the green field. A green of 200 looks up entry 50 for six bits and entry 25 for five.
void Row8To16(std::uint8_t* d, const std::uint8_t* s, int n, const std::uint8_t* table, int key, bool g6) {
    const std::uint16_t* green = CDib::GreenTable();
    for (int i = 0; i < n; ++i, d += 2) {
        if (key != 0 && s[i] == key) continue;
        const std::uint8_t* e = table + s[i] * 4u;
        const unsigned b = e[0], g = e[1], r = e[2];
        const unsigned v =
            g6 ? ((r >> 3) << 11) | green[g >> 2] | (b >> 3) : ((r >> 3) << 10) | green[g >> 3] | (b >> 3);
        // Stored low byte first, one byte at a time, so the result does not depend on the host's
        // byte order.
        d[0] = static_cast<std::uint8_t>(v);
        d[1] = static_cast<std::uint8_t>(v >> 8);
    }
}

void Row24To32(std::uint8_t* d, const std::uint8_t* s, int n) {
    for (int i = 0; i < n; ++i, d += 4, s += 3) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        // The source has no alpha, so the pixel is made opaque; otherwise a later alpha blit from
        // this picture would use whatever byte was left there.
        d[3] = 0xFF;
    }
}

void Row32To24(std::uint8_t* d, const std::uint8_t* s, int n) {
    for (int i = 0; i < n; ++i, d += 3, s += 4) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
    }
}

}  // namespace

// Copies an area the caller has already clipped, choosing the row routine by depth pair. The key
// matters only for 8-bit sources; the other pairs ignore it.
void CDib::CopyPixels(const CDib& source, const Clip& c, int keyIndex, bool convertTo16) {
    Touch();
    const int db = bitCount / 8, sb = source.bitCount / 8;
    const bool from8 = source.bitCount == 8;
    if (bitCount == 8 && from8) {
        // The indices only mean something with the source's colours.
        header->colors = source.header->colors;
    }
    const std::uint8_t* table = from8 ? source.header->colors.data() : nullptr;
    const bool g6 = greenBits == 6;
    for (int r = 0; r < c.h; ++r) {
        std::uint8_t* d = GetRow(c.dy + r) + static_cast<std::size_t>(c.dx) * db;
        const std::uint8_t* s = source.GetRow(c.sy + r) + static_cast<std::size_t>(c.sx) * sb;
        const std::size_t n = static_cast<std::size_t>(c.w);
        // Destination depth times 100 plus source depth: 2408 is an 8-bit source drawn onto a
        // 24-bit destination.
        switch (bitCount * 100 + source.bitCount) {
            case 3232: std::memmove(d, s, n * 4); break;
            case 3224: Row24To32(d, s, c.w); break;
            case 3208: Row8To32(d, s, c.w, table, keyIndex); break;
            case 2432: Row32To24(d, s, c.w); break;
            case 2424: std::memmove(d, s, n * 3); break;
            case 2408: Row8To24(d, s, c.w, table, keyIndex); break;
            case 1616: std::memmove(d, s, n * 2); break;
            case 1608:
                // BlitRect passes false, so 8-bit onto 16-bit draws nothing there; only a Blit
                // that lies wholly inside the destination converts.
                if (convertTo16) Row8To16(d, s, c.w, table, keyIndex, g6);
                break;
            case 808: Row8To8(d, s, c.w, keyIndex); break;
            default: return;  // a pairing the table leaves out draws nothing
        }
    }
}

void CDib::BlitRect(const CDib* source, int x, int y, const plat::RECT& rect, int keyIndex) {
    Clip c;
    if (!source || !ClipTo(*source, x, y, rect, c)) return;
    // With an alpha plane the transparency comes from AlphaPixels, and keyIndex is not used.
    if (bitCount != 8 && source->bitCount != 8 && source->alphaPlane) {
        AlphaPixels(*source, c);
        return;
    }
    CopyPixels(*source, c, keyIndex, false);
}

void CDib::Blit(const CDib* source, int x, int y, int keyIndex) {
    if (!source || !bits || !source->bits) return;
    const std::int64_t sw = source->width, sh = source->height;
    if (x >= width || y >= height || x + sw < 0 || y + sh < 0) return;
    // A source crossing an edge is cut here and passed on to BlitRect. With x = -10, a source 50
    // wide and a destination 30 wide, columns 10 to 39 are drawn at x = 0. A source that ends
    // exactly at the left or top edge gets this far and is dropped by ClipTo as empty.
    if (x < 0 || y < 0 || x + sw > width || y + sh > height) {
        const plat::RECT part{static_cast<int>(std::max<std::int64_t>(-std::int64_t{x}, 0)),
                              static_cast<int>(std::max<std::int64_t>(-std::int64_t{y}, 0)),
                              static_cast<int>(std::min<std::int64_t>(sw, width - std::int64_t{x})),
                              static_cast<int>(std::min<std::int64_t>(sh, height - std::int64_t{y}))};
        BlitRect(source, std::max(x, 0), std::max(y, 0), part, keyIndex);
        return;
    }
    const Clip whole{x, y, 0, 0, source->width, source->height};
    if (bitCount != 8 && source->bitCount != 8 && source->alphaPlane) {
        AlphaPixels(*source, whole);
        return;
    }
    CopyPixels(*source, whole, keyIndex, true);
    // CopyPixels has just replaced the colour table, so the palette is built again from it. It has
    // to follow the copy, or it would be made from the old colours.
    if (bitCount == 8 && source->bitCount == 8) palette = CreatePalette(*header);
}
