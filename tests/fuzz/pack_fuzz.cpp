// The input is a pack ".pck". Every entry, plain and compressed, in order and out of order, must
// read within the pack or fail and close the file.
#include <cstdint>
#include <cstdlib>

#include "media/PackFile.h"
#include "tests/fuzz/FuzzInstall.h"

namespace {

void ReadEntry(CPackFile& f, unsigned size, std::size_t packSize, bool compressed) {
    std::uint8_t buf[300];
    std::size_t total = 0;
    // Plain entries run on to the end of the pack; compressed ones stop at the unpacked size.
    const std::size_t limit = compressed ? size : packSize;
    while (total <= limit) {
        const unsigned n = f.Read(buf, sizeof(buf));
        if (n > sizeof(buf)) std::abort();
        if (n == 0) break;
        total += n;
    }
    if (total > limit) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 256 * 1024) return 0;
    fuzzinstall::Put("data/x.pck", data, size);
    for (int compressed = 0; compressed < 2; ++compressed) {
        CPackFile f;
        unsigned entrySize = 0;
        if (!f.OpenPackEntry("data\\x.pck", 0, compressed, &entrySize)) {
            if (f.IsOpen()) std::abort();
            continue;
        }
        ReadEntry(f, entrySize, size, compressed);
        for (int index : {1, 2, 3, -1, 5, 1, 40, 0}) {
            if (!f.SeekPackEntry(index, &entrySize)) {
                if (f.IsOpen()) std::abort();
                break;
            }
            if (!compressed && f.GetPosition() > size) std::abort();
            ReadEntry(f, entrySize, size, compressed);
        }
    }
    return 0;
}
