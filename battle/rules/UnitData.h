// CUnitData: the battle's unit manager. It holds the nine game tables the battle rules reach
// units through and derives every fighting value of a unit on demand from its machine, its
// items, the weapons in its slots and the pair of characters behind it (the knight and the
// knight's partner). Nothing here is stored in the unit except the block mask (StatusFlags), a
// disarmed reaction option (EffectSlotValues) and what a unit gives away by acting.
//
// A unit is passed as its record. Its unit number is its row in the unit table; a record that is
// not a row of the table (a copy, an edited set-up) has no number: it is on no map, belongs to no
// triple and counts as a unit with pair values.
#pragma once

#include <cstdint>

#include "battle/rules/UnitRecord.h"
#include "battle/rules/UnitTables.h"
#include "campaign/tables/MissionTable.h"
#include "party/tables/CharacterRules.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/CombatOptionTable.h"
#include "party/tables/ItemTable.h"
#include "party/tables/MachineTable.h"
#include "party/tables/MagicTable.h"
#include "party/tables/SquadTable.h"
#include "party/tables/WeaponTable.h"

// The nine tables, in the order the manager keeps them; the game's own tables by default.
struct UnitDataTables {
    BattleUnitRows* units = &BattleUnitTable;
    CharacterRows* characters = &CharacterTable;
    MachineRows* machines = &MachineTable;
    ItemRows* items = &ItemTable;
    WeaponRows* weapons = &WeaponTable;
    SquadRows* squads = &SquadTable;
    CombatOptionRows* options = &CombatOptionTable;
    MagicRows* magic = &MagicTable;
    MissionRows* missions = &MissionTable;
};

// What protects a unit against attacks and magic (DisplayState).
struct DefenceState {
    std::int16_t evade = 0;
    std::int16_t armour = 0;
    std::int16_t magicEvade = 0;
    std::int16_t magicArmour = 0;
    std::int16_t rangedEvade = 0;
    std::uint8_t special = 0;  // 0 none, 1 takes no damage, 2 an Illusion, 3 a mirage protects it

    bool operator==(const DefenceState&) const = default;
};
inline constexpr std::uint8_t kSpecialNoDamage = 1;
inline constexpr std::uint8_t kSpecialIllusion = 2;
inline constexpr std::uint8_t kSpecialMirage = 3;

// The hand values of the weapons a unit holds (HandUse): the right hand's entry also covers a
// weapon held in both hands; 0 where the hand holds nothing.
struct HandValues {
    int rightA = 0;
    int leftA = 0;
    int rightB = 0;
    int leftB = 0;

    bool operator==(const HandValues&) const = default;
};

// Two damage dice sizes; a roll adds 1 + (random mod d) for each nonzero die.
struct DamageDice {
    int first = 0;
    int second = 0;

    bool operator==(const DamageDice&) const = default;
};

// Block mask bits (UnitRecord::blockMask): the command groups a unit may not use.
namespace block {
inline constexpr std::uint8_t kMove = 1;
inline constexpr std::uint8_t kAttack = 2;
inline constexpr std::uint8_t kMagic = 4;
inline constexpr std::uint8_t kOther = 8;  // conceal, repair, carry, abandon, hand over, exchange
inline constexpr std::uint8_t kDetect = 16;
inline constexpr std::uint8_t kInformation = 32;
inline constexpr std::uint8_t kKeepRelease = 64;
inline constexpr std::uint8_t kKeepCombatMove = 128;
}  // namespace block

class CUnitData {
public:
    explicit CUnitData(UnitDataTables tables = {}) : m_tables(tables) {}

    const UnitDataTables& Tables() const { return m_tables; }

    // ---- units and their tables

    // The unit's row in the unit table, or -1 for a record that is not a row of it.
    int UnitNumber(const UnitRecord& unit) const;
    // The unit's machine row; the empty row for a machine id past the table.
    const MachineRecord& TypeOf(const UnitRecord& unit) const;
    // 1 for a unit whose machine fights on the enemy side.
    int IsEnemySide(const UnitRecord& unit) const;
    const WeaponRecord& WeaponOf(std::size_t weaponId) const;
    const ItemRecord& ItemOf(std::size_t itemId) const;
    const CombatOptionRecord& OptionOf(std::size_t optionId) const;
    const MagicRecord& MagicOf(std::size_t magicId) const;
    // The unit's knight and that knight's partner (the empty row 0 where there is none).
    const CharacterRecord& KnightOf(const UnitRecord& unit) const;
    const CharacterRecord& PartnerOfUnit(const UnitRecord& unit) const;

