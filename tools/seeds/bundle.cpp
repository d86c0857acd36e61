// Seeds of bundle_fuzz: bundle indexes over its fixed 3000-byte data file.
#include "media/PackFileFormat.h"
#include "tools/FileRegistry.h"

namespace {

// The record is zeroed first, so a name shorter than 16 bytes is padded with zeros; the
// little-endian size follows at 16 and the offset at 20.
tools::Bytes Index(std::initializer_list<std::tuple<const char*, std::uint32_t, std::uint32_t>> records) {
    tools::Bytes out;
    for (const auto& [name, size, offset] : records) {
        std::uint8_t rec[packfmt::kBundleRecordSize] = {};
        for (int i = 0; name[i] && i < 16; ++i) rec[i] = static_cast<std::uint8_t>(name[i]);
        le::Put32(rec + 16, size);
        le::Put32(rec + 20, offset);
        out.insert(out.end(), rec, rec + sizeof(rec));
    }
    return out;
}

}  // namespace

static tools::RegisterSeeds reg("bundle", [](const std::filesystem::path& root) {
    const auto dir = root / "bundle_fuzz";
    tools::WriteFileBytes(dir / "plain", Index({{"a.txt", 100, 0}, {"A.TXT", 5, 200}, {"map01.atr", 50, 2900}}));
    tools::WriteFileBytes(dir / "sld", Index({{"b.sld", 300, 1000}, {"x.pck", 64, 10}}));
    // 2900 + 200 ends at 3100, past the 3000 data bytes. The 16-letter name fills its field and
    // leaves no terminator.
    tools::WriteFileBytes(dir / "past_end", Index({{"a.txt", 200, 2900}, {"ABCDEFGHIJKLMNOP", 1, 1}}));
    // The names differ in the second byte of a two-byte character, 0x41 against 0x61, which
    // bytewise case folding would merge.
    tools::WriteFileBytes(dir / "cp932", Index({{"\x83\x41.bmp", 10, 10}, {"\x83\x61.bmp", 20, 20}}));
});
