// Seeds of map_files_fuzz: u16 length of the attribute file, the attribute file, the map-bottom
// file. The small sample map, a full one, a map without obstacles and a few cut ones.
#include "tools/FileRegistry.h"
#include "tools/MapFileWriter.h"
#include "tools/SampleMaps.h"

namespace {

tools::Bytes Pair(const tools::Bytes& atr, const tools::Bytes& btm) {
    tools::Bytes out = {static_cast<std::uint8_t>(atr.size() & 0xFF), static_cast<std::uint8_t>(atr.size() >> 8)};
    out.insert(out.end(), atr.begin(), atr.end());
    out.insert(out.end(), btm.begin(), btm.end());
    return out;
}

tools::Bytes Cut(tools::Bytes b, std::size_t n) {
    if (b.size() > n) b.resize(n);
    return b;
}

}  // namespace

static tools::RegisterSeeds reg("map_files", [](const std::filesystem::path& root) {
    const auto dir = root / "map_files_fuzz";
    const tools::MapImage small = tools::SampleTacticalMap(90);
    const tools::Bytes atr = tools::BuildAttributeFile(small);
    const tools::Bytes btm = tools::BuildBottomFile(small.obstacles);
    tools::WriteFileBytes(dir / "small", Pair(atr, btm));
    const tools::MapImage full = tools::SampleTacticalMap(4);
    tools::WriteFileBytes(dir / "full", Pair(tools::BuildAttributeFile(full), tools::BuildBottomFile(full.obstacles)));
    tools::WriteFileBytes(dir / "no_obstacles", Pair(atr, tools::BuildBottomFile({})));
    tools::WriteFileBytes(dir / "cut_kinds", Pair(Cut(atr, atr.size() - 3), btm));
    tools::WriteFileBytes(dir / "cut_record", Pair(atr, Cut(btm, btm.size() - 2)));
});
