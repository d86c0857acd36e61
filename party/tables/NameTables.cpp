/*
 * Keeps the display names in constant arrays and hands out pointers into them, which callers must
 * not free. An index past the end gives entry 0, so a lookup does not fail. Machine names can also
 * be found by machine id, which goes through the machine table first.
 */
#include "party/tables/NameTables.h"

#include <array>

#include "party/tables/MachineTable.h"

namespace {

template <std::size_t N>
using Names = std::array<const char*, N>;

constexpr Names<kMachineNames> kMachine = {
#include "party/tables/MachineNames.inc"
};
constexpr Names<kWeaponNames> kWeapon = {
#include "party/tables/WeaponNames.inc"
};
constexpr Names<kItemNames> kItem = {
#include "party/tables/ItemNames.inc"
};
constexpr Names<kGrowthItemNames> kGrowthItem = {
#include "party/tables/GrowthItemNames.inc"
};
constexpr Names<kCombatOptionNames> kCombatOption = {
#include "party/tables/CombatOptionNames.inc"
};
constexpr Names<kCharacterNames> kCharacter = {
#include "party/tables/CharacterNames.inc"
};

// Both languages sit in one entry, so they cannot drift apart in index.
struct MagicNamePair {
    const char* japanese;
    const char* english;
};
constexpr std::array<MagicNamePair, kMagicNames> kMagic = {{
#include "party/tables/MagicNames.inc"
}};

// Every entry of every table is given: a missing line would leave a null name.
template <std::size_t N>
constexpr bool AllNamed(const Names<N>& names) {
    // Too few lines leave null pointers at the end of the array, wherever the gap was, since later
    // names move up.
    for (const char* n : names) {
        if (n == nullptr) {
            return false;
        }
    }
    return true;
}
static_assert(AllNamed(kMachine) && AllNamed(kWeapon) && AllNamed(kItem) && AllNamed(kGrowthItem) &&
              AllNamed(kCombatOption) && AllNamed(kCharacter));
// Checking the last pair is enough to catch a short list, because entries fill from the front.
static_assert(kMagic[kMagicNames - 1].japanese != nullptr && kMagic[kMagicNames - 1].english != nullptr);

// The index is unsigned, so a negative argument becomes a huge value and also gives entry 0.
template <std::size_t N>
const char* Lookup(const Names<N>& names, std::size_t index) {
    return index < N ? names[index] : names[0];
}

}  // namespace

const char* MachineName(std::size_t nameIndex) { return Lookup(kMachine, nameIndex); }

// Two steps, each with its own bound: the id picks a row, then that row's name index picks the
// name. It reads the table in use, so a changed name index shows at once.
const char* MachineNameOf(std::size_t machineId) { return MachineName(MachineRow(machineId).nameIndex); }

const char* WeaponName(std::size_t weaponId) { return Lookup(kWeapon, weaponId); }

const char* ItemName(std::size_t itemId) { return Lookup(kItem, itemId); }

const char* GrowthItemName(std::size_t growthItemId) { return Lookup(kGrowthItem, growthItemId); }

const char* CombatOptionName(std::size_t nameIndex) { return Lookup(kCombatOption, nameIndex); }

const char* CharacterName(std::size_t nameNumber) { return Lookup(kCharacter, nameNumber); }

// The pairs do not fit Lookup, so the same fallback to entry 0 is written out here.
const char* MagicName(std::size_t magicId) { return kMagic[magicId < kMagicNames ? magicId : 0].japanese; }

const char* MagicNameEnglish(std::size_t magicId) { return kMagic[magicId < kMagicNames ? magicId : 0].english; }
