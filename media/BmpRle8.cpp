#include "media/BmpRle8.h"

#include <algorithm>
#include <cstring>

std::size_t DecodeRle8(const std::uint8_t* rle, std::size_t rleSize, std::uint8_t* pixels, std::size_t rowBytes,
                       std::size_t rows) {
    const std::size_t total = rowBytes * rows;
    std::size_t in = 0;   // next RLE byte
    std::size_t out = 0;  // next pixel byte, in storage order
    std::size_t x = 0;    // column in the current row
    auto put = [&](const std::uint8_t* src, std::uint8_t fill, std::size_t n) {
        const std::size_t k = std::min(n, total - out);
        if (src)
            std::memcpy(pixels + out, src, k);
        else
            std::memset(pixels + out, fill, k);
        out += k;
        x += n;
    };
    while (out < total && in < rleSize) {
        const std::uint8_t n = rle[in++];
        if (n > 0) {  // encoded run: n copies of the next byte
            if (in >= rleSize) break;
            put(nullptr, rle[in++], n);
            continue;
        }
        if (in >= rleSize) break;
        const std::uint8_t e = rle[in++];
        if (e == 0) {  // end of line: the rest of the row stays 0
            if (x < rowBytes) out += std::min(rowBytes - x, total - out);
            x = 0;
        } else if (e == 1) {  // end of bitmap
            break;
        } else if (e == 2) {  // delta: skip right and up; skipped pixels stay 0
            if (rleSize - in < 2) break;
            const std::size_t dx = rle[in], dy = rle[in + 1];
            in += 2;
            const std::size_t skip = dx + dy * rowBytes;
            out += std::min(skip, total - out);
            x += dx;
        } else {  // absolute run of e bytes, padded to an even count
            const std::size_t avail = std::min<std::size_t>(e, rleSize - in);
            put(rle + in, 0, avail);
            in += avail;
            if (avail < e) break;
            if ((e & 1) && in < rleSize) ++in;
        }
    }
    return in;
}
