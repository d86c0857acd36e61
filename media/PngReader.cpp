/*
 * Decodes a PNG stream into a CDib in two stages. CDib::LoadPng checks the signature and has
 * ReadPngImage run libpng, which fills a PngReadState with raw rows and a description of their
 * format; then ConvertPngPixel turns each raw pixel into colour and alpha for the rows of the new
 * picture. Library errors leave by longjmp to RunPngRead, and their text waits in the state until
 * LoadPng shows it. The caption of that box is shared by the whole program and has to be set
 * beforehand.
 */
#include "media/PngReader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "media/Dib.h"
#include "media/DibStream.h"
#include "platform/MessageBox.h"

namespace {

// Everything one read needs, kept outside the functions that libpng may leave by longjmp:
// those hold no objects with destructors, so jumping over them skips no clean-up.
struct PngReadState {
    // Borrowed from LoadPng for the length of the read.
    DibStream* stream = nullptr;
    // Empty as long as libpng has reported no error; LoadPng shows a box only when it holds text.
    char message[256] = {};
    std::uint32_t width = 0, height = 0;
    PngPixelFormat format;
    std::vector<std::uint8_t> raw;  // decoded rows, top row first
    std::size_t rowBytes = 0;
};

// libpng's error callback. It must not return into the library: it keeps the text for the
// box and jumps back to the setjmp of RunPngRead.
[[noreturn]] void PngErrorHandler(png_structp png, png_const_charp message) {
    auto* st = static_cast<PngReadState*>(png_get_error_ptr(png));
    // The first message wins. The array starts zeroed and at most 255 bytes are copied, so the
    // text stays terminated.
    if (st && st->message[0] == '\0') {
        std::strncpy(st->message, message ? message : "PNG error", sizeof st->message - 1);
    }
    png_longjmp(png, 1);
}

// Warnings are dropped, so a file that draws nothing worse still loads without a box.
void PngWarningHandler(png_structp, png_const_charp) {}

// libpng's read callback over our stream; a short read is a library error.
void PngReadData(png_structp png, png_bytep buffer, png_size_t count) {
    auto* st = static_cast<PngReadState*>(png_get_io_ptr(png));
    if (st->stream->Read(buffer, count) != count) png_error(png, "Read Error");
}

// Reads palette and transparency, then every row of every pass into st.raw.
bool DecodePngRows(png_structp png, png_infop info, PngReadState& st, int colorType) {
    PngPixelFormat& f = st.format;
    // Makes colour rows come out as blue, green, red. The palette is not touched by this and is
    // stored as red, green, blue.
    png_set_bgr(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp pal = nullptr;
        int n = 0;
        if (png_get_PLTE(png, info, &pal, &n) && pal && n > 0) {
            f.paletteSize = n > 256 ? 256 : n;
            for (int i = 0; i < f.paletteSize; ++i) {
                f.palette[i * 3] = pal[i].red;
                f.palette[i * 3 + 1] = pal[i].green;
                f.palette[i * 3 + 2] = pal[i].blue;
            }
        }
    }
    png_bytep trans = nullptr;
    int nTrans = 0;
    png_color_16p trnsColor = nullptr;
    // A palette image brings a table of alphas, which may be shorter than the palette; a grey or
    // RGB image brings one colour that counts as transparent.
    f.hasTrns = png_get_tRNS(png, info, &trans, &nTrans, &trnsColor) != 0;
    if (f.hasTrns) {
        if (trans && nTrans > 0) {
            f.trnsCount = nTrans > 256 ? 256 : nTrans;
            std::memcpy(f.trnsAlpha.data(), trans, static_cast<std::size_t>(f.trnsCount));
        }
        if (trnsColor) {
            f.trnsRed = trnsColor->red;
            f.trnsGreen = trnsColor->green;
            f.trnsBlue = trnsColor->blue;
            f.trnsGray = trnsColor->gray;
        }
    }
    // Adam7 passes are put together by libpng: reading every row of every pass into the same
    // full image gives the picture of the plain file.
    const int passes = png_set_interlace_handling(png);
    // Has to come after png_set_bgr and the interlace set-up, because it settles the row layout
    // that png_get_rowbytes reports.
    png_read_update_info(png, info);
    st.rowBytes = static_cast<std::size_t>(st.width) * static_cast<std::size_t>(f.pixelBits / 8);
    // Rows are placed rowBytes apart, so libpng must agree on the size or png_read_row would write
    // past its row. A 10-pixel RGB row is 10 * (24 / 8) = 30 bytes.
    if (png_get_rowbytes(png, info) != st.rowBytes) return false;
    st.raw.assign(st.rowBytes * st.height, 0);
    for (int pass = 0; pass < passes; ++pass) {
        for (std::uint32_t y = 0; y < st.height; ++y) {
            // In an interlaced file each pass adds its own pixels to the row, so raw must keep its
            // contents between passes.
            png_read_row(png, st.raw.data() + st.rowBytes * y, nullptr);
        }
    }
    return true;
}

// The part of the read that libpng can leave by longjmp.
bool RunPngRead(png_structp png, png_infop info, PngReadState& st) {
    // A library error further down, also one inside DecodePngRows, arrives here as a second return
    // of setjmp with 1 and becomes a plain false.
    if (setjmp(png_jmpbuf(png))) return false;
    // LoadPng has already taken the eight signature bytes from the stream.
    png_set_sig_bytes(png, 8);
    png_set_read_fn(png, &st, PngReadData);
    // Must be set before png_read_info, which checks the header's width and height against these
    // limits.
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
    // A refusal here leaves the message empty, so LoadPng returns Failed without a box.
    if (depth != 8) return false;
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY: st.format.pixelBits = 8; break;
        case PNG_COLOR_TYPE_PALETTE:
            st.format.pixelBits = 8;
            st.format.color = true;
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA: st.format.pixelBits = 16; break;
        case PNG_COLOR_TYPE_RGB:
            st.format.pixelBits = 24;
            st.format.color = true;
            break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            st.format.pixelBits = 32;
            st.format.color = true;
            break;
        default: return false;
    }
    // Tested at 32 bits, the deeper of the two formats LoadPng creates, since a transparency chunk
    // can make a 32-bit picture even of a grey, palette or RGB file.
    if (!DibSizeAllowed(w, h, 32)) return false;
    st.width = w;
    st.height = h;
    return DecodePngRows(png, info, st, colorType);
}