    // 1 when the unit takes part, has appeared, has hit points, is not destroyed and stands on a
    // cell of columns and rows 1-48; IsOnMapActive does not ask for `appeared`.
    int IsOnMap(const UnitRecord& unit) const;
    int IsOnMapActive(const UnitRecord& unit) const;

    // For the third (A) and second (B) member of a player triple (rows up to 72): with kind 0,
    // 1 when the main unit records such a member; with kind k, 1 when it records kind k. So
    // IsCarriedA(u, 1) is an Illusion, IsCarriedA(u, 2) a Wizard Eye. 0 for every other unit.
    int IsCarriedA(const UnitRecord& unit, int kind) const;
    int IsCarriedB(const UnitRecord& unit, int kind) const;

    // Clears Monster Control; with `all` also Distortion and Statue (close combat).
    void ClearActionFlags(UnitRecord& unit, int all) const;
    // The unit gives itself away by acting: no longer concealed and, unless it is a Wizard Eye,
    // no longer invisible and fully seen; with quiet 0 the unit markers are then rebuilt.
    void ResetAfterAction(UnitRecord& unit, int quiet) const;
    // One point of wear: 1 when the slot wore out and was emptied. A slot whose durability is
    // already 0 does not wear (it would otherwise wrap to 255).
    static int TickSlot(WeaponSlot& slot);

    // ---- pair values

    // How many of the levels 5, 10, 14, 17 and 19 lie below the level.
    static int Steps(int level);
    // (K.X + Steps(K.X) + K.Y / 2 + the same for the partner) x factor / 100, the factor being
    // the compatibility of the pair + the product of their affinities + the unit's bless bonus.
    int PairStat(const UnitRecord& unit, Attribute main, Attribute secondary) const;
    int PairStatAgiSpi(const UnitRecord& unit) const;
    int PairStatSenAgi(const UnitRecord& unit) const;
    int PairStatStrAgi(const UnitRecord& unit) const;
    int PairStatSenStr(const UnitRecord& unit) const;
    int PairStatAgiStr(const UnitRecord& unit) const;
    int PairStatWisSpi(const UnitRecord& unit) const;
    int PairStatPieSpi(const UnitRecord& unit) const;
    int PairStatPieWis(const UnitRecord& unit) const;
    int PairStatSenWis(const UnitRecord& unit) const;
    int PairStatAgiSen(const UnitRecord& unit) const;
    int PairStatSpiPie(const UnitRecord& unit) const;
    int PairStatStrSpi(const UnitRecord& unit) const;

    // ---- item sums

    // ItemTable column `byte` (1-17, signed for 1, 2, 3, 11, 13 and 15) summed over the six
    // item slots.
    int ItemSum(const UnitRecord& unit, int byte) const;
    int PartsBonusLow(const UnitRecord& unit) const;   // column 11
    int PartsBonusHigh(const UnitRecord& unit) const;  // column 13

    // ---- machine-plus-pair values (M n: machine column n, I n: item sum of column n)

    int ValueAgiSen(const UnitRecord& unit, int withPair) const;   // I9 + M18 (+ pair)
    int ValueSpiPie(const UnitRecord& unit, int withItems) const;  // pair + M34 (+ I4, + 20 resisting)
    int ValueStrSpi(const UnitRecord& unit) const;                 // I17 + pair + M22
    int ValueWisSpi(const UnitRecord& unit) const;                 // pair + I10 + M19
    int ValuePieSpi(const UnitRecord& unit) const;                 // pair + I12 + M20
    int ValueSpiPieTenth(const UnitRecord& unit) const;            // I5 + M35 (+ 3) + pair / 10
    int ValueStrAgi(const UnitRecord& unit) const;                 // pair + M23
    int ValueSenStr(const UnitRecord& unit) const;                 // pair + M27
    int ValueAgiStr(const UnitRecord& unit) const;                 // pair + M31
    int ValueAgiStrTenth(const UnitRecord& unit) const;            // pair / 10 + M32
    int ValuePartsType(const UnitRecord& unit) const;              // I8 + M36
    int ValueSenWisTenth(const UnitRecord& unit) const;            // (pair + I6 + M17) / 10 + I7 + parts
    int ValueSenWis(const UnitRecord& unit) const;                 // parts + pair + I6
    int ValuePieWis(const UnitRecord& unit) const;                 // pair + I14 + M21
    int ValueTypeParts2(const UnitRecord& unit) const;             // M39 + I15
    int TypeBaseA(const UnitRecord& unit) const;                   // M24
    int ValueStrAgiTenth(const UnitRecord& unit) const;            // M25 + pair / 10
    int RangedDice(const UnitRecord& unit) const;                  // M28
    int RangedBonus(const UnitRecord& unit) const;                 // M29 + pair / 10

