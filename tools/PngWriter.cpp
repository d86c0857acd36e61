/*
 * Encodes a PngImage in memory through libpng. WritePng checks the sizes, prepares row pointers
 * and palette, and lets RunWrite make the libpng calls that produce the file, while OnWrite
 * collects the output in a WriteState. An error inside RunWrite passes through OnError, which
 * keeps the message and jumps back, and WritePng turns it into an exception after freeing libpng's
 * structures.
 */
#include "tools/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <stdexcept>
#include <string>

namespace tools {
namespace {

// Samples per pixel; 0 marks a colour type that WritePng rejects.
int Channels(int colorType) {
    switch (colorType) {
        case kPngGray:
        case kPngPalette: return 1;
        case kPngGrayAlpha: return 2;
        case kPngRgb: return 3;
        case kPngRgba: return 4;
        default: return 0;
    }
}

// State outside the setjmp frame: libpng leaves by longjmp on error.
struct WriteState {
    Bytes out;
    char message[256] = {};
};

[[noreturn]] void OnError(png_structp png, png_const_charp msg) {
    auto* st = static_cast<WriteState*>(png_get_error_ptr(png));
    // Copies at most 255 characters into the zeroed buffer, so the text stays terminated even when
    // cut.
    std::strncpy(st->message, msg ? msg : "error", sizeof st->message - 1);
    // libpng does not allow an error handler to return; this lands at the setjmp in RunWrite.
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, png_size_t n) {
    auto* st = static_cast<WriteState*>(png_get_io_ptr(png));
    st->out.insert(st->out.end(), data, data + n);
}
void OnFlush(png_structp) {}

// Rows and palette belong to the caller, so a longjmp out of libpng skips no destructor in this
// frame.
bool RunWrite(png_structp png, png_infop info, const PngImage& im, std::vector<png_bytep>& rows,
              std::vector<png_color>& pal) {
    // Returns zero on the first pass and non-zero when OnError jumps here.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(im.width), static_cast<png_uint_32>(im.height), im.bitDepth,
                 im.colorType, im.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!pal.empty()) png_set_PLTE(png, info, pal.data(), static_cast<int>(pal.size()));
    if (!im.paletteAlpha.empty() || im.transparentColor) {
        png_color_16 color{};
        if (im.transparentColor) {
            color.red = (*im.transparentColor)[0];
            color.green = (*im.transparentColor)[1];
            color.blue = (*im.transparentColor)[2];
            // Grey shares slot 0 with red; libpng uses the fields that fit the colour type.
            color.gray = (*im.transparentColor)[0];
        }
        png_set_tRNS(png, info, im.paletteAlpha.empty() ? nullptr : const_cast<png_bytep>(im.paletteAlpha.data()),
                     static_cast<int>(im.paletteAlpha.size()), im.transparentColor ? &color : nullptr);
    }
    if (im.allowIndexPastPalette) png_set_check_for_invalid_index(png, 0);
    png_write_info(png, info);
    // Takes all rows at once, since an interlaced image is written in several passes over them.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::size_t PngRowBytes(const PngImage& im) {
    // Rounds up to whole bytes: 10 palette pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
    return (static_cast<std::size_t>(im.width) * Channels(im.colorType) * im.bitDepth + 7) / 8;
}

Bytes WritePng(const PngImage& im) {
    if (im.width <= 0 || im.height <= 0 || Channels(im.colorType) == 0 ||
        im.pixels.size() != PngRowBytes(im) * static_cast<std::size_t>(im.height)) {
        throw std::runtime_error("PngImage: size or colour type does not match its pixels");
    }
    WriteState st;
    std::vector<png_bytep> rows(static_cast<std::size_t>(im.height));
    for (int y = 0; y < im.height; ++y) {
        // libpng's row type is not const, hence the cast.
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(im.pixels.data()) + PngRowBytes(im) * y;
    }
    std::vector<png_color> pal(im.palette.size());
    for (std::size_t i = 0; i < pal.size(); ++i) pal[i] = {im.palette[i][0], im.palette[i][1], im.palette[i][2]};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &st, OnError, OnWarning);
    if (!png) throw std::runtime_error("png_create_write_struct failed");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("png_create_info_struct failed");
    }
    png_set_write_fn(png, &st, OnWrite, OnFlush);
    const bool ok = RunWrite(png, info, im, rows, pal);
    // Runs on success and failure alike, so it must stay ahead of the throw.
    png_destroy_write_struct(&png, &info);
    if (!ok) throw std::runtime_error(std::string("libpng: ") + st.message);
    return std::move(st.out);
}

}  // namespace tools
