// Seeds of battle_block_fuzz: blocks of a full map with and without obstacles, and a cut one.
#include <array>
#include <vector>

#include "platform/LittleEndian.h"
#include "tools/FileRegistry.h"

namespace {

// 2,500 cell-index entries, 2,500 cell states, then the obstacle count and records.
tools::Bytes Block(const std::vector<std::array<std::uint8_t, 6>>& obstacles) {
    tools::Bytes b(100000, 0);
    le::Put16(&b[(10 * 50 + 12) * 4 + 2], 1);
    le::Put16(&b[(30 * 50 + 40) * 4 + 2], 80);
    for (std::size_t i = 10000; i < b.size(); i += 36) {
        b[i] = 1;                       // the player side sees the cell
        b[i + 20] = (i / 36) % 7 == 0;  // a cell effect now and then
    }
    le::Append16(b, static_cast<std::uint16_t>(obstacles.size()));
    for (const auto& o : obstacles) {
        b.insert(b.end(), o.begin(), o.end());
    }
    return b;
}

}  // namespace

static tools::RegisterSeeds reg("battle_block", [](const std::filesystem::path& root) {
    const auto dir = root / "battle_block_fuzz";
    tools::WriteFileBytes(dir / "empty_map", Block({}));
    const tools::Bytes full = Block({{6, 23, 4, 0, 255, 0}, {20, 24, 2, 6, 30, 1}, {49, 49, 0, 3, 10, 0}});
    tools::WriteFileBytes(dir / "obstacles", full);
    tools::WriteFileBytes(dir / "cut", tools::Bytes(full.begin(), full.end() - 3));
});
