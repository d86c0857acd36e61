/*
 * Picks a spell's targets in two stages. AiFirstStageTargets lists the candidate cells by target
 * kind and sets n, the number of passes; when n is not 0, the function for the kind of magic picks
 * from that list and Finish shapes the picks into the answer. Attack and hindrance mostly look for
 * the found player unit with the lowest HP, while support, ward and healing look for AI units that
 * still want the spell. The battle state stays as it is between passes, so Picks alone remembers
 * who was taken. Draws are made while the lists are walked, so the order of cells and tests
 * decides how the generator advances.
 */
#include "battle/turns/AiMagicTargets.h"

#include <functional>
#include <set>

#include "battle/rules/BattleQueries.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/AiGeometry.h"
#include "battle/turns/AiServices.h"

namespace {

// As a spell's range this value stands for the whole map rather than a radius in target kinds 1 to
// 5.
constexpr int kWholeMap = 31;
constexpr int kFirstUnit = 1;
constexpr int kLastUnit = 255;
// Start value of the search for the lowest HP. The comparison is strict, so a unit with 999 HP or
// more is never picked.
constexpr int kNoHp = 999;
// Summons are for the members of a player triple only.
constexpr int kLastTripleRow = 72;
constexpr int kLowSupply = 150;
constexpr int kDispel = 22;

// Asked about the caster itself, and only for target kind 8. A spell without a case here is never
// held back.
bool HasCasterState(const UnitRecord& u, int magic) {
    switch (magic) {
        case 4: return u.shieldKind != 0;
        case 5:
        case 57: return u.detectTurns != 0;
        case 7:
        case 29: return u.thirdMemberKind != 0;
        case 12: return u.mirageTurns != 0;
        case 42:
        case 84: return u.refusingMagic != 0;
        case 43:
        case 85: return u.statue != 0;
        case 44:
        case 45:
        case 46:
        case 47:
        case 91: return u.secondMemberKind != 0;
        case 53: return u.distortionTurns != 0;
        default: return false;
    }
}

// Spells without a case, such as 89 or 41, have no state to test, so a unit already under them can
// be picked again.
bool HasHindranceState(const UnitRecord& u, int magic) {
    switch (magic) {
        case 2: return u.asleep != 0;
        case 6: return u.webTurns != 0;
        case 21: return u.speed == 1;
        case 32: return u.paralysed != 0;
        case 33: return u.confusedTurns != 0;
        case 36: return u.petrifiedTurns != 0;
        case 76: return u.cursed != 0;
        case 94: return u.punished != 0;
        default: return false;
    }
}

// One held weapon without an enchantment is enough to make the spell useful. A unit with no weapon
// in hand gives true and is passed over.
bool HasNothingToEnchant(const UnitRecord& u) {
    for (int s = 0; s < 8; ++s) {
        const WeaponSlot& w = u.weapons[static_cast<std::size_t>(s)];
        if (w.weapon != 0 && w.hand != 0 && w.enchantTurns == 0) return false;
    }
    return true;
}

// Two spells can share a field with different limits: a unit with shieldKind 1 is passed over for
// spell 4 but can still receive 16, which asks for kind 2. Spells 63 and 93 split holyShieldKind
// the same way.
bool HasSupportState(const UnitRecord& u, int magic) {
    switch (magic) {
        case 4: return u.shieldKind != 0;
        case 9: return u.invisibleTurns != 0;
        case 10: return HasNothingToEnchant(u);
        case 12: return u.mirageTurns != 0;
        case 15: return u.resistTurns != 0;
        case 16: return u.shieldKind == 2;
        case 17: return u.windTurns != 0;
        case 20: return u.speed == 1;
        case 53: return u.distortionTurns != 0;
        case 56: return u.blessed != 0;
        case 63: return u.holyShieldKind != 0;
        // A constant true means the passes never pick a unit for this spell.
        case 81: return true;
        case 93: return u.holyShieldKind == 2;
        case 98: return u.dangerCallTurns != 0;
        default: return false;
    }
}

bool HasWardState(const UnitRecord& u, int magic) {
    switch (magic) {
        case 5: return u.invisibleTurns != 0;
        case 42: return u.dangerCallTurns != 0;
        case 43: return u.holyShieldKind == 2;
        case 57: return u.mirageTurns != 0;
        case 84: return u.distortionTurns != 0;
        case 85: return u.windTurns != 0;
        default: return false;
    }
}

// Here true means the unit wants the spell, the reverse of the state tests above, so the healing
// passes use it without negation.
bool NeedsHealing(const UnitRecord& u, int magic) {
    switch (magic) {
        case 3:
        case 58: return u.asleep != 0;
        case 54:
        case 66:
        // The limit is included: a supply of exactly 150 still asks for more.
        case 80: return u.supply <= kLowSupply;
        case 59:
        case 60:
        case 74:
        case 88: {
            const int machineClass = BattleUnits().TypeOf(u).machineClass;
            // Half rounds down: with maxHp 25 the limit is 12, so 12 HP qualifies and 13 does not.
            // Machine classes 8 and 9 are left out however low their HP.
            return machineClass != 8 && machineClass != 9 && u.hp <= u.maxHp / 2;
        }
        case 64: return u.poisoned != 0;
        case 68: return u.paralysed != 0 || u.boundTurns != 0;
        case 69: return u.confusedTurns != 0;
        case 75: return u.petrifiedTurns != 0;
        case 77: return u.cursed != 0;
        case 92: return AiHasCurableCondition(u) != 0;
        default: return true;
    }
}

bool IsLastingEffect(const CellState& s) {
    // An effect counts only while its owner is 0; the same type with an owner gives false.
    switch (s.effectType & 0xFF) {
        case 13:
        case 23:
        case 24:
        case 26:
        case 30:
        case 31:
        case 32:
        case 37:
        case 40: return s.effectOwner == 0;
        default: return false;
    }
}

// The picks of earlier passes, and whether a unit picked before may be picked again: with
// `drawn` a 50 % draw decides (the unit stays when it fails), else it is left out.
class Picks {
public:
    bool Eligible(const UnitRecord& u, bool drawn) const {
        // A unit not picked before returns here without a draw, so the number of draws depends on
        // the earlier picks.
        if (m_units.count(&u) == 0) return true;
        return drawn && !AiPercent(50);
    }
    void Add(const UnitRecord* u) {
        if (u != nullptr) m_units.insert(u);
    }

private:
    // The pointers serve for identity only; the records stay with the battle state and must
    // outlive the passes.
    std::set<const UnitRecord*> m_units;
};

// The second stage's end: by the target kind, the cells within reach of the first pick (1) or
// the picks themselves (2, 3 and 5, and with `more` also 6 and 7); nullptr for no pick.
std::unique_ptr<CCellList> Finish(std::unique_ptr<CCellList> result, const UnitRecord& unit, const MagicRecord& record,
                                  const WeaponSlot* carrier, bool more) {
    if (!result || result->IsEmpty()) return nullptr;
    switch (record.targetKind) {
        case 1: {
            // Target kind 1 hits an area, so only the first pick matters: it becomes the centre
            // and the other picks are dropped.
            int reach = 0;
            int count = 0;
            BattleUnits().ActionReach(unit, record, carrier, reach, count);
            const CellRecord* first = result->GetAt(0);
            return CHexMap(&TheTacticalMap()).CellsWithin(first->x, first->y, reach);
        }
        case 2:
        case 3:
        case 5: return result;
        case 6:
        // Attack and hindrance pass `more` as false, so a spell of theirs with target kind 6 or 7
        // ends without a target here.
        case 7: return more ? std::move(result) : nullptr;
        default: return nullptr;
    }
}

// Support, ward and healing: each pass takes the last eligible unit of the AI side in the list
// that `wants` the spell.
std::unique_ptr<CCellList> LastOwnUnitPasses(const CCellList& list, const MagicRecord& record, int n,
                                             const std::function<bool(const UnitRecord&)>& wants) {
    auto result = std::make_unique<CCellList>();
    Picks picks;
    for (int pass = 0; pass < n; ++pass) {
        const UnitRecord* taken = nullptr;
        for (const CellRecord* r : list.Records()) {
            const UnitRecord* u = AiUnitAt(r->x, r->y);
            if (u == nullptr || !IsAiSide(*u)) continue;
            // Eligibility comes before `wants`, so a unit picked earlier uses its draw even when
            // it does not want the spell. Target kind 3 makes no draw and never takes a unit
            // twice.
            if (!picks.Eligible(*u, record.targetKind != 3)) continue;
            // Later matches overwrite earlier ones. If A and B both want a spell of target kind 3
            // and n is 2, the first pass takes B and the second takes A. In an area list in ring
            // order, the last unit is one of the farthest.
            if (wants(*u)) taken = u;
        }
        if (taken != nullptr) {
            result->Add(taken->cellX, taken->cellY);
            picks.Add(taken);
        }
    }
    return result;
}

}  // namespace

