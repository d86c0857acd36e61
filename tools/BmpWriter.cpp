/*
 * Turns top-row-first pictures into BMP bytes, either plain or RLE8. WriteBmp and WriteBmpRle8
 * both pass CheckImage first, build the pixel bytes and the BmpFields that describe them, then
 * hand both to AssembleBmp, which lays out headers, table and pixels in file order. AssembleBmp
 * compares nothing, so a caller can give it contradictory fields; agreement between header and
 * data comes from the two writers.
 */
#include "tools/BmpWriter.h"

#include "platform/LittleEndian.h"

#include <algorithm>
#include <stdexcept>

namespace tools {
namespace {

void Put16(Bytes& b, std::uint32_t v) { le::Append16(b, static_cast<std::uint16_t>(v)); }
void Put32(Bytes& b, std::uint32_t v) { le::Append32(b, v); }

Bytes PaletteBytes(const std::vector<std::uint32_t>& palette) {
    Bytes t;
    for (std::uint32_t c : palette) {
        t.push_back(static_cast<std::uint8_t>(c));        // blue
        t.push_back(static_cast<std::uint8_t>(c >> 8));   // green
        t.push_back(static_cast<std::uint8_t>(c >> 16));  // red
        t.push_back(0);
    }
    return t;
}

void CheckImage(const BmpImage& im) {
    const int bpp = im.bitCount / 8;
    // Width and height are tested for being positive first, so the size_t product is formed only
    // from positive factors. The writers rely on this size match when they index the pixels.
    if (im.width <= 0 || im.height <= 0 || (bpp != 1 && bpp != 2 && bpp != 3 && bpp != 4) ||
        im.pixels.size() != static_cast<std::size_t>(im.width) * im.height * bpp) {
        throw std::runtime_error("BmpImage: size or depth does not match its pixels");
    }
    if (im.bitCount == 8 && (im.palette.empty() || im.palette.size() > 256)) {
        throw std::runtime_error("BmpImage: an 8-bit picture needs 1..256 palette entries");
    }
}

}  // namespace

Bytes AssembleBmp(const BmpFields& f, const Bytes& table, const Bytes& pixels) {
    Bytes b;
    // 14 is the length of the "BM" file header. With a 40-byte info header and a 2-entry palette
    // the pixels start at 14 + 40 + 8 = 62.
    const std::uint32_t offset = 14 + f.infoSize + static_cast<std::uint32_t>(table.size());
    b.push_back('B');
    b.push_back('M');
    Put32(b, offset + static_cast<std::uint32_t>(pixels.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, f.infoSize);
    Put32(b, static_cast<std::uint32_t>(f.width));
    Put32(b, static_cast<std::uint32_t>(f.height));
    Put16(b, f.planes);
    Put16(b, f.bitCount);
    Put32(b, f.compression);
    Put32(b, f.sizeImage);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, f.clrUsed);
    Put32(b, 0);
    // A longer info header is padded with zeros so the table still follows it.
    for (std::uint32_t i = 40; i < f.infoSize; ++i) b.push_back(0);
    b.insert(b.end(), table.begin(), table.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

Bytes WriteBmp(const BmpImage& im) {
    CheckImage(im);
    const std::size_t bpp = static_cast<std::size_t>(im.bitCount / 8);
    // Rounds a row up to a multiple of 4: three 24-bit pixels are 9 bytes and take 12. The spare
    // bytes keep the zero the buffer is filled with.
    const std::size_t rowBytes = (im.width * bpp + 3) & ~std::size_t{3};
    Bytes pixels(rowBytes * im.height, 0);
    for (int y = 0; y < im.height; ++y) {
        std::copy_n(im.pixels.begin() + static_cast<std::ptrdiff_t>(y * im.width * bpp), im.width * bpp,
                    pixels.begin() + static_cast<std::ptrdiff_t>((im.height - 1 - y) * rowBytes));
    }
    BmpFields f;
    f.width = im.width;
    f.height = im.height;
    f.bitCount = static_cast<std::uint16_t>(im.bitCount);
    f.sizeImage = static_cast<std::uint32_t>(pixels.size());
    Bytes table;
    if (im.bitCount == 8) {
        table = PaletteBytes(im.palette);
        // Tells a reader how many entries precede the pixels; in BMP a 0 here would mean the full
        // 256.
        f.clrUsed = static_cast<std::uint32_t>(im.palette.size());
    } else if (im.bitCount == 16 && im.bitfields) {
        // The masks travel in the table argument, which moves the pixel offset on by 12 bytes.
        // With bitfields off, compression stays 0 and no masks are written.
        f.compression = 3;
        for (std::uint32_t m : im.masks) Put32(table, m);
    }
    return AssembleBmp(f, table, pixels);
}

// Rows are coded one by one, so no run crosses a row end. The row 5 5 5 1 2 3 4 becomes 3 5, then
// 0 4 1 2 3 4, then the two-byte end marker.
Bytes EncodeRle8(const std::uint8_t* px, int width, int height) {
    Bytes out;
    for (int y = height - 1; y >= 0; --y) {  // bottom row first
        const std::uint8_t* row = px + static_cast<std::size_t>(y) * width;
        int x = 0;
        while (x < width) {
            int run = 1;
            while (x + run < width && run < 255 && row[x + run] == row[x]) ++run;
            if (run >= 2) {
                out.push_back(static_cast<std::uint8_t>(run));
                out.push_back(row[x]);
                x += run;
                continue;
            }
            // Gather bytes up to the next repeat into an absolute run (at least 3 long).
            int lit = 1;
            // Stops in front of a byte that equals its successor, leaving that pair to the next
            // encoded run. The last byte of a row has no successor and joins the literals.
            while (x + lit < width && lit < 255 && !(x + lit + 1 < width && row[x + lit] == row[x + lit + 1])) {
                ++lit;
            }
            if (lit < 3) {
                // After a 0 byte, the counts 0, 1 and 2 are RLE8 escapes (end of line, end of
                // bitmap, delta), so one or two lone bytes go out as runs of length 1.
                for (int i = 0; i < lit; ++i) {
                    out.push_back(1);
                    out.push_back(row[x + i]);
                }
            } else {
                out.push_back(0);
                out.push_back(static_cast<std::uint8_t>(lit));
                out.insert(out.end(), row + x, row + x + lit);
                // Absolute runs are padded to an even number of bytes: three literals a b c are
                // stored as 0 3 a b c 0.
                if (lit & 1) out.push_back(0);
            }
            x += lit;
        }
        out.push_back(0);
        out.push_back(y == 0 ? 1 : 0);  // end of line, or end of bitmap after the top row
    }
    return out;
}

Bytes WriteBmpRle8(const BmpImage& im) {
    CheckImage(im);
    if (im.bitCount != 8) throw std::runtime_error("RLE8 needs an 8-bit picture");
    const Bytes data = EncodeRle8(im.pixels.data(), im.width, im.height);
    BmpFields f;
    f.width = im.width;
    f.height = im.height;
    f.bitCount = 8;
    f.compression = 1;
    // The encoded length depends on the content, so it cannot be worked out from width and height.
    f.sizeImage = static_cast<std::uint32_t>(data.size());
    f.clrUsed = static_cast<std::uint32_t>(im.palette.size());
    return AssembleBmp(f, PaletteBytes(im.palette), data);
}

}  // namespace tools
