/*
 * Works out what rearranging weapons does and costs, on copies of the units, and writes the copies
 * back only when the AP suffices. Each move checks its slots before it touches the copy or m_cost,
 * so a refused move changes neither. Commit ends in Reset whether it succeeds or not, which makes
 * the copies match the units again and the cost 0. The row builders turn slots into fixed-width
 * text for the menus and lists.
 */
#include "battle/turns/WeaponWork.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "battle/rules/AttackCost.h"
#include "battle/rules/UnitData.h"
#include "party/tables/NameTables.h"
#include "party/tables/WeaponTable.h"

namespace {

constexpr int kMinimumMoveCost = 2;
constexpr int kDiscardCost = 1;
constexpr char kNoAmmunition[] = "-----";
constexpr char kEmptySlot[] = "-----";
// "           装備解除           " and "           装備破棄           "
constexpr char kUnequipText[] = "           \x91\x95\x94\xf5\x89\xf0\x8f\x9c           ";
// Padded to 30 bytes, 11 + 8 + 11, the width of a WeaponChangeLine row: 16 + 2 + 8 + 2 + 2.
constexpr char kDiscardText[] = "           \x91\x95\x94\xf5\x94\x6a\x8a\xfc           ";

bool ValidSlot(int slot) { return slot >= 0 && slot < kWeaponScreenSlots; }

WeaponSlot& SlotOf(UnitRecord& unit, int slot) { return unit.weapons[static_cast<std::size_t>(slot)]; }
const WeaponSlot& SlotOf(const UnitRecord& unit, int slot) { return unit.weapons[static_cast<std::size_t>(slot)]; }

std::string Printf(const char* format, const char* a, const char* b = "", const char* c = "") {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

// The class of ammunition a weapon fires, 0 for a weapon that fires none.
std::uint8_t AmmunitionKindFor(const WeaponSlot& weapon) {
    switch (WeaponRow(weapon.weapon).kind) {
        case kWeaponBow: return kWeaponArrow;
        case kWeaponCrossbow: return kWeaponBolt;
        default: return 0;
    }
}

}  // namespace

// The attack cost serves as the price of handling an item. The minimum stands in only for a cost
// of 0 or a slot out of range: 5 stays 5, 0 becomes 2, but 1 stays 1.
int WeaponMoveCost(const UnitRecord& unit, int slot) {
    if (!ValidSlot(slot)) return kMinimumMoveCost;
    const int cost = GetAttackCost(unit, &SlotOf(unit, slot), 0);
    return cost == 0 ? kMinimumMoveCost : cost;
}

// The empty slot is ruled out first, so the table is not asked about weapon 0. An item whose
// initialHand is 0 can be stowed but not taken into a hand.
bool IsHoldable(const WeaponSlot& slot) { return slot.weapon != 0 && WeaponRow(slot.weapon).initialHand != 0; }

std::string CountText(int count) {
    if (count == kUnlimitedRounds) return "**";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%2d", count);
    return buffer;
}

void ClearWeaponSlot(WeaponSlot& slot) {
    slot.weapon = 0;
    slot.durability = 0;
    slot.attachment = 0;
    slot.ammunition = 0;
    slot.hand = 0;
    slot.spellCharges = 0;
}

// ---- weapon change screen

std::string WeaponChangeLine(const WeaponSlot& slot) {
    const char* ammunition = slot.attachment != 0 ? WeaponName(slot.attachment) : kNoAmmunition;
    return Printf("%-16s <%-8s> %2s", WeaponName(slot.weapon), ammunition, CountText(slot.ammunition).c_str());
}

// Goes through the slots once, so the rows come in slot order. Each menu has a slot list of the
// same length: entry i of rightSlot belongs to row i of rightMenu. The closing rows carry
// kUnequipRow or kDiscardRow there instead of a slot, so these must be told apart before the value
// is used as an index.
WeaponChangeRows BuildWeaponChangeRows(const UnitRecord& unit) {
    WeaponChangeRows rows;
    for (int s = 0; s < kWeaponScreenSlots; ++s) {
        const WeaponSlot& slot = SlotOf(unit, s);
        if (slot.weapon == 0) continue;
        const std::string line = WeaponChangeLine(slot);
        const bool holdable = IsHoldable(slot);
        if (slot.hand == kRightHand && holdable && rows.right.empty()) rows.right = line;
        if (slot.hand == kLeftHand && holdable && rows.left.empty()) rows.left = line;
        if (slot.hand != kStowed) continue;
        if (holdable) {
            rows.rightMenu.push_back(line);
            rows.rightSlot.push_back(s);
            rows.leftMenu.push_back(line);
            rows.leftSlot.push_back(s);
        }
        // Items that cannot be held are listed here too and so count against the stowage room.
        rows.stowed.push_back(line);
        rows.stowSlot.push_back(s);
    }
    // Emptying a hand adds an item to the stowage, so that row is offered only while there is
    // room; discarding needs none.
    const bool room = rows.stowed.size() < static_cast<std::size_t>(kStowedRoom);
    for (auto [menu, slots] :
         {std::pair{&rows.rightMenu, &rows.rightSlot}, std::pair{&rows.leftMenu, &rows.leftSlot}}) {
        if (room) {
            menu->push_back(kUnequipText);
            slots->push_back(kUnequipRow);
        }
        menu->push_back(kDiscardText);
        slots->push_back(kDiscardRow);
    }
    return rows;
}

std::vector<int> AmmunitionSlots(const UnitRecord& unit, const WeaponSlot& weapon) {
    std::vector<int> slots;
    const std::uint8_t kind = AmmunitionKindFor(weapon);
    // Kind 0 means the weapon fires nothing, so the search ends before 0 could match the kind of
    // some item.
    if (kind == 0) return slots;
    for (int s = 0; s < kWeaponScreenSlots; ++s) {
        const WeaponSlot& item = SlotOf(unit, s);
        if (item.weapon != 0 && WeaponRow(item.weapon).kind == kind) slots.push_back(s);
    }
    return slots;
}

std::string AmmunitionRowText(const WeaponSlot& item) {
    return Printf("%-8s :%2s", WeaponName(item.weapon), CountText(item.ammunition).c_str());
}

int WeaponChangeWork::HandSlot(int hand) const {
    for (int s = 0; s < kWeaponScreenSlots; ++s)
        if (SlotOf(m_work, s).weapon != 0 && SlotOf(m_work, s).hand == hand) return s;
    return -1;
}

// Takes a stowed item into the hand and stows what was there, charging for both: 4 for the held
// weapon and 3 for the new one add 7. Since only a stowed item is accepted, the two can never be
// the same slot.
bool WeaponChangeWork::TakeIntoHand(int hand, int slot) {
    if ((hand != kRightHand && hand != kLeftHand) || !ValidSlot(slot)) return false;
    WeaponSlot& taken = SlotOf(m_work, slot);
    if (taken.hand != kStowed || !IsHoldable(taken)) return false;
    if (const int held = HandSlot(hand); held >= 0) {
        m_cost += WeaponMoveCost(m_work, held);
        SlotOf(m_work, held).hand = kStowed;
    }
    m_cost += WeaponMoveCost(m_work, slot);
    taken.hand = static_cast<std::uint8_t>(hand);
    return true;
}

// Does not test kStowedRoom itself; BuildWeaponChangeRows keeps that limit by leaving out the
// unequip row.
bool WeaponChangeWork::Unequip(int hand) {
    if (hand != kRightHand && hand != kLeftHand) return false;
    const int held = HandSlot(hand);
    if (held < 0) return false;
    m_cost += WeaponMoveCost(m_work, held);
    SlotOf(m_work, held).hand = kStowed;
    return true;
}

bool WeaponChangeWork::Discard(int slot) {
    if (!ValidSlot(slot) || SlotOf(m_work, slot).weapon == 0) return false;
    m_cost += kDiscardCost;
    ClearWeaponSlot(SlotOf(m_work, slot));
    return true;
}

bool WeaponChangeWork::LoadAmmunition(int weaponSlot, int ammoSlot) { return Ammunition(weaponSlot, ammoSlot, false); }

bool WeaponChangeWork::ExchangeAmmunition(int weaponSlot, int ammoSlot) {
    return Ammunition(weaponSlot, ammoSlot, true);
}

// Loading uses up the item at half the move cost; exchanging puts the weapon's old rounds in the
// item's slot at the full cost. With a move cost of 5 an exchange adds 5 and a load 5 / 2 = 2. An
// exchange with no rounds to give back is charged like a load.
bool WeaponChangeWork::Ammunition(int weaponSlot, int ammoSlot, bool giveBack) {
    if (!ValidSlot(weaponSlot) || SlotOf(m_work, weaponSlot).weapon == 0) return false;
    const std::vector<int> offered = AmmunitionSlots(m_work, SlotOf(m_work, weaponSlot));
    // This also turns away an ammoSlot out of range, so it can be used as an index below.
    if (std::find(offered.begin(), offered.end(), ammoSlot) == offered.end()) return false;
    WeaponSlot& weapon = SlotOf(m_work, weaponSlot);
    WeaponSlot& item = SlotOf(m_work, ammoSlot);
    // Taken before the attachment changes, so the price is that of the weapon as it stood.
    const int cost = WeaponMoveCost(m_work, weaponSlot);
    const std::uint8_t previous = weapon.attachment;
    const std::uint8_t previousCount = previous != 0 ? weapon.ammunition : 0;
    weapon.attachment = item.weapon;
    weapon.ammunition = item.ammunition;
    if (giveBack && previousCount != 0) {
        item.weapon = previous;
        item.ammunition = previousCount;
        item.durability = WeaponRow(previous).durability;
        m_cost += cost;
        return true;
    }
    item.weapon = 0;
    item.ammunition = 0;
    if (giveBack) item.durability = 0;
    m_cost += cost / 2;
    return true;
}

void WeaponChangeWork::Reset(const UnitRecord& unit) {
    m_work = unit;
    m_cost = 0;
}

// Returns 0 when the copy was written, otherwise the AP that is missing: a cost of 7 against 5 AP
// gives 2 and drops the changes. A cost equal to the AP passes and leaves 0.
int WeaponChangeWork::Commit(UnitRecord& unit) {
    if (m_cost > unit.ap) {
        const int missing = m_cost - unit.ap;
        Reset(unit);
        return missing;
    }
    const int cost = m_cost;
    unit = m_work;
    unit.ap = static_cast<std::uint8_t>(unit.ap - cost);
    Reset(unit);
    return 0;
}

// ---- weapon exchange screen

std::uint8_t RepairedHand(const UnitRecord& unit, int slot, std::uint8_t hand) {
    if (hand == kStowed) return hand;
    // Looks for a free hand for the item that has just arrived in `slot`: right becomes left when
    // the right is taken, and the reverse; with both taken the item is stowed. The slot itself is
    // skipped, because the item already lies in it.
    bool right = false, left = false;
    for (int s = 0; s < kWeaponScreenSlots; ++s) {
        const WeaponSlot& other = SlotOf(unit, s);
        if (s == slot || other.weapon == 0) continue;
        if (other.hand == kRightHand) right = true;
        if (other.hand != kStowed && other.hand != kRightHand) left = true;
    }
    if (right && left) return kStowed;
    if (hand == kRightHand && right) return kLeftHand;
    if (hand == kLeftHand && left) return kRightHand;
    return hand;
}

const char* HandWord(int hand) {
    switch (hand) {
        case kStowed: return "\x8a\x69\x94\x5b";     // 格納
        case kRightHand: return "\x89\x45\x8e\xe8";  // 右手
        case kLeftHand: return "\x8d\xb6\x8e\xe8";   // 左手
        case kBothHands: return "\x97\xbc\x8e\xe8";  // 両手
        default: return "";
    }
}

std::string ExchangeRowText(const WeaponSlot& slot) {
    if (slot.weapon == 0) return kEmptySlot;
    return Printf("%-16s :%4s", WeaponName(slot.weapon), HandWord(slot.hand));
}

ExchangeMove WeaponExchangeWork::TowardA(int selA, int selB) { return Toward(m_a, selA, m_b, selB); }

ExchangeMove WeaponExchangeWork::TowardB(int selA, int selB) { return Toward(m_b, selB, m_a, selA); }

ExchangeMove WeaponExchangeWork::Toward(UnitRecord& to, int toSlot, UnitRecord& from, int fromSlot) {
    if (!ValidSlot(toSlot) || !ValidSlot(fromSlot)) return ExchangeMove::kRefused;
    WeaponSlot& target = SlotOf(to, toSlot);
    WeaponSlot& source = SlotOf(from, fromSlot);
    if (target.weapon == 0) {
        m_cost += WeaponMoveCost(from, fromSlot);
        target = source;
        // The item brings along the hand it had on the other unit, which may be taken here.
        target.hand = RepairedHand(to, toSlot, target.hand);
        source.weapon = 0;
        source.durability = 0;
        source.attachment = 0;
        source.ammunition = 0;
        source.hand = 0;
        return ExchangeMove::kMoved;
    }
    // An item in a hand can be swapped only for one that can itself be held.
    if ((source.hand != kStowed && !IsHoldable(target)) || (target.hand != kStowed && !IsHoldable(source)))
        return ExchangeMove::kRefused;
    // Both prices are read before the swap, while each item is still with its old owner. Prices of
    // 3 and 4 add 7, and Commit takes the whole total from each unit.
    m_cost += WeaponMoveCost(from, fromSlot) + WeaponMoveCost(to, toSlot);
    std::swap(target, source);
    target.hand = RepairedHand(to, toSlot, target.hand);
    source.hand = RepairedHand(from, fromSlot, source.hand);
    return ExchangeMove::kSwapped;
}

void WeaponExchangeWork::Reset(const UnitRecord& a, const UnitRecord& b) {
    m_a = a;
    m_b = b;
    m_cost = 0;
}

namespace {

// The maximum AP and PP of a unit with other contents, reckoned at the unit's own row, since its
// number decides whether its pair counts.
std::pair<int, int> PointsWith(UnitRecord& unit, const UnitRecord& contents, const CUnitData& units) {
    // The trial contents overwrite the real record only while the maxima are read; the old record
    // is then put back, so the caller sees no change.
    const UnitRecord kept = unit;
    unit = contents;
    const std::pair<int, int> points{units.MaxAP(unit), units.MaxPP(unit)};
    unit = kept;
    return points;
}

}  // namespace

// Tests A's AP, B's AP, then A's new maximum AP and PP, then B's, and reports the first failure.
// Each unit must afford the full cost: at cost 6, with A at 8 AP and B at 5, the answer is
// kShortApB with 1 missing, and neither unit is changed.
ExchangeCommit WeaponExchangeWork::Commit(UnitRecord& a, UnitRecord& b, const CUnitData& units) {
    ExchangeCommit result;
    if (m_cost > a.ap) {
        result = {ExchangeCheck::kShortApA, m_cost - a.ap};
    } else if (m_cost > b.ap) {
        result = {ExchangeCheck::kShortApB, m_cost - b.ap};
    } else {
        const auto [apA, ppA] = PointsWith(a, m_a, units);
        const auto [apB, ppB] = PointsWith(b, m_b, units);
        if (apA <= 0)
            result.check = ExchangeCheck::kNoApA;
        else if (ppA <= 0)
            result.check = ExchangeCheck::kNoPpA;
        else if (apB <= 0)
            result.check = ExchangeCheck::kNoApB;
        else if (ppB <= 0)
            result.check = ExchangeCheck::kNoPpB;
    }
    if (result.check != ExchangeCheck::kCommitted) {
        Reset(a, b);
        return result;
    }
    const int cost = m_cost;
    a = m_a;
    b = m_b;
    // Both copies are written by now, so the maxima are those of the new set-ups. The tests above
    // ensure that the cost is no more than either unit's AP, so the subtraction cannot fall below
    // 0.
    for (UnitRecord* u : {&a, &b}) {
        u->ap = static_cast<std::uint8_t>(u->ap - cost);
        u->maxAp = static_cast<std::uint8_t>(units.MaxAP(*u));
        u->maxPp = static_cast<std::uint8_t>(units.MaxPP(*u));
    }
    Reset(a, b);
    return result;
}
