// _JpegLoadFromStream and _JpegLoad: libjpeg decoding from memory into a packed 24-bit bitmap.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "jpegio/JpegDib.h"
#include "jpegio/JpegIoExports.h"
#include "jpegio/JpegLimits.h"

namespace {

// One decode. libjpeg leaves its calls through error_exit by longjmp to RunDecode, so the
// state lives here and the frames in between hold nothing with a destructor.
struct DecodeState {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    std::jmp_buf jump{};
    jpeg_source_mgr src{};
    jpeg_progress_mgr progress{};
    int warnings = 0;
    unsigned char* out = nullptr;
    std::size_t outSize = 0;
};

DecodeState* StateOf(j_common_ptr c) { return static_cast<DecodeState*>(c->client_data); }

[[noreturn]] void OnError(j_common_ptr c) { std::longjmp(StateOf(c)->jump, 1); }

// Level -1 is a warning about damaged data; such a picture is refused at the end.
void OnMessage(j_common_ptr c, int level) {
    if (level < 0) ++StateOf(c)->warnings;
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// All data is in the buffer from the start: running out means the file was cut short.
boolean FillInput(j_decompress_ptr c) {
    ERREXIT(c, JERR_INPUT_EOF);
    return FALSE;
}

void SkipInput(j_decompress_ptr c, long count) {
    if (count <= 0) return;
    if (static_cast<unsigned long>(count) > c->src->bytes_in_buffer) ERREXIT(c, JERR_INPUT_EOF);
    c->src->next_input_byte += count;
    c->src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

// Progressive files can repeat scans without end; a real picture needs a handful.
void OnProgress(j_common_ptr c) {
    if (c->is_decompressor && reinterpret_cast<j_decompress_ptr>(c)->input_scan_number > kJpegMaxScans) {
        ERREXIT(c, JERR_NOT_COMPILED);
    }
}

bool RunDecode(DecodeState& s, const unsigned char* data, std::size_t size) {
    jpeg_decompress_struct& ci = s.cinfo;
    if (setjmp(s.jump)) return false;
    jpeg_create_decompress(&ci);
    ci.client_data = &s;
    ci.mem->max_memory_to_use = kJpegMaxDecoderMemory;
    s.src.next_input_byte = data;
    s.src.bytes_in_buffer = size;
    s.src.init_source = InitSource;
    s.src.fill_input_buffer = FillInput;
    s.src.skip_input_data = SkipInput;
    s.src.resync_to_restart = jpeg_resync_to_restart;
    s.src.term_source = TermSource;
    ci.src = &s.src;
    s.progress.progress_monitor = OnProgress;
    ci.progress = &s.progress;

    if (jpeg_read_header(&ci, TRUE) != JPEG_HEADER_OK) return false;
    if (ci.image_width == 0 || ci.image_height == 0 || ci.image_width > kJpegMaxSide ||
        ci.image_height > kJpegMaxSide || JpegRowBytes(ci.image_width) * ci.image_height > kJpegMaxPixelBytes) {
        return false;
    }
    ci.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&ci);
    if (ci.output_components != 3 || ci.output_width != ci.image_width || ci.output_height != ci.image_height) {
        return false;
    }
    const std::size_t rowBytes = JpegRowBytes(ci.output_width);
    s.outSize = kJpegDibHeaderSize + rowBytes * ci.output_height;
    s.out = static_cast<unsigned char*>(std::calloc(1, s.outSize));
    if (!s.out) return false;
    StoreJpegDibHeader(s.out, ci.output_width, ci.output_height);
    while (ci.output_scanline < ci.output_height) {
        // Bottom-up: scanline 0 is the last stored row.
        JSAMPROW row = s.out + kJpegDibHeaderSize + rowBytes * (ci.output_height - 1 - ci.output_scanline);
        if (jpeg_read_scanlines(&ci, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(&ci);
    return s.warnings == 0;
}

}  // namespace

unsigned char JpegIoLoadFromStream(const unsigned char* data, size_t size, JpegIoBlock* out) {
    if (!out) return 0;
    out->data = nullptr;
    out->size = 0;
    if (!data || size == 0) return 0;
    auto s = std::make_unique<DecodeState>();
    s->cinfo.err = jpeg_std_error(&s->err);
    s->err.error_exit = OnError;
    s->err.emit_message = OnMessage;
    s->cinfo.client_data = s.get();
    const bool ok = RunDecode(*s, data, size);
    jpeg_destroy_decompress(&s->cinfo);  // safe on a struct that was never created
    if (!ok) {
        std::free(s->out);
        return 0;
    }
    out->data = s->out;
    out->size = s->outSize;
    return 1;
}

unsigned char JpegIoLoad(const char* path, JpegIoBlock* out) {
    if (!out) return 0;
    out->data = nullptr;
    out->size = 0;
    if (!path) return 0;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    std::size_t n = 0;
    bool tooBig = false;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        if (bytes.size() + n > kJpegMaxFileBytes) {
            tooBig = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    const bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (tooBig || readError) return 0;
    return JpegIoLoadFromStream(bytes.data(), bytes.size(), out);
}
