// The enemy AI's spell choice for the five kinds of magic action: the kind's spells in priority
// order, from a magic slot first and else from an item that carries it, each try a 40 % draw,
// then the spell's targets.
#include <span>

#include "battle/rules/BattleQueries.h"
#include "battle/rules/UnitData.h"
#include "battle/turns/AiDecisions.h"
#include "battle/turns/AiGeometry.h"
#include "battle/turns/AiMagicTargets.h"
#include "battle/turns/AiServices.h"

namespace {

constexpr int kTryPercent = 40;
constexpr int kItemSlots = 8;

// clang-format off
constexpr std::uint8_t kAttackSpells[] = {50, 97, 49, 48, 40, 39, 38, 31, 30, 24, 19, 71, 1};
constexpr std::uint8_t kHindranceSpells[] = {94, 89, 36, 33, 32, 22, 76, 41, 26, 21, 23, 13, 6, 2, 61, 8};
constexpr std::uint8_t kSupportSpells[] = {47, 45, 44, 46, 91, 9, 12, 29, 98, 10, 93, 53, 17, 16, 20, 15, 4, 63, 56,
                                           7, 27, 28, 81};
constexpr std::uint8_t kWardSpells[] = {5, 57, 42, 43, 84, 85};
constexpr std::uint8_t kHealingSpells[] = {88, 92, 77, 75, 69, 68, 64, 58, 3, 74, 59, 60, 80, 66, 54};
// clang-format on

std::span<const std::uint8_t> SpellsOfKind(int kind) {
    // The spans view arrays with static lifetime, so they stay valid after the return. An unknown
    // kind gives an empty span, which ends in no choice instead of an error.
    switch (kind) {
        case aiact::kAttackMagic: return kAttackSpells;
        case aiact::kHindranceMagic: return kHindranceSpells;
        case aiact::kSupportMagic: return kSupportSpells;
        case aiact::kWardMagic: return kWardSpells;
        case aiact::kHealingMagic: return kHealingSpells;
        default: return {};
    }
}

// Support spells that bring a new member: a carried member of a triple does not cast them.
bool BringsMember(int magic) {
    switch (magic) {
        case 7:
        case 29:
        case 44:
        case 45:
        case 46:
        case 47:
        case 91: return true;
        default: return false;
    }
}

// The test concerns support magic only: the same spell id under another kind is never skipped.
// Being carried in either way is enough to skip.
bool SkipsAsCarried(int kind, int magic, const UnitRecord& unit) {
    if (kind != aiact::kSupportMagic || !BringsMember(magic)) return false;
    const CUnitData& units = BattleUnits();
    return units.IsCarriedB(unit, 0) != 0 || units.IsCarriedA(unit, 0) != 0;
}

// The first slot or item that may cast the spell, or -1. Every holder tried makes its draw.
int FindCaster(int kind, int magic, const UnitRecord& unit) {
    const CUnitData& units = BattleUnits();
    const MagicRecord& record = units.MagicOf(static_cast<std::size_t>(magic));
    // A failed draw or too little AP moves on to the next holder of the same spell, and after the
    // magic slots to the items. With one affordable slot and one affordable item, the chance of a
    // cast is 0.4 + 0.6 * 0.4 = 64 %.
    for (int s = 0; s < UnitRecord::kMagicSlots; ++s) {
        if (unit.magic[static_cast<std::size_t>(s)] != magic) continue;
        // The draw comes before the carried, AP and supply tests, so a holder that could not cast
        // still uses one. Testing first would shift every later draw of the generator.
        const bool drawn = AiPercent(kTryPercent);
        if (!drawn || SkipsAsCarried(kind, magic, unit)) continue;
        // AP is held against the AI's own estimate, but supply against the unit data's cost of the
        // spell.
        if (unit.ap >= AiMagicCost(unit, record) && units.MagicCost(unit, record) <= unit.supply) return s;
    }
    for (int s = 0; s < kItemSlots; ++s) {
        const WeaponSlot& w = unit.weapons[static_cast<std::size_t>(s)];
        // An empty slot, another spell or spent charges are passed over before the draw and use
        // none. Supply is not tested for an item; its charges take that place.
        if (w.weapon == 0 || units.WeaponOf(w.weapon).spell != magic || w.spellCharges == 0) continue;
        const bool drawn = AiPercent(kTryPercent);
        if (!drawn || SkipsAsCarried(kind, magic, unit)) continue;
        if (unit.ap >= AiMagicCost(unit, record)) return kAiItemChoice + s;
    }
    return -1;
}

std::unique_ptr<CCellList> SecondStage(int kind, const CCellList& list, const UnitRecord& unit,
                                       const MagicRecord& record, int magic, const WeaponSlot* carrier, int n) {
    switch (kind) {
        case aiact::kAttackMagic: return AiAttackMagicTargets(list, unit, record, carrier, n);
        case aiact::kHindranceMagic: return AiHindranceMagicTargets(list, unit, record, magic, carrier, n);
        case aiact::kSupportMagic: return AiSupportMagicTargets(list, unit, record, magic, carrier, n);
        case aiact::kWardMagic: return AiWardMagicTargets(list, unit, record, magic, carrier, n);
        case aiact::kHealingMagic: return AiHealingMagicTargets(list, unit, record, magic, carrier, n);
        default: return nullptr;
    }
}

}  // namespace

