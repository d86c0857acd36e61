/*
 * Carries a picture from creation or loading to release, and gives access to its pixels, colour
 * table and palette. Create and LoadFrom drop the picture already held before making a new one;
 * Create takes zeroed memory from AllocateBits, then builds the header and, at 8 bits, the palette
 * from the header's colours. bits points into bitmap, so AllocateBits and FreeBits change the two
 * together. Changes are marked by Touch, which draws stamps from one counter shared by all
 * pictures.
 */
#include "media/Dib.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "media/DibStream.h"
#include "media/JpegLibrary.h"
#include "platform/LittleEndian.h"

namespace {

// Raised by the constructor and lowered by the destructor; reaching zero releases the JPEG
// library.
int g_livePictureCount = 0;
std::uint8_t g_blendRows[128][511];
bool g_blendRowsBuilt = false;
std::uint16_t g_greenTable[64];

// Stored as red, green, blue; every entry not listed is black.
struct DefaultColor {
    int index;
    std::uint8_t red, green, blue;
};
constexpr DefaultColor kDefaultColors[] = {
    {0, 0, 0, 0},       {1, 128, 0, 0},       {2, 0, 128, 0},       {3, 128, 128, 0},     {4, 0, 0, 128},
    {5, 128, 0, 128},   {6, 0, 128, 128},     {7, 192, 192, 192},   {8, 192, 220, 192},   {9, 166, 202, 240},
    {10, 0, 28, 202},   {11, 138, 43, 0},     {246, 255, 251, 240}, {247, 160, 160, 164}, {248, 128, 128, 128},
    {249, 255, 0, 0},   {250, 0, 255, 0},     {251, 255, 255, 0},   {252, 0, 0, 255},     {253, 255, 0, 255},
    {254, 0, 255, 255}, {255, 255, 255, 255},
};

constexpr std::int32_t kPixelsPerMeter = 3410;

// Differences are shifted by 255 to index from 0. For k = 64 and d = -3 the product -192 shifts to
// -2 and is stored as 254, which takes 2 off a colour byte when added modulo 256.
void BuildBlendRows() {
    for (int k = 0; k < 128; ++k) {
        for (int d = -255; d <= 255; ++d) {
            // >> on a negative value rounds toward minus infinity.
            g_blendRows[k][d + 255] = static_cast<std::uint8_t>((d * k) >> 7);
        }
    }
    g_blendRowsBuilt = true;
}

void FillOpaqueBlack(std::uint8_t* p, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i, p += 4) {
        p[0] = p[1] = p[2] = 0;
        p[3] = 0xFF;
    }
}

}  // namespace

CDib::CDib() {
    Touch();
    ++g_livePictureCount;
    if (!g_blendRowsBuilt) BuildBlendRows();
    for (int i = 0; i < 64; ++i) g_greenTable[i] = static_cast<std::uint16_t>(i * 32);
}

CDib::~CDib() {
    FreeBits();
    if (--g_livePictureCount == 0) FreeJpegLibrary();
}

int CDib::LivePictureCount() { return g_livePictureCount; }

void CDib::Touch() {
    // fetch_add hands each caller a different number, starting at 1, so a stamp of 0 means not yet
    // touched. Only uniqueness matters, hence the relaxed order.
    static std::atomic<std::uint64_t> last{0};
    stamp = last.fetch_add(1, std::memory_order_relaxed) + 1;
}
const std::uint8_t (*CDib::BlendRows())[511] { return g_blendRows; }
const std::uint16_t* CDib::GreenTable() { return g_greenTable; }

// greenBits is left as it was, so a later 16-bit Create on the same picture still sees it.
void CDib::FreeBits() {
    Touch();
    bitmap.clear();
    // clear alone would keep the capacity; this asks for the memory itself to be given back.
    bitmap.shrink_to_fit();
    bits = nullptr;
    palette.reset();
    header.reset();
    // The alpha plane goes too: one left from an earlier picture of another size would be
    // read past its end by the alpha route of the blits.
    alphaPlane.reset();
    bitCount = width = height = 0;
}

