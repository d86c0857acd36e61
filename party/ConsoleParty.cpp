/*
 * Changes the party's data for the developer console by writing straight into the global tables.
 * Stock can be raised by one or filled for a whole kind, and knights are read and set through a
 * number that KnightRow turns into a character row. One copy of the first character rows can be
 * kept and put back later, which also undoes knight changes made in those rows since.
 */
#include "party/ConsoleParty.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "party/tables/CharacterTable.h"
#include "party/tables/CombatOptionTable.h"
#include "party/tables/GrowthItemTable.h"
#include "party/tables/MachineTable.h"
#include "party/tables/NameTables.h"
#include "party/tables/StockTable.h"
#include "party/tables/WeaponTable.h"

namespace devconsole {
namespace {

constexpr int kTopLevel = 20;
constexpr int kTopAffinity = 7;
constexpr std::uint8_t kFullStock = 16;
// FillStock leaves out weapons of this weight or more.
constexpr std::uint8_t kHeavy = 99;

using KeptRows = std::array<CharacterRecord, kKeptCharacterRows>;
// Null while nothing is kept. There is a single set, not a stack.
std::unique_ptr<KeptRows> g_kept;

// Knights 0-6 are rows 1-7, knights 7-12 rows 17-22.
constexpr int kKnightRows[kConsoleKnights] = {1, 2, 3, 4, 5, 6, 7, 17, 18, 19, 20, 21, 22};

// The highest id of the kind. Ids start at 1, so the 0 for an unknown kind makes AddStock refuse
// and FillStock do nothing.
int LastId(ConsoleStock kind) {
    switch (kind) {
        case ConsoleStock::Machine:
        case ConsoleStock::Weapon: return 127;
        case ConsoleStock::CombatOption: return 31;
        case ConsoleStock::GrowthItem: return 63;
    }
    return 0;
}

// Returns the table's own counter, so callers change the stock through it. The id is not checked
// here; AddStock does that first.
std::uint8_t& OwnedCount(ConsoleStock kind, std::size_t id) {
    switch (kind) {
        case ConsoleStock::Machine: return StockTable.machines[id];
        case ConsoleStock::Weapon: return StockTable.weapons[id];
        case ConsoleStock::CombatOption: return StockTable.options[id];
        case ConsoleStock::GrowthItem: break;
    }
    return StockTable.growthItems[id];
}

}  // namespace

bool AddStock(ConsoleStock kind, int id) {
    if (id < 1 || id > LastId(kind)) return false;
    std::uint8_t& count = OwnedCount(kind, static_cast<std::size_t>(id));
    // A byte at 255 would wrap to 0, so it stays there and the call still succeeds.
    if (count < 255) ++count;
    return true;
}

// Sets counts rather than adding: a weapon count of 200 becomes 16. Unlike AddStock it also writes
// the grant flag and the cap.
void FillStock(ConsoleStock kind) {
    for (int id = 1; id <= LastId(kind); ++id) {
        const auto i = static_cast<std::size_t>(id);
        switch (kind) {
            case ConsoleStock::Machine: {
                MachineRecord& m = MachineTable[i];
                // The continue belongs to the for loop, so a skipped record keeps its flag, cap
                // and count.
                if (m.side != 0 || m.picture == 0) continue;
                m.grantFlag = 1;
                m.stockCap = 1;
                StockTable.machines[i] = 1;
                break;
            }
            case ConsoleStock::Weapon: {
                WeaponRecord& w = WeaponTable[i];
                // Names of two bytes or fewer are passed over.
                if (std::strlen(WeaponName(i)) <= 2 || w.weight >= kHeavy) continue;
                w.grantFlag = 1;
                w.stockCap = kFullStock;
                StockTable.weapons[i] = kFullStock;
                break;
            }
            case ConsoleStock::CombatOption: {
                CombatOptionRecord& o = CombatOptionTable[i];
                if (o.id == 0) continue;
                o.grantFlag = 1;
                o.stockCap = kFullStock;
                StockTable.options[i] = kFullStock;
                break;
            }
            case ConsoleStock::GrowthItem: {
                // No record is tested here, so ids 1 to 63 are all filled.
                GrowthItemRecord& g = GrowthItemTable[i];
                g.grantFlag = 1;
                g.stockCap = kFullStock;
                StockTable.growthItems[i] = kFullStock;
                break;
            }
        }
    }
}

void PushCharacters() {
    auto kept = std::make_unique<KeptRows>();
    std::copy_n(CharacterTable.begin(), kKeptCharacterRows, kept->begin());
    // The old set is replaced only once the new copy is complete; a second push overwrites the
    // first.
    g_kept = std::move(kept);
}

bool PopCharacters() {
    if (!g_kept) return false;
    std::copy(g_kept->begin(), g_kept->end(), CharacterTable.begin());
    // The set is used up, so a second call returns false until the next push.
    g_kept.reset();
    return true;
}

void DropKeptCharacters() { g_kept.reset(); }

// Knight 7 gives row 17. Row 0 belongs to no knight and so can stand for a bad number.
int KnightRow(int knight) { return knight >= 0 && knight < kConsoleKnights ? kKnightRows[knight] : 0; }

bool GetKnight(int knight, ConsoleKnight& out) {
    const int row = KnightRow(knight);
    // On failure out is left as it was.
    if (row == 0) return false;
    const CharacterRecord& c = CharacterTable[static_cast<std::size_t>(row)];
    for (std::size_t a = 0; a < out.levels.size(); ++a) {
        out.levels[a] = c.levels[a];
        out.experience[a] = c.experience[a];
    }
    out.affinity = c.affinity;
    out.name = CharacterName(c.name);
    return true;
}

// The level is checked against 0 to 20 for every change, affinity included; attribute matters only
// for a single attribute. Nothing is written when the result is false.
bool SetKnight(int knight, ConsoleKnightChange change, int attribute, int level) {
    const int row = KnightRow(knight);
    if (row == 0 || level < 0 || level > kTopLevel) return false;
    CharacterRecord& c = CharacterTable[static_cast<std::size_t>(row)];
    const auto setLevel = [&](std::size_t a) {
        c.levels[a] = static_cast<std::uint8_t>(level);
        // Experience follows the level as three times its cube: level 20 gives 24000. Level 28
        // would give 65856, too much for 16 bits, so mind this when raising kTopLevel.
        c.experience[a] = static_cast<std::uint16_t>(3 * level * level * level);
    };
    switch (change) {
        case ConsoleKnightChange::Affinity:
            // Levels 8 to 20 are accepted here but stored as 7.
            c.affinity = static_cast<std::uint8_t>(std::min(level, kTopAffinity));
            break;
        case ConsoleKnightChange::Attribute:
            if (attribute < 0 || attribute >= kAttributeCount) return false;
            setLevel(static_cast<std::size_t>(attribute));
            break;
        case ConsoleKnightChange::Levels:
            for (std::size_t a = 0; a < static_cast<std::size_t>(kAttributeCount); ++a) setLevel(a);
            break;
    }
    return true;
}

}  // namespace devconsole
