// Seeds of pack_fuzz: plain and compressed packs, small entries and an empty table.
#include "tools/FileRegistry.h"
#include "tools/PackWriter.h"

static tools::RegisterSeeds reg("pack", [](const std::filesystem::path& root) {
    const auto dir = root / "pack_fuzz";
    // The length stops before the terminating zero, so an entry holds just its characters.
    const auto bytes = [](const char* s) { return tools::Bytes(s, s + std::char_traits<char>::length(s)); };
    // Entry sizes are 10, 15, 200, 1 and 0 bytes; both packs below share them, so they differ just
    // in compression.
    const std::vector<tools::Bytes> entries = {
        bytes("0123456789"), bytes("fifteen bytes!!"), tools::Bytes(200, 7), bytes("x"), {}};
    tools::WriteFileBytes(dir / "plain", tools::BuildPack(entries, false));
    tools::WriteFileBytes(dir / "compressed", tools::BuildPack(entries, true));
    tools::WriteFileBytes(dir / "empty", tools::BuildPack({}, false));
});
