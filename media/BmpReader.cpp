// The BMP path of CDib: "BM" file header, 40-byte info header, colour table or masks, then the
// pixels right after them (the file header's pixel offset is not used).
#include <cstring>
#include <vector>

#include "media/BmpRle8.h"
#include "media/Dib.h"
#include "media/DibStream.h"
#include "platform/LittleEndian.h"

namespace {

constexpr std::size_t kFileHeaderRest = 12;  // file size, two reserved words, pixel offset

// The masks a 16-bit file without bitfields implies: 5-5-5.
constexpr std::array<std::uint32_t, 3> kMasks555 = {0x7C00, 0x03E0, 0x001F};

// Checks the header against what this reader supports: positive sizes (top-down files are not
// read) within the limits, and a compression the depth allows.
bool HeaderSupported(const DibInfoHeader& info) {
    if (!DibSizeAllowed(info.width, info.height, info.bitCount)) return false;
    switch (info.bitCount) {
        case 8: return (info.compression == kBiRgb || info.compression == kBiRle8) && info.clrUsed <= 256;
        case 16: return info.compression == kBiRgb || info.compression == kBiBitfields;
        case 24:
        case 32: return info.compression == kBiRgb;
        default: return false;
    }
}

}  // namespace

int CDib::LoadBmp(DibStream& stream) {
    if (header) FreeBits();
    std::uint8_t fileHeader[2 + kFileHeaderRest];
    if (!stream.ReadExact(fileHeader, sizeof fileHeader)) return 0;
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M') return 0;

    std::uint8_t infoBytes[DibInfoHeader::kSize];
    if (!stream.ReadExact(infoBytes, sizeof infoBytes)) return 0;
    auto hdr = std::make_unique<DibHeader>();
    hdr->info = DibInfoHeader::Parse(infoBytes);
    DibInfoHeader& info = hdr->info;
    info.xPelsPerMeter = info.yPelsPerMeter = 0;
    if (!HeaderSupported(info)) return 0;

    if (info.bitCount == 8) {
        const std::size_t n = info.clrUsed == 0 ? 256 : info.clrUsed;
        if (!stream.ReadExact(hdr->colors.data(), n * 4)) return 0;
        info.clrUsed = 256;  // the entries not in the file stay black
    } else if (info.bitCount == 16) {
        if (info.compression == kBiBitfields) {
            std::uint8_t m[12];
            if (!stream.ReadExact(m, sizeof m)) return 0;
            hdr->masks = {le::Get32(m), le::Get32(m + 4), le::Get32(m + 8)};
        } else {
            // No masks in the file: its pixels are 5-5-5 and follow the info header directly.
            hdr->masks = kMasks555;
            info.compression = kBiBitfields;
        }
    }

    const std::size_t rowBytes = DibRowBytes(info.width, info.bitCount);
    const std::size_t imageBytes = rowBytes * static_cast<std::size_t>(info.height);
    const bool rle = info.bitCount == 8 && info.compression == kBiRle8;
    // Refuse before allocating when the file cannot hold the data it announces.
    const std::uint64_t needed = rle ? info.sizeImage : imageBytes;
    if (stream.Remaining() < needed) return 0;

    if (!AllocateBits(info.width, info.height, info.bitCount)) {
        FreeBits();
        return 0;
    }
    if (rle) {
        info.compression = kBiRgb;
        std::vector<std::uint8_t> data(info.sizeImage);
        if (!stream.ReadExact(data.data(), data.size())) {
            FreeBits();
            return 0;
        }
        DecodeRle8(data.data(), data.size(), bits, rowBytes, static_cast<std::size_t>(height));
    } else if (!stream.ReadExact(bits, imageBytes)) {
        FreeBits();
        return 0;
    }
    header = std::move(hdr);
    if (bitCount == 8) palette = CreatePalette(*header);
    if (bitCount == 32) {
        std::uint8_t* p = bits;
        for (std::size_t i = 0, n = imageBytes / 4; i < n; ++i, p += 4) p[3] = 0xFF;
    }
    return 1;
}
