// CDib: the game's picture. 8, 16, 24 or 32 bits per pixel, rows stored bottom-up and padded
// to 4 bytes like a Windows DIB, with its header (colour table or masks), a palette for 8-bit
// pictures and, for pictures with transparency, an alpha plane of 0..127 per pixel.
// Every operation takes x from the left and y from the top unless it says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "media/DibHeader.h"
#include "media/DibPalette.h"
#include "platform/Types.h"

class DibStream;

// Outcome of the PNG path: the data was not a PNG (the stream is back at its start), a picture
// was made, or the PNG could not be decoded.
enum class PngLoadResult { NotPng, Made, Failed };

// Raster operations of DrawIndexed / DrawRGB.
enum DibRasterOp { kRopSet = 0, kRopBlack = 1, kRopAnd = 2, kRopOr = 3, kRopXor = 4 };
// Shapes of DrawIndexed / DrawRGB.
enum DibDrawMode { kDrawLine = 0, kDrawOutline = 1, kDrawFilled = 2 };

class CDib {
public:
    CDib();
    ~CDib();
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    // --- creation and loading; 1 on success, 0 on failure (the picture is then empty) ---

    // bits: 0 means 8, 1 means 24; 16 needs a layout (greenBits 6 = 5-6-5, other nonzero =
    // 5-5-5) and becomes 32 without one. Other depths and sizes <= 0 fail.
    int Create(int width, int height, int bits, int greenBits);
    // Opens the data file by its game path ("data\\Title.bmp") and loads it by extension:
    // ".jpg" JPEG, ".png" PNG (a BMP inside still loads), anything else BMP.
    int Load(const char* path);
    // The same over an open stream; name gives the extension.
    int LoadFrom(DibStream& stream, std::string_view name);
    // The format paths, each reading from the stream's current position.
    int LoadBmp(DibStream& stream);
    PngLoadResult LoadPng(DibStream& stream);
    int LoadJpeg(DibStream& stream);

    // Frees pixels, palette, header and alpha plane, leaving the picture empty.
    void FreeBits();
    // What callers use to drop a picture's memory before deleting it: the same as FreeBits.
    void Release() { FreeBits(); }