    // ---- maximum points and state

    // 0-255 from the record's present contents, its equipment included.
    int MaxAP(const UnitRecord& unit) const;
    int MaxPP(const UnitRecord& unit) const;
    // Recomputes the unit's block mask.
    void StatusFlags(UnitRecord& unit) const;
    DefenceState DisplayState(const UnitRecord& unit) const;
    // Hit and damage bonus of the unit's speed and of the slot's enchantment.
    void StateBonus(const UnitRecord& unit, const WeaponSlot& slot, int& hitBonus, int& damageBonus) const;
    // Close combat: the unit gives itself away first; then the speed bonus alone.
    void StateBonusMelee(UnitRecord& unit, int& hitBonus, int& damageBonus) const;
    HandValues HandUse(const UnitRecord& unit) const;

    // ---- weapons

    int WeaponPower(const UnitRecord& unit, const WeaponSlot& slot) const;
    DamageDice WeaponDamageDice(const UnitRecord& unit, const WeaponSlot& slot) const;
    int WeaponDamageBonus(const UnitRecord& unit, const WeaponSlot& slot) const;
    // The hit value and the average damage the selection lists show.
    void WeaponValues(const UnitRecord& unit, const WeaponSlot& slot, int& hit, int& averageDamage) const;

    // ---- combat options

    // The hit modifier and damage an option adds to an attack with the slot (none: both 0);
    // `count` is the target's position for the area options.
    void CombatOptionValues(const UnitRecord& unit, const WeaponSlot* slot, int optionId, int count, int& hitModifier,
                            int& damage) const;
    // The bonus of the first armed reaction option; with consume, options 19-24 are disarmed.
    void EffectSlotValues(UnitRecord& unit, int& evadeBonus, int& armourBonus, int consume) const;
    // The option points one use of the option costs (16 bits).
    int OptionValue(const UnitRecord& unit, int optionId) const;

    // ---- magic

    // The effect power of a sorcery (A) or divine (B) spell, or 10 x the power byte of the weapon
    // in the slot the spell comes from.
    int MagicPowerA(const UnitRecord& unit, const WeaponSlot* equipmentSlot) const;
    int MagicPowerB(const UnitRecord& unit, const WeaponSlot* equipmentSlot) const;
    // The turns an effect of this code lasts.
    int MagicValue(int code, int power) const;
    // The reach and the number of targets of a spell for this unit.
    void ActionReach(const UnitRecord& unit, const MagicRecord& record, const WeaponSlot* equipmentSlot, int& reach,
                     int& count) const;
    // The supply points a cast costs.
    int MagicCost(const UnitRecord& unit, const MagicRecord& record) const;

    // ---- experience

    // Pending experience for the unit's knight and its partner: player-side units only, not
    // Illusions, Wizard Eyes or summoned members, never an enemy character, never row 0.
    void GainExpAgi6Spi3(const UnitRecord& unit) const;
    void GainExpSen6(const UnitRecord& unit) const;
    void GainExpSen3(const UnitRecord& unit) const;
    void GainExpStr3(const UnitRecord& unit) const;
    void GainExpStrSpi3(const UnitRecord& unit) const;
    void GainExpAgi3(const UnitRecord& unit) const;
    void GainExpWisSpi3(const UnitRecord& unit) const;
    void GainExpPieSpi3(const UnitRecord& unit) const;
    void GainExpPie3(const UnitRecord& unit) const;
    void GainExpSpi3(const UnitRecord& unit) const;
    void GainExpSpi9(const UnitRecord& unit) const;
    void GainExpSpi6(const UnitRecord& unit) const;

private:
    // Unit number of a triple member's main unit, or -1.
    const UnitRecord* MainUnitOf(const UnitRecord& unit, int memberOffset) const;
    int MaxPoints(const UnitRecord& unit, int base, int pair, std::uint8_t current) const;
    int LoadOf(const UnitRecord& unit) const;
    bool IsRanged(const WeaponRecord& weapon) const;
    void GainExp(const UnitRecord& unit, std::initializer_list<std::pair<Attribute, int>> gains) const;

    UnitDataTables m_tables;
};
