// MachineTable: every machine a unit can ride, 128 rows of 56 bytes by machine id, built into
// the program. Rows 8-11 are the player's machines, 40-86 the enemy's; rows 1-7 (the knights'
// personal machines) and every row that holds nothing carry only the attribute 4.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/RecordCodec.h"

inline constexpr std::size_t kMachineRows = 128;

// Machine attribute codes (MachineAttributeWords); kMachineAttributeNone is never opposed.
inline constexpr std::uint8_t kMachineAttributeNone = 4;

struct MachineRecord {
    static constexpr std::size_t kWireSize = 56;

    // The columns the game reads, in column order: the data file lists them in this order.
    std::uint8_t nameIndex = 0;          // 0 index into the machine names
    std::int32_t side = 0;               // 4 0 player machine, nonzero enemy machine
    std::uint8_t attribute = 0;          // 8 attribute code, also the favoured terrain category
    std::uint8_t machineClass = 0;       // 9 bit of a spell's immunity mask; 0-2 player, 8 undead, 9 demon
    std::uint8_t moveClass = 0;          // 10 movement class 0-10 (3, 4 fly); MachineClassWords 0-5
    std::uint8_t itemSlots = 0;          // 11
    std::uint8_t optionSlots = 0;        // 12
    std::uint8_t sorcerySlots = 0;       // 13 magic bytes of the first group
    std::uint8_t divineSlots = 0;        // 14 magic bytes of the second group
    std::uint8_t baseAp = 0;             // 15 "行動"
    std::uint8_t basePp = 0;             // 16 points for the opponent's phase
    std::uint8_t watch = 0;              // 17 share of the watch range
    std::uint8_t concealment = 0;        // 18 added to a concealed unit's cover; detection
    std::uint8_t sorcery = 0;            // 19 "魔術"
    std::uint8_t divine = 0;             // 20 "法術"
    std::uint8_t repair = 0;             // 21 repair command
    std::uint8_t hitPoints = 0;          // 22 share of the maximum hit points
    std::uint8_t meleeHit = 0;           // 23 "近命"
    std::uint8_t meleeDice = 0;          // 24 close-combat damage die
    std::uint8_t meleeBonus = 0;         // 25 close-combat damage bonus ("近攻" = 24 / 2 + 25)
    std::uint8_t meleeOptionBase = 0;    // 26
    std::uint8_t rangedHit = 0;          // 27 "遠命"
    std::uint8_t rangedDice = 0;         // 28 ranged damage die
    std::uint8_t rangedBonus = 0;        // 29 ranged damage bonus ("遠攻" = 28 / 2 + 29)
    std::uint8_t rangedOptionBase = 0;   // 30
    std::uint8_t evasion = 0;            // 31 "回避"
    std::uint8_t armour = 0;             // 32 close-combat armour
    std::uint8_t defenceOptionBase = 0;  // 33
    std::uint8_t resistance = 0;         // 34 magic resistance
    std::uint8_t magicArmour = 0;        // 35 magic damage reduction
    std::uint8_t insight = 0;            // 36 "看破", the sight range share
    std::uint8_t effectBase = 0;         // 37 strength added to a cell effect the unit lays
    std::uint8_t repairValue = 0;        // 39 second value of the repair command
    std::uint16_t supply = 0;            // 40 "総行動", the unit's supply at battle start
    std::uint16_t hpFactor = 0;          // 42 maximum HP = value x factor / 10
    std::uint8_t loadCapacity = 0;       // 44 "装備"
    std::uint8_t stockCap = 0;           // 52 most the party may own, fitted or not
    std::uint8_t picture = 0;            // 53 picture number; nonzero marks a real machine

    // Bytes no rule gives a meaning.
    std::int32_t grantFlag = 0;                   // 48 set by the developer console only
    std::array<std::uint8_t, 3> reserved1 = {};   // 1
    std::uint8_t reserved38 = 0;                  // 38
    std::uint8_t reserved45 = 0;                  // 45
    std::array<std::uint8_t, 2> reserved46 = {};  // 46
    std::array<std::uint8_t, 2> reserved54 = {};  // 54

    bool operator==(const MachineRecord&) const = default;

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.nameIndex);
        v(r.reserved1);
        v(r.side);
        v(r.attribute);
        v(r.machineClass);
        v(r.moveClass);
        v(r.itemSlots);
        v(r.optionSlots);
        v(r.sorcerySlots);
        v(r.divineSlots);
        v(r.baseAp);
        v(r.basePp);
        v(r.watch);
        v(r.concealment);
        v(r.sorcery);
        v(r.divine);
        v(r.repair);
        v(r.hitPoints);
        v(r.meleeHit);
        v(r.meleeDice);
        v(r.meleeBonus);
        v(r.meleeOptionBase);
        v(r.rangedHit);
        v(r.rangedDice);
        v(r.rangedBonus);
        v(r.rangedOptionBase);
        v(r.evasion);
        v(r.armour);
        v(r.defenceOptionBase);
        v(r.resistance);
        v(r.magicArmour);
        v(r.insight);
        v(r.effectBase);
        v(r.reserved38);
        v(r.repairValue);
        v(r.supply);
        v(r.hpFactor);
        v(r.loadCapacity);
        v(r.reserved45);
        v(r.reserved46);
        v(r.grantFlag);
        v(r.stockCap);
        v(r.picture);
        v(r.reserved54);
    }
};
static_assert(rec::CountedSize<MachineRecord>() == MachineRecord::kWireSize);

using MachineRows = std::array<MachineRecord, kMachineRows>;
static_assert(rec::CountedSize<MachineRows>() == 128 * 56);

// The table in use; only the developer console changes it.
extern MachineRows MachineTable;

// The table as built into the program.
MachineRows BuiltInMachineTable();

// The row of a machine id; the empty row 0 for an id past the table.
const MachineRecord& MachineRow(std::size_t id);
