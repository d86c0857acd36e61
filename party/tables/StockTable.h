// StockTable: the equipment the party owns and has not fitted, 2720 bytes in the save image:
// one count byte per id of each kind, then one 32-bit supply flag per id in the same order
// (nonzero once the id may be restocked by the world map).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/RecordCodec.h"

struct StockRecord {
    static constexpr std::size_t kWireSize = 2720;
    static constexpr std::size_t kWeaponIds = 128;
    static constexpr std::size_t kMachineIds = 128;
    static constexpr std::size_t kItemIds = 64;
    static constexpr std::size_t kOptionIds = 32;
    static constexpr std::size_t kMagicIds = 128;
    static constexpr std::size_t kGrowthItemIds = 64;

    // Counts (byte offsets 0-543).
    std::array<std::uint8_t, kWeaponIds> weapons = {};          // 0
    std::array<std::uint8_t, kMachineIds> machines = {};        // 128
    std::array<std::uint8_t, kItemIds> items = {};              // 256
    std::array<std::uint8_t, kOptionIds> options = {};          // 320
    std::array<std::uint8_t, kMagicIds> magic = {};             // 352
    std::array<std::uint8_t, kGrowthItemIds> growthItems = {};  // 480
    // Supply flags (byte offsets 544-2719).
    std::array<std::uint32_t, kWeaponIds> weaponSupply = {};          // 544
    std::array<std::uint32_t, kMachineIds> machineSupply = {};        // 1056
    std::array<std::uint32_t, kItemIds> itemSupply = {};              // 1568
    std::array<std::uint32_t, kOptionIds> optionSupply = {};          // 1824
    std::array<std::uint32_t, kMagicIds> magicSupply = {};            // 1952
    std::array<std::uint32_t, kGrowthItemIds> growthItemSupply = {};  // 2464

    bool operator==(const StockRecord&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.weapons);
        v(r.machines);
        v(r.items);
        v(r.options);
        v(r.magic);
        v(r.growthItems);
        v(r.weaponSupply);
        v(r.machineSupply);
        v(r.itemSupply);
        v(r.optionSupply);
        v(r.magicSupply);
        v(r.growthItemSupply);
    }
};
static_assert(rec::CountedSize<StockRecord>() == StockRecord::kWireSize);

// The party's stock. The equipment screens edit a copy of the same layout and commit it.
extern StockRecord StockTable;

// What a new game's party owns besides its set-ups (no supply flag is set).
StockRecord BuiltInStockTable();

// StockTable back to its state at program start.
void ResetStockTable();