bool CDib::AllocateBits(int w, int h, int depth) {
    // Refused before any member changes; Create then calls FreeBits to leave the picture empty.
    if (!DibSizeAllowed(w, h, depth)) return false;
    Touch();
    width = w;
    height = h;
    bitCount = depth;
    // Exactly row bytes x height: nothing may rely on memory past the last row.
    bitmap.assign(DibRowBytes(w, depth) * static_cast<std::size_t>(h), 0);
    // assign may move the storage, so the pointer has to be taken again after it.
    bits = bitmap.data();
    return true;
}

int CDib::Create(int w, int h, int bitsArg, int greenBitsArg) {
    int depth = bitsArg;
    if (depth == 0) depth = 8;
    if (depth == 1) depth = 24;
    if (depth == 16) {
        // A layout the picture already holds wins over the argument: after 6, a call with 5 still
        // makes 5-6-5. Without an argument the depth turns to 32 whatever is held.
        if (greenBits == 0 && greenBitsArg != 0) greenBits = greenBitsArg;
        if (greenBitsArg == 0) depth = 32;
    }
    // Comes before the depth check, so a call with a bad depth also leaves the picture empty.
    if (header) FreeBits();
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32) return 0;
    if (!AllocateBits(w, h, depth)) {
        FreeBits();
        return 0;
    }
    auto hdr = std::make_unique<DibHeader>();
    hdr->info.width = w;
    hdr->info.height = h;
    hdr->info.bitCount = static_cast<std::uint16_t>(depth);
    hdr->info.compression = depth == 16 ? kBiBitfields : kBiRgb;
    hdr->info.xPelsPerMeter = hdr->info.yPelsPerMeter = kPixelsPerMeter;
    if (depth == 8) {
        for (const DefaultColor& c : kDefaultColors) {
            // Four bytes per entry, blue first: index 255 starts at byte 1020. The fourth byte
            // keeps its zero.
            std::uint8_t* e = &hdr->colors[static_cast<std::size_t>(c.index) * 4];
            e[0] = c.blue;
            e[1] = c.green;
            e[2] = c.red;
        }
    } else if (depth == 16) {
        hdr->masks = greenBits == 6 ? std::array<std::uint32_t, 3>{0xF800, 0x07E0, 0x001F}
                                    : std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F};
    }
    header = std::move(hdr);
    // Has to follow the colour loop, because the palette is copied from the header's table.
    if (depth == 8) palette = CreatePalette(*header);
    // AllocateBits zeroed the memory, which at 32 bits would mean alpha 0. Rows of this depth have
    // no padding, so w x h pixels cover the whole block.
    if (depth == 32) FillOpaqueBlack(bits, static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    return 1;
}

int CDib::LoadFrom(DibStream& stream, std::string_view name) {
    if (header) FreeBits();
    std::string_view ext;
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos) ext = name.substr(dot);
    auto is = [&](std::string_view want) {
        // Only the name's letters are lowered, so want must be passed in lower case; ".JPG"
        // matches ".jpg".
        return ext.size() == want.size() && std::equal(ext.begin(), ext.end(), want.begin(), [](char a, char b) {
                   return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
               });
    };
    if (is(".jpg")) return LoadJpeg(stream);
    if (is(".png")) {
        switch (LoadPng(stream)) {
            case PngLoadResult::Made: return 1;
            case PngLoadResult::Failed: return 0;
            // The stream is back at its start here, so the BMP reader below sees the data from its
            // first byte.
            case PngLoadResult::NotPng: break;
        }
    }
    return LoadBmp(stream);
}

void CDib::GetRect(plat::RECT* out) const {
    if (out) *out = GetRect();
}

plat::RECT CDib::GetRect() const {
    if (!header) return {0, 0, 1, 1};
    return {0, 0, header->info.width, header->info.height};
}

std::uint8_t* CDib::GetRow(int y) {
    // Stamps the picture even when y is outside and null comes back.
    Touch();
    return const_cast<std::uint8_t*>(std::as_const(*this).GetRow(y));
}

const std::uint8_t* CDib::GetRow(int y) const {
    if (!bits || y < 0 || y >= height) return nullptr;
    // The top row lies last in memory: with height 4, y = 0 is three rows past bits and y = 3 is
    // at bits.
    return bits + GetRowBytes() * static_cast<std::size_t>(height - 1 - y);
}