std::unique_ptr<CCellList> AiFirstStageTargets(int targetKind, const UnitRecord& unit, const MagicRecord& record,
                                               const WeaponSlot* carrier, int& n) {
    // Cleared first so that each early return leaves 0, whatever the caller passed in.
    n = 0;
    int reach = 0;
    int count = 0;
    BattleUnits().ActionReach(unit, record, carrier, reach, count);
    const plat::POINT at = AiCellOf(unit);
    switch (targetKind) {
        case 1:
        case 4:
        case 5:
            // These kinds need a real radius around the caster, so a whole-map range is refused.
            if (record.range == kWholeMap) return nullptr;
            n = targetKind == 4 ? reach : count;
            return AiAreaAround(&unit, at.x, at.y, record.range);
        case 2:
        case 3: {
            n = count;
            auto list = std::make_unique<CCellList>();
            // AI units are listed whether found or not, player units only once found. Both sides
            // go into one list, and the second stage sorts out which side the spell is for.
            const auto counts = [](const UnitRecord* u) { return u != nullptr && (IsAiSide(*u) || u->findState != 0); };
            if (record.range == kWholeMap) {
                // The whole-map list follows unit numbers and asks for no line of sight, while the
                // area below is in ring order and does. Order matters later, when ties and the
                // last match are decided.
                for (int i = kFirstUnit; i <= kLastUnit; ++i) {
                    const UnitRecord* u = UnitByNumber(i);
                    if (u != nullptr && AiIsOnMap(*u) && counts(u)) list->Add(u->cellX, u->cellY);
                }
                return list;
            }
            const std::unique_ptr<CCellList> area = AiAreaAround(&unit, at.x, at.y, record.range);
            for (const CellRecord* r : area->Records()) {
                if (counts(AiUnitAt(r->x, r->y))) list->Add(r->x, r->y);
            }
            return list;
        }
        case 6:
        case 7: {
            n = count;
            auto list = std::make_unique<CCellList>();
            const std::unique_ptr<CCellList> area = AiAreaAround(&unit, at.x, at.y, record.range);
            for (const CellRecord* r : area->Records()) {
                const UnitRecord* u = AiUnitAt(r->x, r->y);
                // A cell with a player unit that has not been found is listed as if it were empty,
                // so the choice does not give away that the AI's side could know of it.
                if (u == nullptr || (!IsAiSide(*u) && u->findState == 0)) list->Add(r->x, r->y);
            }
            return list;
        }
        case 8:
            // n stays 0 for this kind, so the area is the final answer and no second stage runs.
            if (HasCasterState(unit, record.id)) return nullptr;
            return AiAreaAround(&unit, at.x, at.y, reach);
        default: return nullptr;
    }
}

