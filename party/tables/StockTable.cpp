/*
 * Expands a compact list of section, id and count into the full stock record, for start-up and for
 * every reset. Ids that are not listed keep a count of zero.
 */
#include "party/tables/StockTable.h"

#include <cstdint>

namespace {

enum Section { kWeapons, kMachines, kItems, kOptions, kMagic, kGrowthItems };

struct Owned {
    Section section;
    std::uint8_t id;
    std::uint8_t count;
};

constexpr Owned kStartingStock[] = {
#include "party/tables/StartingStock.inc"
};

// The remainder keeps an id inside its section's array: item id 70 would land on 70 % 64 = 6.
std::uint8_t& CountOf(StockRecord& stock, Section section, std::uint8_t id) {
    switch (section) {
        case kWeapons: return stock.weapons[id % StockRecord::kWeaponIds];
        case kMachines: return stock.machines[id % StockRecord::kMachineIds];
        case kItems: return stock.items[id % StockRecord::kItemIds];
        case kOptions: return stock.options[id % StockRecord::kOptionIds];
        case kMagic: return stock.magic[id % StockRecord::kMagicIds];
        case kGrowthItems: break;
    }
    return stock.growthItems[id % StockRecord::kGrowthItemIds];
}

}  // namespace

StockRecord BuiltInStockTable() {
    StockRecord stock;
    for (const Owned& o : kStartingStock) {
        // Assigns rather than adds, so of two entries for the same id the later one wins.
        CountOf(stock, o.section, o.id) = o.count;
    }
    return stock;
}

StockRecord StockTable = BuiltInStockTable();

void ResetStockTable() { StockTable = BuiltInStockTable(); }
