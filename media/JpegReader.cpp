// The JPEG path of CDib: the whole file goes to the JPEG library, which answers with a packed
// 24-bit bitmap (40-byte info header, then the rows bottom-up).
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "media/Dib.h"
#include "media/DibStream.h"
#include "media/JpegLibrary.h"

namespace {

// The library's block, released with free() in every case.
struct BlockOwner {
    JpegIoBlock block{nullptr, 0};
    ~BlockOwner() { std::free(block.data); }
};

}  // namespace

int CDib::LoadJpeg(DibStream& stream) {
    if (header) FreeBits();
    const JpegLibraryEntries* lib = AcquireJpegLibrary();
    if (!lib) return 0;
    const std::uint64_t length = stream.Remaining();
    if (length == 0 || length > kMaxPictureBytes) return 0;
    std::vector<std::uint8_t> file;
    try {
        file.resize(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (!stream.ReadExact(file.data(), file.size())) return 0;

    BlockOwner out;
    if (lib->loadFromStream(file.data(), file.size(), &out.block) != 1 || !out.block.data) return 0;
    file.clear();
    // Our own library, but its answer is checked like a file: header, depth and size.
    if (out.block.size < DibInfoHeader::kSize) return 0;
    auto hdr = std::make_unique<DibHeader>();
    hdr->info = DibInfoHeader::Parse(out.block.data);
    const DibInfoHeader& info = hdr->info;
    if (info.bitCount != 24 || info.compression != kBiRgb || !DibSizeAllowed(info.width, info.height, 24)) return 0;
    const std::size_t imageBytes = DibRowBytes(info.width, 24) * static_cast<std::size_t>(info.height);
    if (out.block.size - DibInfoHeader::kSize < imageBytes) return 0;
    if (!AllocateBits(info.width, info.height, 24)) {
        FreeBits();
        return 0;
    }
    std::memcpy(bits, out.block.data + DibInfoHeader::kSize, imageBytes);
    header = std::move(hdr);
    return 1;
}