    // --- queries ---
    int GetBitCount() const { return bitCount; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetGreenBits() const { return greenBits; }
    // {0, 0, width, height}; {0, 0, 1, 1} for an empty picture.
    void GetRect(plat::RECT* out) const;
    plat::RECT GetRect() const;
    bool HasPixels() const { return bits != nullptr; }

    // Colour index of an 8-bit picture; 0 outside the picture or at other depths.
    std::uint8_t GetPixelIndex(int x, int y) const;
    // 0x00RRGGBB for 24 and 32 bits (y from the top); for 8 bits the colour-table entry with
    // its fourth byte, y counted from the BOTTOM (the stored row). 0 outside or at other depths.
    std::uint32_t GetPixelRGB(int x, int y) const;

    // --- raw access for code that fills or hands on pixels ---
    // A writer's access: the picture counts as changed (Stamp) from this call on. Code that
    // keeps such a pointer and writes through it later calls Touch then.
    std::uint8_t* GetBits() {
        Touch();
        return bits;
    }
    const std::uint8_t* GetBits() const { return bits; }
    std::size_t GetRowBytes() const { return DibRowBytes(width, bitCount); }
    std::size_t GetImageBytes() const { return bits ? GetRowBytes() * static_cast<std::size_t>(height) : 0; }
    // First byte of row y counted from the top; null outside the picture.
    std::uint8_t* GetRow(int y);
    const std::uint8_t* GetRow(int y) const;
    // width x height bytes of 0..127, bottom row first; null without transparency.
    std::uint8_t* GetAlphaPlane() {
        Touch();
        return alphaPlane.get();
    }
    const std::uint8_t* GetAlphaPlane() const { return alphaPlane.get(); }
    // Gives a picture with pixels a zeroed alpha plane (kept until FreeBits); null when empty.
    std::uint8_t* CreateAlphaPlane();
    const DibHeader* GetHeader() const { return header.get(); }
    // 256 entries of blue, green, red, reserved; null unless 8-bit.
    std::uint8_t* GetColorTable();
    const std::uint8_t* GetColorTable() const;
    const DibPalette* GetPalette() const { return palette.get(); }

    // --- palette and copying ---
    static int ColorCount(const DibInfoHeader& info);
    static int ColorTableSize(const DibInfoHeader& info) { return ColorCount(info) * 4; }
    // A palette with one entry per colour of the table; entries 10..245 marked no-collapse.
    // Null for headers without a colour table.
    static std::unique_ptr<DibPalette> CreatePalette(const DibHeader& header);
    // Takes the source's 256 colour entries when both pictures are 8-bit; the palette object
    // is not rebuilt.
    void CopyPalette(const CDib* source);
    void CopyColorTable(const CDib* source) { CopyPalette(source); }
    static void CopyColorEntries(DibHeader& to, const DibHeader& from);
    // Copies pixels (and for 8 bits the colour table) from a picture of the same depth and
    // size; 1 when copied.
    int CopyFrom(const CDib* source);
    // Black: 32-bit pixels 0xFF000000, every byte 0 at the other depths.
    void Clear();

    // --- compositing (all clipped to both pictures; null or empty pictures draw nothing) ---
    void Blit(const CDib* source, int x, int y, int keyIndex);
    // right or bottom -1 mean the source's width or height.
    void BlitRect(const CDib* source, int x, int y, const plat::RECT& rect, int keyIndex);
    void BlitKey(const CDib* source, int x, int y, std::uint32_t colorKey);
    void BlitKeyRect(const CDib* source, int x, int y, const plat::RECT& rect, std::uint32_t colorKey);
    // opacity 1..127 of 128; 128 and above is Blit.
    void BlendBlit(const CDib* source, int x, int y, int opacity);
    // Per-pixel alpha: the 32-bit source's alpha byte / 2, else the source's alpha plane (a
    // picture without one counts as opaque).
    void AlphaBlit(const CDib* source, int x, int y, const plat::RECT& rect);
    // Lines and rectangles; coordinates are clamped into the picture.
    void DrawIndexed(int x1, int y1, int x2, int y2, int rop, std::uint8_t index, int mode);
    void DrawRGB(int x1, int y1, int x2, int y2, int rop, std::uint32_t color, int mode);

    // --- change stamps ---
    // A number that differs from every earlier one of any picture each time this picture's
    // pixels, palette, header or size may have changed (every operation that writes, and every
    // writer's access). Frame composition compares stamps to tell whether to compose again.
    std::uint64_t Stamp() const { return stamp; }
    void Touch();

    // --- shared tables ---
    static int LivePictureCount();
    // Row k (0..127) maps a difference d (-255..255) at [d + 255] to floor(d * k / 128) as a
    // byte: adding it to a colour byte modulo 256 gives the blended value.
    static const std::uint8_t (*BlendRows())[511];
    // Entry i = i * 32: a green value's place in a 16-bit pixel.
    static const std::uint16_t* GreenTable();

private:
    struct Clip;
    bool ClipTo(const CDib& source, int x, int y, plat::RECT rect, Clip& out) const;
    void CopyPixels(const CDib& source, const Clip& c, int keyIndex, bool convertTo16);
    void KeyPixels(const CDib& source, const Clip& c, std::uint32_t colorKey, bool opaqueAlpha);
    void AlphaPixels(const CDib& source, const Clip& c);
    void BlendPixels(const CDib& source, const Clip& c, int opacity);
    void DrawShape(int x1, int y1, int x2, int y2, int rop, std::uint32_t color, int mode);
    bool AllocateBits(int w, int h, int bitCount);

    int bitCount = 0;
    int height = 0;
    int width = 0;
    int greenBits = 0;
    std::vector<std::uint8_t> bitmap;            // the pixel memory, exactly row bytes x height
    std::unique_ptr<std::uint8_t[]> alphaPlane;  // width x height, bottom row first
    std::unique_ptr<DibPalette> palette;
    std::uint8_t* bits = nullptr;  // first byte of bitmap; null while empty
    std::unique_ptr<DibHeader> header;
    std::uint64_t stamp = 0;
};

// The point after n steps of the line stepper from (x1, y1) toward (x2, y2).
void LinePointAfter(int x1, int y1, int x2, int y2, int n, int* xOut, int* yOut);
// The point after up to n steps of the second stepper, which stops at (x2, y2).
plat::POINT LineAdvance(int x1, int y1, int x2, int y2, int n);