std::uint8_t* CDib::CreateAlphaPlane() {
    if (!bits) return nullptr;
    Touch();
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Replaces any earlier plane, so pointers to the old one die here. The array form of
    // make_unique zeroes the bytes.
    alphaPlane = std::make_unique<std::uint8_t[]>(n);
    return alphaPlane.get();
}

std::uint8_t* CDib::GetColorTable() {
    Touch();
    return header && bitCount == 8 ? header->colors.data() : nullptr;
}

const std::uint8_t* CDib::GetColorTable() const { return header && bitCount == 8 ? header->colors.data() : nullptr; }

std::uint8_t CDib::GetPixelIndex(int x, int y) const {
    if (bitCount != 8 || x < 0 || x >= width) return 0;
    // y needs no check above, since GetRow returns null for a row outside the picture. The const
    // overload runs, so reading leaves the stamp alone.
    const std::uint8_t* row = GetRow(y);
    return row ? row[x] : 0;
}

std::uint32_t CDib::GetPixelRGB(int x, int y) const {
    if (!bits || x < 0 || x >= width || y < 0 || y >= height) return 0;
    if (bitCount == 8) {
        // The stored row: y counts from the bottom here, unlike GetPixelIndex.
        const std::uint8_t index = bits[GetRowBytes() * static_cast<std::size_t>(y) + x];
        const std::uint8_t* e = &header->colors[index * 4u];
        // Blue is the lowest byte: the default entry 9, stored as 240, 202, 166, 0, reads as
        // 0x00A6CAF0.
        return le::Get32(e);
    }
    if (bitCount != 24 && bitCount != 32) return 0;
    const std::uint8_t* p = GetRow(y) + static_cast<std::size_t>(x) * (bitCount / 8);
    return le::Get24(p);
}

int CDib::ColorCount(const DibInfoHeader& info) {
    // Goes by depth alone; clrUsed plays no part.
    switch (info.bitCount) {
        case 1: return 2;
        case 4: return 16;
        case 8: return 256;
        default: return 0;
    }
}

std::unique_ptr<DibPalette> CDib::CreatePalette(const DibHeader& hdr) {
    const int n = ColorCount(hdr.info);
    if (n == 0) return nullptr;
    auto pal = std::make_unique<DibPalette>();
    pal->entries.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const std::uint8_t* e = &hdr.colors[static_cast<std::size_t>(i) * 4];
        DibPaletteEntry& p = pal->entries[static_cast<std::size_t>(i)];
        p.blue = e[0];
        p.green = e[1];
        p.red = e[2];
        // The twenty reserved colours at both ends are shared with the system.
        p.flags = (i >= 10 && i <= 245) ? kPaletteNoCollapse : 0;
    }
    return pal;
}

void CDib::CopyColorEntries(DibHeader& to, const DibHeader& from) {
    if (to.info.bitCount == 8 && from.info.bitCount == 8) to.colors = from.colors;
}

void CDib::CopyPalette(const CDib* source) {
    if (!source || source == this || !header || !source->header) return;
    Touch();
    CopyColorEntries(*header, *source->header);
}

int CDib::CopyFrom(const CDib* source) {
    if (!source || !bits || !source->bits) return 0;
    if (source->bitCount != bitCount || source->width != width || source->height != height) return 0;
    // Tested after the pixel check, so an empty picture copied onto itself returns 0, while one
    // with pixels returns 1 and keeps its stamp.
    if (source == this) return 1;
    Touch();
    // Equal depth and size give equal row bytes, so one count fits both blocks, padding included.
    // The alpha plane and palette object are not copied.
    std::memcpy(bits, source->bits, GetImageBytes());
    if (bitCount == 8) header->colors = source->header->colors;
    return 1;
}

void CDib::Clear() {
    if (!bits) return;
    Touch();
    // Zeroing would also clear the alpha byte that AlphaBlit reads, so 32-bit pixels are filled
    // one by one.
    if (bitCount == 32) {
        FillOpaqueBlack(bits, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    } else {
        std::memset(bits, 0, GetImageBytes());
    }
}