std::unique_ptr<CCellList> AiChooseMagicOfKind(int kind, UnitRecord& unit, int, int& choice, int& seen) {
    // This leaves before FindCaster runs, so a unit barred from magic makes none of the 40 %
    // draws.
    if (AiUnitCanThink(unit) == 0 || unit.refusingMagic != 0 || unit.distortionTurns != 0 || unit.punished != 0) {
        return nullptr;
    }
    int magic = 0;
    int found = -1;
    // The first spell with a caster is final. If it then finds no target the whole choice fails,
    // and the spells after it in the list are not tried.
    for (const std::uint8_t m : SpellsOfKind(kind)) {
        found = FindCaster(kind, m, unit);
        if (found >= 0) {
            magic = m;
            break;
        }
    }
    if (found < 0) return nullptr;
    const MagicRecord& record = BattleUnits().MagicOf(static_cast<std::size_t>(magic));
    // Decodes the choice number: 103 is the item in weapon slot 3, while a value below 100 is a
    // magic slot and has no carrier. The carrier is handed on because reach and target count are
    // worked out with it.
    const WeaponSlot* carrier =
        found >= kAiItemChoice ? &unit.weapons[static_cast<std::size_t>(found - kAiItemChoice)] : nullptr;
    int n = 0;
    std::unique_ptr<CCellList> first = AiFirstStageTargets(record.targetKind, unit, record, carrier, n);
    if (!first) return nullptr;
    // An n of 0 means the first stage's list is already the answer, as for target kind 8.
    // Otherwise the kind's own second stage narrows it with up to n passes.
    std::unique_ptr<CCellList> answer =
        n == 0 ? std::move(first) : SecondStage(kind, *first, unit, record, magic, carrier, n);
    if (!answer) return nullptr;
    // Both outputs are written only on success; after nullptr they hold whatever the caller put
    // there, so the list must be checked first.
    choice = found;
    seen = unit.findState != 0 ? 1 : 0;
    return answer;
}

// This and the four wrappers below differ only in the kind they pass, which selects both the spell
// list and the second stage.
std::unique_ptr<CCellList> AiChooseMagic(UnitRecord& unit, int code, int& choice, int& seen) {
    return AiChooseMagicOfKind(aiact::kAttackMagic, unit, code, choice, seen);
}
std::unique_ptr<CCellList> AiChooseAction1(UnitRecord& unit, int code, int& choice, int& seen) {
    return AiChooseMagicOfKind(aiact::kHindranceMagic, unit, code, choice, seen);
}
std::unique_ptr<CCellList> AiChooseAction2(UnitRecord& unit, int code, int& choice, int& seen) {
    return AiChooseMagicOfKind(aiact::kSupportMagic, unit, code, choice, seen);
}
std::unique_ptr<CCellList> AiChooseAction3(UnitRecord& unit, int code, int& choice, int& seen) {
    return AiChooseMagicOfKind(aiact::kWardMagic, unit, code, choice, seen);
}
std::unique_ptr<CCellList> AiChooseAction4(UnitRecord& unit, int code, int& choice, int& seen) {
    return AiChooseMagicOfKind(aiact::kHealingMagic, unit, code, choice, seen);
}
