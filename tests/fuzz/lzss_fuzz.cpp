// The input is an LZSS file (u32 unpacked size, stream). Decoding it in one call, in pieces, and
// through CPackFile must agree, and never read or write outside the buffers.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "media/LzssDecoder.h"
#include "media/PackFile.h"
#include "media/PackFileFormat.h"
#include "tests/fuzz/FuzzInstall.h"

namespace {

std::vector<std::uint8_t> DecodeInPieces(const std::uint8_t* in, const std::uint8_t* end, std::size_t limit,
                                         const std::size_t* pieces, std::size_t pieceCount) {
    CLzssDecoder d;
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> buf(4096);
    for (std::size_t i = 0; out.size() < limit; ++i) {
        const std::size_t want = std::min(pieces[i % pieceCount], limit - out.size());
        const std::size_t n = d.Decode(in, end, buf.data(), want);
        if (n > want || in > end) std::abort();
        if (n == 0) break;
        out.insert(out.end(), buf.begin(), buf.begin() + static_cast<long>(n));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20) return 0;
    const std::uint8_t* stream = size >= 4 ? data + 4 : data + size;
    const std::uint8_t* end = data + size;
    const std::size_t limit = (end - stream) * CLzssDecoder::kMaxExpansion + 64;

    static const std::size_t whole[] = {4096};
    static const std::size_t mixed[] = {1, 7, 18, 3, 4096, 2};
    const auto a = DecodeInPieces(stream, end, limit, whole, 1);
    const auto b = DecodeInPieces(stream, end, limit, mixed, 6);
    if (a != b) std::abort();

    // Through the file layer: at most the unpacked size, and the same bytes.
    fuzzinstall::Put("data/f.sld", data, size);
    CPackFile f;
    if (f.Open("data\\f.sld")) {
        if (size < 4) std::abort();
        const std::uint32_t unpacked = le::Get32(data);
        if (f.GetLength() != unpacked) std::abort();
        std::vector<std::uint8_t> got;
        std::uint8_t buf[777];
        for (unsigned piece = 1;; piece = piece * 3 % 700 + 1) {
            const unsigned n = f.Read(buf, piece);
            if (n > piece) std::abort();
            if (n == 0) break;
            got.insert(got.end(), buf, buf + n);
        }
        // Everything the stored bytes hold, up to the unpacked size, and nothing else.
        if (got.size() != std::min<std::size_t>(unpacked, a.size())) std::abort();
        if (!got.empty() && std::memcmp(got.data(), a.data(), got.size()) != 0) std::abort();
    }
    return 0;
}
