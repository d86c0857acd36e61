// _JpegSave: a packed 24-bit bitmap encoded as a baseline JPEG file.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

#include "jpegio/JpegDib.h"
#include "jpegio/JpegIoExports.h"
#include "jpegio/JpegLimits.h"

namespace {

// Kept outside RunEncode's frame, so what libjpeg changed after setjmp is still defined when an
// error jumps back and JpegIoSave has to clean up.
struct EncodeState {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    std::jmp_buf jump{};
    unsigned char* buffer = nullptr;  // allocated by libjpeg's memory destination
    unsigned long bufferSize = 0;
};

// libjpeg requires that error_exit does not return, so this jumps to the setjmp in RunEncode.
[[noreturn]] void OnError(j_common_ptr c) { std::longjmp(static_cast<EncodeState*>(c->client_data)->jump, 1); }
void OnMessage(j_common_ptr, int) {}

bool RunEncode(EncodeState& s, const unsigned char* dib, std::uint32_t width, std::uint32_t height, int quality) {
    jpeg_compress_struct& ci = s.cinfo;
    // Set before the first libjpeg call, so errors during creation land here too. Keep objects
    // with destructors out of this function: the jump would skip them.
    if (setjmp(s.jump)) return false;
    jpeg_create_compress(&ci);
    ci.client_data = &s;
    jpeg_mem_dest(&ci, &s.buffer, &s.bufferSize);
    ci.image_width = width;
    ci.image_height = height;
    ci.input_components = 3;
    // Matches the bitmap's byte order, so rows go in unconverted. jpeg_set_defaults reads this
    // field and must come after it.
    ci.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&ci);
    jpeg_set_quality(&ci, quality, TRUE);
    jpeg_start_compress(&ci, TRUE);
    const std::size_t rowBytes = JpegRowBytes(width);
    while (ci.next_scanline < ci.image_height) {
        // Rows are stored bottom-up; JPEG starts at the top.
        JSAMPROW row =
            const_cast<unsigned char*>(dib + kJpegDibHeaderSize + rowBytes * (height - 1 - ci.next_scanline));
        jpeg_write_scanlines(&ci, &row, 1);
    }
    jpeg_finish_compress(&ci);
    return true;
}

}  // namespace

unsigned char JpegIoSave(const char* path, const unsigned char* packedDib, size_t size, int quality) {
    std::uint32_t width = 0, height = 0;
    if (!path || !ParseJpegDib(packedDib, size, width, height)) return 0;
    auto s = std::make_unique<EncodeState>();
    s->cinfo.err = jpeg_std_error(&s->err);
    s->err.error_exit = OnError;
    s->err.emit_message = OnMessage;
    // Needed before RunEncode, because OnError reads it even if creation itself fails.
    s->cinfo.client_data = s.get();
    const bool ok = RunEncode(*s, packedDib, width, height, std::clamp(quality, 1, 100));
    // Runs after success and failure alike; the zeroed cinfo lets it cope with a creation that
    // failed early.
    jpeg_destroy_compress(&s->cinfo);
    bool written = false;
    if (ok && s->buffer) {
        if (std::FILE* f = std::fopen(path, "wb")) {
            written = std::fwrite(s->buffer, 1, s->bufferSize, f) == s->bufferSize;
            // fclose comes first in the condition so the file is closed even after a short write,
            // and a failed final flush counts as failure.
            written = (std::fclose(f) == 0) && written;
        }
    }
    std::free(s->buffer);
    return written ? 1 : 0;
}