std::unique_ptr<CCellList> AiAttackMagicTargets(const CCellList& list, const UnitRecord& unit,
                                                const MagicRecord& record, const WeaponSlot* carrier, int n) {
    auto result = std::make_unique<CCellList>();
    Picks picks;
    for (int pass = 0; pass < n; ++pass) {
        const UnitRecord* lowest = nullptr;
        int lowestHp = kNoHp;
        for (const CellRecord* r : list.Records()) {
            const UnitRecord* u = AiUnitAt(r->x, r->y);
            // Player units not yet found are ignored even when their cell is in the list.
            if (u == nullptr || !IsFoundPlayerUnit(*u)) continue;
            if (!picks.Eligible(*u, record.targetKind == 2)) continue;
            // A tie keeps the earlier cell: with HP 40, 25 and 25 the second unit is taken.
            if (u->hp < lowestHp) {
                lowest = u;
                lowestHp = u->hp;
            }
        }
        if (lowest != nullptr) {
            result->Add(lowest->cellX, lowest->cellY);
            picks.Add(lowest);
        }
    }
    return Finish(std::move(result), unit, record, carrier, false);
}

std::unique_ptr<CCellList> AiHindranceMagicTargets(const CCellList& list, const UnitRecord& unit,
                                                   const MagicRecord& record, int magicId, const WeaponSlot* carrier,
                                                   int n) {
    auto result = std::make_unique<CCellList>();
    TacticalMap& map = TheTacticalMap();
    // This spell ignores n: it scores each cell once and picks a single one, without draws.
    if (magicId == kDispel) {
        int reach = 0;
        int count = 0;
        BattleUnits().ActionReach(unit, record, carrier, reach, count);
        const CHexMap hex(&map);
        const CellRecord* best = nullptr;
        int bestScore = 0;
        for (const CellRecord* r : list.Records()) {
            int score = 0;
            const std::unique_ptr<CCellList> around = hex.CellsWithin(r->x, r->y, reach);
            for (const CellRecord* c : around->Records()) {
                const CellState* s = map.StateAt(c->x, c->y);
                if (s != nullptr && IsLastingEffect(*s)) ++score;
                const UnitRecord* u = AiUnitAt(c->x, c->y);
                // A cell can score twice, for its effect and for its unit. An AI unit counts when
                // its bad states outnumber the good, and a unit of the other side when they do
                // not, which includes one with no states at all.
                if (u != nullptr && (IsAiSide(*u) ? AiBuffBalance(*u) == 0 : AiBuffBalance(*u) == 1)) ++score;
            }
            // At least one point is needed, and on a tie the earlier cell stays.
            if (score > bestScore) {
                best = r;
                bestScore = score;
            }
        }
        if (best != nullptr) result->Add(best->x, best->y);
        return Finish(std::move(result), unit, record, carrier, false);
    }
    Picks picks;
    for (int pass = 0; pass < n; ++pass) {
        const CellRecord* drawn = nullptr;
        const UnitRecord* lowest = nullptr;
        int lowestHp = kNoHp;
        for (const CellRecord* r : list.Records()) {
            const CellState* s = map.StateAt(r->x, r->y);
            const bool mistHere = s != nullptr && (s->effectType & 0xFF) == 13;
            // Spells 23 and 13 aim at cells, so each cell gets its own 50 % draw until one
            // succeeds: the first is taken half the time, the second a quarter. For 13, a cell
            // that already has effect 13 is passed without a draw.
            if ((magicId == 23 || (magicId == 13 && !mistHere)) && AiPercent(50)) {
                drawn = r;
                break;
            }
            const UnitRecord* u = AiUnitAt(r->x, r->y);
            if (u == nullptr || !IsFoundPlayerUnit(*u)) continue;
            // The draw for a repeated pick comes before the state test, so it is used even on a
            // unit that already has the state.
            if (!picks.Eligible(*u, record.targetKind != 3) || HasHindranceState(*u, magicId)) continue;
            if (u->hp < lowestHp) {
                lowest = u;
                lowestHp = u->hp;
            }
        }
        // One pass can add both a drawn cell and the weakest unit met before it. The cell goes
        // first, so for target kind 1 it becomes the centre of the area.
        if (drawn != nullptr) result->Add(drawn->x, drawn->y);
        if (lowest != nullptr) {
            result->Add(lowest->cellX, lowest->cellY);
            picks.Add(lowest);
        }
    }
    return Finish(std::move(result), unit, record, carrier, false);
}