bool ReadPngImage(PngReadState& st) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st, PngErrorHandler, PngWarningHandler);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    const bool ok = RunPngRead(png, info, st);
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

}  // namespace

namespace {

// A static inside the function is built on first use, so the caption can be set or read at any
// point of start-up.
std::string& ErrorCaption() {
    static std::string caption;
    return caption;
}

}  // namespace

void SetPngErrorCaption(std::string caption) { ErrorCaption() = std::move(caption); }

const char* PngErrorCaption() { return ErrorCaption().c_str(); }

PngBgra ConvertPngPixel(const PngPixelFormat& f, const std::uint8_t* p) {
    // Starts as opaque black; each case overwrites just what its format supplies.
    PngBgra out;
    switch (f.pixelBits) {
        case 8:
            if (f.color) {
                const int i = p[0];
                // An index past the palette (a damaged file) reads opaque black.
                if (i < f.paletteSize) {
                    out.red = f.palette[i * 3];
                    out.green = f.palette[i * 3 + 1];
                    out.blue = f.palette[i * 3 + 2];
                    // Entries past the alpha table stay opaque: with trnsCount 2, index 5 keeps
                    // alpha 255.
                    if (f.hasTrns && i < f.trnsCount) out.alpha = f.trnsAlpha[i];
                }
            } else {
                out.blue = out.green = out.red = p[0];
                if (f.hasTrns && p[0] == f.trnsGray) out.alpha = 0;
            }
            break;
        case 16:
            out.blue = out.green = out.red = p[0];
            out.alpha = p[1];
            break;
        case 24:
            out.blue = p[0];
            out.green = p[1];
            out.red = p[2];
            // The transparent colour must match in all three channels; it gives alpha 0, and other
            // pixels stay at 255.
            if (f.hasTrns && p[0] == f.trnsBlue && p[1] == f.trnsGreen && p[2] == f.trnsRed) out.alpha = 0;
            break;
        case 32:
            out.blue = p[0];
            out.green = p[1];
            out.red = p[2];
            out.alpha = p[3];
            break;
        default: break;
    }
    return out;
}

PngLoadResult CDib::LoadPng(DibStream& stream) {
    // Old bits go before the first read, so they are gone even when the load fails.
    if (header) FreeBits();
    std::uint8_t sig[8];
    // A file shorter than a signature is not a PNG either.
    if (stream.Read(sig, sizeof sig) != sizeof sig || png_sig_cmp(sig, 0, sizeof sig) != 0) {
        // Rewinding lets the caller try the same stream as another format; NotPng is returned only
        // when that worked.
        return stream.Rewind() ? PngLoadResult::NotPng : PngLoadResult::Failed;
    }
    PngReadState st;
    st.stream = &stream;
    bool ok = false;
    try {
        ok = ReadPngImage(st);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // Shown only now, when control has left libpng and its structures.
    if (st.message[0] != '\0') plat::MessageBox(0, st.message, PngErrorCaption(), plat::MB_OK);
    if (!ok) return PngLoadResult::Failed;

    const PngPixelFormat& f = st.format;
    const int w = static_cast<int>(st.width), h = static_cast<int>(st.height);
    const bool withAlpha = f.hasTrns || f.pixelBits == 16 || f.pixelBits == 32;
    if (!Create(w, h, withAlpha ? 32 : 24, 0)) return PngLoadResult::Failed;
    std::uint8_t* plane = withAlpha ? CreateAlphaPlane() : nullptr;
    const int step = f.pixelBits / 8;
    for (int y = 0; y < h; ++y) {
        // raw has the top row first, and y counts the same way for GetRow.
        const std::uint8_t* src = st.raw.data() + st.rowBytes * static_cast<std::size_t>(y);
        std::uint8_t* dst = GetRow(y);
        // The alpha plane is filled from its last row upwards: with h 4, picture row 0 goes to
        // plane row 3.
        std::uint8_t* alphaRow =
            plane ? plane + static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) : nullptr;
        for (int x = 0; x < w; ++x, src += step) {
            const PngBgra px = ConvertPngPixel(f, src);
            if (withAlpha) {
                dst[0] = px.blue;
                dst[1] = px.green;
                dst[2] = px.red;
                dst[3] = px.alpha;
                dst += 4;
                // The plane holds half the alpha, so 255 becomes 127 and 1 becomes 0.
                alphaRow[x] = static_cast<std::uint8_t>(px.alpha >> 1);
            } else {
                dst[0] = px.blue;
                dst[1] = px.green;
                dst[2] = px.red;
                dst += 3;
            }
        }
    }
    return PngLoadResult::Made;
}
