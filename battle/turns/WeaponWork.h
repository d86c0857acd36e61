// The rules of the two weapon screens, kept apart from their panels: a working copy of each unit
// and the AP cost of the changes made to it so far. Every change goes to the copies only; OK
// writes them back and takes the cost from the AP, a reset takes the copies again from the
// units. The panels (WeaponChangeScreen, WeaponExchangeScreen) show these copies and call these
// rules for their controls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/rules/UnitRecord.h"

class CUnitData;

// The weapon screens show and change weapon slots 0-7.
inline constexpr int kWeaponScreenSlots = 8;
// Hand bytes of a weapon slot.
inline constexpr std::uint8_t kStowed = 0;
inline constexpr std::uint8_t kRightHand = 1;
inline constexpr std::uint8_t kLeftHand = 2;
inline constexpr std::uint8_t kBothHands = 3;

// The AP a change of slot `slot` of the unit costs: the weapon's attack cost at distance 0, 2
// when that is 0 (an empty slot too).
int WeaponMoveCost(const UnitRecord& unit, int slot);
// Whether an item can be held in a hand: its WeaponTable byte 13 is not 0. An empty slot cannot.
bool IsHoldable(const WeaponSlot& slot);
// A count as the screens show it: "%2d", "**" for the unlimited 31.
std::string CountText(int count);
// A slot emptied: weapon, durability, loaded ammunition, count, hand and spell charges 0.
void ClearWeaponSlot(WeaponSlot& slot);

// ---- weapon change screen

// Rows of the hand menus besides the weapons.
inline constexpr int kUnequipRow = -1;
inline constexpr int kDiscardRow = -2;
// The unequip row is offered only while fewer than this many items are stowed.
inline constexpr int kStowedRoom = 6;

// "%-16s <%-8s> %2s": the weapon's name, its loaded ammunition's ("-----" when none) and the
// count.
std::string WeaponChangeLine(const WeaponSlot& slot);

// What the weapon change screen shows of a unit: the line of the weapon held in each hand
// (empty: none), the rows of each hand's menu with the slot each stands for (kUnequipRow,
// kDiscardRow), and the stowed items. Only holdable weapons go into hands and menus; a weapon
// held in both hands is shown nowhere.
struct WeaponChangeRows {
    std::string right;
    std::string left;
    std::vector<std::string> rightMenu;
    std::vector<int> rightSlot;
    std::vector<std::string> leftMenu;
    std::vector<int> leftSlot;
    std::vector<std::string> stowed;
    std::vector<int> stowSlot;
};
WeaponChangeRows BuildWeaponChangeRows(const UnitRecord& unit);

// The ammunition picker's rows for a weapon: the unit's slots 0-7 holding an item of the class
// the weapon fires (arrows for a bow, bolts for a crossbow), in slot order; none for any other
// weapon.
std::vector<int> AmmunitionSlots(const UnitRecord& unit, const WeaponSlot& weapon);
// "%-8s :%2s": the item's name and count.
std::string AmmunitionRowText(const WeaponSlot& item);

class WeaponChangeWork {
public:
    explicit WeaponChangeWork(const UnitRecord& unit) { Reset(unit); }

    const UnitRecord& Work() const { return m_work; }
    int Cost() const { return m_cost; }

    // The first slot (0-7) whose hand byte is `hand`, -1 when none.
    int HandSlot(int hand) const;

    // A stowed holdable weapon into the right or left hand: the weapon held there goes to
    // stowage; the cost is both weapons' move costs. False (nothing changes) for a slot that is
    // not a stowed holdable weapon.
    bool TakeIntoHand(int hand, int slot);
    // The weapon held in the hand goes to stowage for its move cost; false when the hand is
    // empty.
    bool Unequip(int hand);
    // The item of the slot is thrown away for 1 AP; false for an empty slot.
    bool Discard(int slot);
    // Ammunition of slot `ammoSlot` loaded into the weapon of `weaponSlot` for half its move
    // cost; the rounds loaded before are lost. False when the item is not the weapon's kind of
    // ammunition.
    bool LoadAmmunition(int weaponSlot, int ammoSlot);
    // The same, but the rounds loaded before go back to `ammoSlot` with their durability from the
    // table, for the full move cost; with none loaded before, the slot empties for half of it.
    // A count without an ammunition id counts as none.
    bool ExchangeAmmunition(int weaponSlot, int ammoSlot);

    // Back to the unit as it is, at no cost.
    void Reset(const UnitRecord& unit);
    // OK: with the cost covered by the unit's AP, the unit takes the copy and pays the cost (0
    // is returned); else the missing AP is returned, the unit stays as it is and the copy is
    // reset.
    int Commit(UnitRecord& unit);

private:
    bool Ammunition(int weaponSlot, int ammoSlot, bool giveBack);

    UnitRecord m_work;
    int m_cost = 0;
};

// ---- weapon exchange screen

// The hand an item arriving in slot `slot` of the unit with hand byte `hand` ends with, from the
// unit's other slots that hold an item: both hands taken, stowed; the right hand taken, a right
// hand item goes into the left; the left (or both) taken, a left hand item goes into the right.
// A stowed item stays stowed.
std::uint8_t RepairedHand(const UnitRecord& unit, int slot, std::uint8_t hand);
// A slot's word for its hand byte: 格納, 右手, 左手, 両手.
const char* HandWord(int hand);
// "-----" for an empty slot, else "%-16s :%4s" with the weapon's name and its hand word.
std::string ExchangeRowText(const WeaponSlot& slot);

enum class ExchangeMove { kMoved, kSwapped, kRefused };

// Why an OK did not commit, in the order it is checked.
enum class ExchangeCheck { kCommitted, kShortApA, kShortApB, kNoApA, kNoPpA, kNoApB, kNoPpB };
struct ExchangeCommit {
    ExchangeCheck check = ExchangeCheck::kCommitted;
    int missing = 0;  // the AP missing, for kShortApA and kShortApB
};

class WeaponExchangeWork {
public:
    WeaponExchangeWork(const UnitRecord& a, const UnitRecord& b) { Reset(a, b); }

    const UnitRecord& A() const { return m_a; }
    const UnitRecord& B() const { return m_b; }
    int Cost() const { return m_cost; }

    // B's slot selB to A's slot selA: into an empty slot a move (for B's slot's move cost), else
    // a swap (for both move costs), refused when it would put an item that cannot be held into
    // a slot held in a hand (an empty slot counts as one that cannot be held).
    ExchangeMove TowardA(int selA, int selB);
    // The mirror: A's slot selA to B's slot selB.
    ExchangeMove TowardB(int selA, int selB);

    void Reset(const UnitRecord& a, const UnitRecord& b);
    // OK: the cost within A's and then B's AP, then each unit's maximum AP and PP with its new
    // equipment above 0 (A first). On success both units take their copies, both pay the cost
    // and their maximum AP and PP are set anew; on a failure nothing changes but the copies,
    // which are reset.
    ExchangeCommit Commit(UnitRecord& a, UnitRecord& b, const CUnitData& units);

private:
    ExchangeMove Toward(UnitRecord& to, int toSlot, UnitRecord& from, int fromSlot);

    UnitRecord m_a;
    UnitRecord m_b;
    int m_cost = 0;
};