std::unique_ptr<CCellList> AiSupportMagicTargets(const CCellList& list, const UnitRecord& unit,
                                                 const MagicRecord& record, int magicId, const WeaponSlot* carrier,
                                                 int n) {
    const bool secondLink = (magicId >= 44 && magicId <= 47) || magicId == 91;
    const bool firstLink = magicId == 7 || magicId == 29;
    if (secondLink || firstLink) {
        // Only unit numbers 1 to 72 may summon, and only while the link the spell would fill is
        // still empty.
        const int row = BattleUnits().UnitNumber(unit);
        if (row < 1 || row > kLastTripleRow) return nullptr;
        if ((secondLink ? unit.secondMemberKind : unit.thirdMemberKind) != 0) return nullptr;
        auto result = std::make_unique<CCellList>();
        const TacticalMap& map = TheTacticalMap();
        for (const CellRecord* r : list.Records()) {
            // The map's own unit entry is read here, so a cell the first stage listed despite an
            // unfound unit is still refused. The terrain byte is byte 9 of the row and must not be
            // 0.
            if (map.UnitAt(r->x, r->y) != 0 || TerrainAttrByte(1, 0, map.TerrainKind(r->x, r->y)) == 0) continue;
            result->Add(r->x, r->y);
            // One cell is enough whatever n says; being first in ring order, it is among the
            // nearest that fit.
            break;
        }
        return Finish(std::move(result), unit, record, carrier, true);
    }
    return Finish(
        LastOwnUnitPasses(list, record, n, [magicId](const UnitRecord& u) { return !HasSupportState(u, magicId); }),
        unit, record, carrier, true);
}

