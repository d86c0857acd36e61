/*
 * Encodes a picture in memory through libjpeg and turns the library's errors into C++ exceptions.
 * WriteJpeg checks the size, installs the handlers and does the cleanup; RunEncode makes the
 * encoding calls, and OnError jumps back into it. The shared EncodeState belongs to WriteJpeg, so
 * it outlasts the jump and can be released after either outcome.
 */
#include "tools/JpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace tools {
namespace {

struct EncodeState {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    std::jmp_buf jump{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

// libjpeg does not allow error_exit to return, and its default handler ends the process, hence the
// jump.
[[noreturn]] void OnError(j_common_ptr c) { std::longjmp(static_cast<EncodeState*>(c->client_data)->jump, 1); }
void OnMessage(j_common_ptr, int) {}

bool RunEncode(EncodeState& s, const JpegImage& im) {
    jpeg_compress_struct& ci = s.cinfo;
    // An error comes back here with a nonzero value. Keep locals with destructors out of this
    // function, as the jump would skip them.
    if (setjmp(s.jump)) return false;
    jpeg_create_compress(&ci);
    ci.client_data = &s;
    jpeg_mem_dest(&ci, &s.buffer, &s.size);
    ci.image_width = static_cast<JDIMENSION>(im.width);
    ci.image_height = static_cast<JDIMENSION>(im.height);
    ci.input_components = im.components;
    ci.in_color_space = im.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Needs the input colour space set above, and must precede the quality and progression calls,
    // which change the defaults it fills in.
    jpeg_set_defaults(&ci);
    jpeg_set_quality(&ci, im.quality, TRUE);
    if (im.progressive) jpeg_simple_progression(&ci);
    jpeg_start_compress(&ci, TRUE);
    const std::size_t rowBytes = static_cast<std::size_t>(im.width) * im.components;
    while (ci.next_scanline < ci.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(im.pixels.data()) + rowBytes * ci.next_scanline;
        jpeg_write_scanlines(&ci, &row, 1);
    }
    jpeg_finish_compress(&ci);
    return true;
}

}  // namespace

Bytes WriteJpeg(const JpegImage& im) {
    if (im.width <= 0 || im.height <= 0 || (im.components != 1 && im.components != 3) ||
        im.pixels.size() != static_cast<std::size_t>(im.width) * im.height * im.components) {
        throw std::runtime_error("JpegImage: size does not match its pixels");
    }
    EncodeState s;
    s.cinfo.err = jpeg_std_error(&s.err);
    s.err.error_exit = OnError;
    s.err.emit_message = OnMessage;
    // Set before RunEncode because jpeg_create_compress can already raise an error, and OnError
    // finds the jump buffer through this pointer.
    s.cinfo.client_data = &s;
    const bool ok = RunEncode(s, im);
    // Releases libjpeg's own memory, also after a failure, but not the output buffer, which is
    // freed separately below.
    jpeg_destroy_compress(&s.cinfo);
    Bytes out;
    if (ok && s.buffer) out.assign(s.buffer, s.buffer + s.size);
    std::free(s.buffer);
    if (!ok) throw std::runtime_error("libjpeg could not encode the picture");
    return out;
}

}  // namespace tools
