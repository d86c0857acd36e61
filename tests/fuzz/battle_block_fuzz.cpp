// The input is the battle block of a save (the bytes after the save image). For every map size
// tried, a block is either refused or accepted whole, and an accepted block encodes back to the
// very bytes it came from.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "battle/rules/BattleBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    static const int sizes[][2] = {{50, 50}, {30, 20}, {1, 1}, {51, 49}, {0, 5}};
    for (const auto& s : sizes) {
        BattleBlock block;
        const BattleBlock before = block;
        if (ParseBattleBlock(bytes, s[0], s[1], block) != BattleBlockFault::none) {
            if (!(block == before)) std::abort();
            continue;
        }
        for (const BattleBlockObstacle& o : block.obstacles) {
            if (o.column >= s[0] || o.row >= s[1]) std::abort();
        }
        for (std::size_t i = 0; i < battleblock::kCells; ++i) {
            if (block.UnitAt(i) > battleblock::kMaxUnitNumber) std::abort();
        }
        const std::vector<std::uint8_t> again = EncodeBattleBlock(block);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    }
    return 0;
}