std::unique_ptr<CCellList> AiWardMagicTargets(const CCellList& list, const UnitRecord& unit, const MagicRecord& record,
                                              int magicId, const WeaponSlot* carrier, int n) {
    return Finish(
        LastOwnUnitPasses(list, record, n, [magicId](const UnitRecord& u) { return !HasWardState(u, magicId); }), unit,
        record, carrier, true);
}

std::unique_ptr<CCellList> AiHealingMagicTargets(const CCellList& list, const UnitRecord& unit,
                                                 const MagicRecord& record, int magicId, const WeaponSlot* carrier,
                                                 int n) {
    return Finish(
        LastOwnUnitPasses(list, record, n, [magicId](const UnitRecord& u) { return NeedsHealing(u, magicId); }), unit,
        record, carrier, true);
}

// Webs, control and silence are not in this list although AiBuffBalance counts them as bad, so
// spell 92 is not chosen for them alone.
int AiHasCurableCondition(const UnitRecord& u) {
    return u.asleep != 0 || u.paralysed != 0 || u.petrifiedTurns != 0 || u.frozen != 0 || u.confusedTurns != 0 ||
                   u.cursed != 0 || u.boundTurns != 0 || u.poisoned != 0
               ? 1
               : 0;
}

int AiBuffBalance(const UnitRecord& u) {
    int good = 0;
    const auto count = [](bool set) { return set ? 1 : 0; };
    good += count(u.blessed != 0) + count(u.invisibleTurns != 0);
    // Each enchanted weapon adds one, so these slots alone can outweigh several bad states.
    for (int s = 0; s < 8; ++s) good += count(u.weapons[static_cast<std::size_t>(s)].enchantTurns != 0);
    good += count(u.shieldTurns != 0) + count(u.holyShieldTurns != 0) + count(u.mirageTurns != 0) +
            count(u.resistTurns != 0) + count(u.windTurns != 0) + count(u.speed == 1) + count(u.statue != 0) +
            count(u.regenerating != 0) + count(u.detectKind != 0) + count(u.dangerCallTurns != 0);
    const int bad = count(u.poisoned != 0) + count(u.boundTurns != 0) + count(u.controlTurns != 0) +
                    count(u.webTurns != 0) + count(u.speed == 2) + count(u.silenceTurns != 0);
    // A tie counts as good. A blessed unit with two enchanted weapons that is poisoned and webbed
    // has 3 against 2 and gives 1; so does a unit with 0 against 0.
    return good >= bad ? 1 : 0;
}
