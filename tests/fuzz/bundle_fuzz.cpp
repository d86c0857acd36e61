// The input is a bundle index "data.idx" over a fixed data file. Every name the index holds, and
// a few it may not, must open and read within the entry, or fail cleanly.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "media/PackFile.h"
#include "media/PackFileFormat.h"
#include "tests/fuzz/FuzzInstall.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return 0;
    static const std::vector<std::uint8_t> bnd = [] {
        std::vector<std::uint8_t> b(3000);
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7 + (i >> 5));
        fuzzinstall::Put("data.bnd", b.data(), b.size());
        return b;
    }();
    fuzzinstall::Put("data.idx", data, size);

    std::vector<std::string> names = {"data\\a.txt", "data\\B.SLD", "data\\x.pck"};
    for (std::size_t r = 0; r + packfmt::kBundleRecordSize <= size && names.size() < 40;
         r += packfmt::kBundleRecordSize) {
        const char* field = reinterpret_cast<const char*>(data + r);
        names.push_back("data\\" + std::string(field, ::strnlen(field, packfmt::kBundleNameSize)));
    }
    for (const auto& name : names) {
        CPackFile f;
        if (!f.Open(name)) continue;
        const unsigned length = f.GetLength();
        std::uint8_t buf[512];
        std::size_t total = 0;
        for (;;) {
            const unsigned n = f.Read(buf, sizeof(buf));
            if (n > sizeof(buf)) std::abort();
            if (n == 0) break;
            total += n;
            if (total > length) std::abort();
        }
        f.Seek(0, CPackFile::begin);
        f.Seek(-5, CPackFile::end);
        if (f.GetPosition() > bnd.size()) std::abort();
    }
    return 0;
}
