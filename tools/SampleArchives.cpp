/*
 * Supplies fixed sample contents and writes them as a bundle and a compressed pack.
 * SampleBundleFiles and SamplePackEntries return unpacked bytes, and compression happens only in
 * WriteSampleArchives, so a reader's result can be compared with them directly.
 */
#include "tools/SampleArchives.h"

#include <string_view>

#include "platform/Encoding.h"
#include "tools/BundleWriter.h"
#include "tools/LzssEncoder.h"
#include "tools/PackWriter.h"

namespace tools {
namespace {

Bytes Cp932Bytes(std::string_view utf8) {
    const std::string s = plat::Utf8ToCp932(utf8);
    return Bytes(s.begin(), s.end());
}

// A picture-like block: rows of runs and gradients, as the game's bitmaps compress.
Bytes PatternBytes() {
    Bytes b;
    // Makes 4096 bytes: the left half of a row repeats its number, the right half climbs by it
    // modulo 256, so row 10 holds 144 at x = 40.
    for (int row = 0; row < 64; ++row)
        for (int x = 0; x < 64; ++x) b.push_back(static_cast<std::uint8_t>(x < 32 ? row : (x * row) & 0xFF));
    return b;
}

}  // namespace

std::vector<SampleArchiveFile> SampleBundleFiles() {
    return {
        {"data\\archive\\readme.txt", Cp932Bytes("見本の束ファイルです。\r\n二行目。\r\n")},
        {"data\\archive\\lines.sld", Cp932Bytes("圧縮された行の一行目\n二行目\n二行目\n二行目\n最後の行")},
        {"data\\archive\\pattern.bin", PatternBytes()},
    };
}

std::vector<Bytes> SamplePackEntries() {
    return {
        Cp932Bytes("パックの項目0"),
        PatternBytes(),
        Cp932Bytes("パックの項目2：同じ言葉、同じ言葉、同じ言葉。"),
    };
}

void WriteSampleArchives(const std::filesystem::path& root) {
    std::vector<BundleEntry> entries;
    for (const auto& f : SampleBundleFiles()) {
        // The bundle gets the bare file name, without the folder.
        const std::string name = f.gameName.substr(f.gameName.rfind('\\') + 1);
        // Only ".sld" entries are packed; the others are stored as they are.
        const bool lzss = name.ends_with(".sld");
        entries.push_back({name, lzss ? LzssEncodeFile(f.content) : f.content});
    }
    WriteBundle(root, "data\\archive", entries);
    WriteFileBytes(root / "data" / "archive.pck", BuildPack(SamplePackEntries(), true));
}

}  // namespace tools
