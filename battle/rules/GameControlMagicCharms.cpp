// The one-pass handlers of charms and cures, of the spells on the caster alone, Invisibility,
// Enchant Weapon and Move Illusion.
#include <algorithm>
#include <array>

#include "battle/rules/Animations.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/MagicCasting.h"
#include "battle/rules/MagicCodes.h"
#include "battle/rules/MagicTexts.h"
#include "battle/rules/UnitData.h"

namespace magic {

// Walks the cells in list order, animates each one, and calls the effect only where a unit stands.
// The tests for immunity or resistance belong to the effect, so a unit that turns the spell away
// is still animated.
void ForEachTargetCell(GameControl& control, UnitRecord& caster, const MagicRecord& record, const CCellList& cells,
                       Delay delay, const std::function<void(UnitRecord& unit)>& effect, bool pump) {
    const CUnitData& units = control.Units();
    // An empty list has no first record. The origin is then 0,0 and the loop does not run.
    const CellRecord* first = cells.GetAt(0);
    const plat::POINT origin = first != nullptr ? first->Point() : plat::POINT{0, 0};
    Animator animator(record.animation);
    for (int k = 0; k < cells.GetSize(); ++k) {
        if (pump) PumpSound();
        const plat::POINT cell = cells.GetAt(k)->Point();
        UnitRecord* unit = UnitOnCell(units, cell.x, cell.y);
        // The animation is requested before the effect changes the unit. CastInvisibility needs
        // the opposite order and so has its own loop.
        animator.Play(cell, unit, DelayOf(delay, k, cell, origin, {caster.cellX, caster.cellY}));
        if (unit != nullptr) effect(*unit);
    }
}

}  // namespace magic

namespace {

using magic::Delay;
using magic::Tenth;

// What a charm or cure changes on a unit that passes the gate (p the spell's power).
using Change = void (*)(const CUnitData& units, UnitRecord& unit, int power);

// One row per code: when its animations start and what it does to a unit. The gate, the experience
// and the find state are left to CastCharm, so a change function only writes the unit's fields.
struct Charm {
    int code = 0;
    Delay delay = Delay::kFiveK;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    Change change = nullptr;
};

// Stores both maxima on the unit, cut to eight bits. Call it after the state has been changed, so
// that the stored values are worked out from the new state and not the old one.
void RecomputeMaxPoints(const CUnitData& units, UnitRecord& u) {
    u.maxAp = static_cast<std::uint8_t>(units.MaxAP(u));
    u.maxPp = static_cast<std::uint8_t>(units.MaxPP(u));
}

// Clears the three speed fields together, so that no turns or power are left over for a speed that
// has ended.
void EndSpeed(UnitRecord& u) {
    u.speed = 0;
    u.speedTurns = 0;
    u.speedPower = 0;
}

// Shared by Awakening and Divine Awakening, which differ only in their codes. The power is unused:
// no roll is made and waking cannot fail once the gate is passed.
void Awake(const CUnitData& units, UnitRecord& u, int) {
    u.asleep = 0;
    RecomputeMaxPoints(units, u);
}

// Charms and cures in the order of their codes.
const Charm& CharmOf(int code) {
    // Built on the first call and kept, so the reference returned below stays valid. The size must
    // match the number of rows.
    static const std::array<Charm, 18> table = {
        Charm{magic::kAwakening, Delay::kFiveD, &Awake},
        Charm{magic::kWizardShield, Delay::kTwoK,
              [](const CUnitData& units, UnitRecord& u, int p) {
                  // Gaia writes the same three fields with kind 2, so a unit holds one of the two
                  // shields and the later cast replaces the earlier.
                  u.shieldKind = 1;
                  // The turn counts in this table are stored in eight bits, so a value above 255
                  // would wrap.
                  u.shieldTurns = static_cast<std::uint8_t>(units.MagicValue(magic::kWizardShield, p));
                  u.shieldPower = Tenth(p);
              }},
        Charm{magic::kResistMagic, Delay::kTwoK,
              [](const CUnitData& units, UnitRecord& u, int p) {
                  u.resistTurns = static_cast<std::uint8_t>(units.MagicValue(magic::kResistMagic, p));
                  // Kept as the strength that DespellUnit later rolls against; the other powers
                  // stored through Tenth serve it in the same way.
                  u.resistPower = Tenth(p);
              }},
        Charm{magic::kGaia, Delay::kTwoK,
              [](const CUnitData& units, UnitRecord& u, int p) {
                  u.shieldKind = 2;
                  u.shieldTurns = static_cast<std::uint8_t>(units.MagicValue(magic::kGaia, p));
                  u.shieldPower = Tenth(p);
              }},
        Charm{magic::kWindProtection, Delay::kTwoK,
              [](const CUnitData& units, UnitRecord& u, int p) {
                  u.windTurns = static_cast<std::uint8_t>(units.MagicValue(magic::kWindProtection, p));
                  u.windPower = Tenth(p);
              }},
        Charm{magic::kHaste, Delay::kTwoK,
              [](const CUnitData& units, UnitRecord& u, int p) {
                  // On a slowed unit the spell only lifts the slow; it takes a second cast to make
                  // the unit fast. On a unit already hasted it sets the turns and the power anew.
                  if (u.speed == magic::kSlowed) {
                      EndSpeed(u);
                  } else {
                      u.speed = magic::kHasted;
                      u.speedTurns = static_cast<std::uint8_t>(units.MagicValue(magic::kHaste, p));
                      u.speedPower = Tenth(p);
                  }
                  RecomputeMaxPoints(units, u);
              }},
        Charm{magic::kBless, Delay::kFiveK,
              [](const CUnitData& units, UnitRecord& u, int p) {
                  // The field holds the tenth of the power, not a plain flag. No turn count is set
                  // with it.
                  u.blessed = Tenth(p);
                  u.blessBonus = Tenth(p);
                  RecomputeMaxPoints(units, u);
              }},
        Charm{magic::kDivineAwakening, Delay::kFiveD, &Awake},
        Charm{magic::kWhiteShield, Delay::kFiveK,
              [](const CUnitData& units, UnitRecord& u, int p) {
                  // Silver Shield uses the same fields with another kind, so the two wards replace
                  // each other and do not add up.
                  u.holyShieldKind = magic::kWhiteWard;
                  u.holyShieldTurns = static_cast<std::uint8_t>(units.MagicValue(magic::kWhiteShield, p));
                  u.holyShieldPower = Tenth(p);
              }},
        Charm{magic::kCounteractPoison, Delay::kFiveK,
              [](const CUnitData&, UnitRecord& u, int) {
                  // The cure needs no roll, unlike Despell Magic, which must beat the stored
                  // poison power.
                  u.poisoned = 0;
                  u.poisonPower = 0;
              }},
        Charm{magic::kRemoveParalysis, Delay::kFiveK,
              [](const CUnitData& units, UnitRecord& u, int) {
                  u.paralysed = 0;
                  // Called after the field is cleared, so the flags are worked out without the
                  // paralysis. The cures below keep the same order.
                  units.StatusFlags(u);
              }},
        Charm{magic::kTranquilMind, Delay::kFiveK,
              [](const CUnitData& units, UnitRecord& u, int) {
                  u.confusedTurns = 0;  // the saved behaviour is not put back
                  units.StatusFlags(u);
              }},
        Charm{magic::kRegeneration, Delay::kFiveK,
              [](const CUnitData&, UnitRecord& u, int p) {
                  // A flag and a power, with no turn count set here.
                  u.regenerating = 1;
                  u.regenerationPower = Tenth(p);
              }},
        Charm{magic::kRemoveStone, Delay::kFiveK,
              [](const CUnitData& units, UnitRecord& u, int) {
                  u.petrifiedTurns = 0;
                  units.StatusFlags(u);
              }},
        Charm{magic::kRemoveCurse, Delay::kFiveK,
              [](const CUnitData& units, UnitRecord& u, int) {
                  u.cursed = 0;
                  units.StatusFlags(u);
              }},
        Charm{magic::kRecover, Delay::kFiveK,
              [](const CUnitData& units, UnitRecord& u, int) {
                  // Must precede the two recomputations at the end, which should see the unit
                  // without its conditions.
                  magic::EndConditions(u);
                  if (u.speed == magic::kSlowed) EndSpeed(u);  // a haste stays
                  RecomputeMaxPoints(units, u);
                  units.StatusFlags(u);
              }},
        Charm{magic::kSilverShield, Delay::kFiveK,
              [](const CUnitData& units, UnitRecord& u, int p) {
                  // While this kind is set, Frozen Over does not freeze the unit and the Paralyze
                  // Cloud does not paralyse it when laid. The white ward gives neither protection.
                  u.holyShieldKind = magic::kSilverWard;
                  u.holyShieldTurns = static_cast<std::uint8_t>(units.MagicValue(magic::kSilverShield, p));
                  u.holyShieldPower = Tenth(p);
              }},
        Charm{magic::kDangerCall, Delay::kFiveK,
              [](const CUnitData& units, UnitRecord& u, int p) {
                  u.dangerCallTurns = static_cast<std::uint8_t>(units.MagicValue(magic::kDangerCall, p));
                  u.dangerCallPower = Tenth(p);
              }},
    };
    // The result of the search is used unchecked, so a code passed in must have a row in the
    // table.
    return *std::find_if(table.begin(), table.end(), [code](const Charm& c) { return c.code == code; });
}

// Shared body of the charm handlers. The power is worked out once for all targets, and the result
// is 1 even if no unit was reached.
int CastCharm(GameControl& control, int code, UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
              const CCellList& cells) {
    const Charm& charm = CharmOf(code);
    const CUnitData& units = control.Units();
    const int power = control.MagicPower(code, caster, slot);
    magic::ForEachTargetCell(control, caster, record, cells, charm.delay, [&](UnitRecord& unit) {
        // A unit stopped by the gate gives the caster no experience, though its animation has
        // already been requested.
        if (!magic::PassesGate(units, unit, record)) return;
        // Gained once for each unit that is changed, so a charm cast over three willing units
        // counts three times.
        units.GainExpPie3(caster);
        units.GainExpSpi3(caster);
        charm.change(units, unit, power);
        // The armour charms change what the other side sees of the unit.
        if (code == magic::kWizardShield || code == magic::kGaia) control.UpdateFindState(unit, 0);
    });
    return 1;
}

}  // namespace

// Each handler only ties a member function to its code, which must have a row in the table of
// CharmOf.
#define VRX_CHARM_HANDLER(Name, code)                                                            \
    int GameControl::Name(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot, \
                          const CCellList& cells) {                                              \
        return CastCharm(*this, code, caster, record, slot, cells);                              \
    }
VRX_CHARM_HANDLER(CastAwakening, magic::kAwakening)
VRX_CHARM_HANDLER(CastWizardShield, magic::kWizardShield)
VRX_CHARM_HANDLER(CastResistMagic, magic::kResistMagic)
VRX_CHARM_HANDLER(CastGaia, magic::kGaia)
VRX_CHARM_HANDLER(CastWindProtection, magic::kWindProtection)
VRX_CHARM_HANDLER(CastHaste, magic::kHaste)
VRX_CHARM_HANDLER(CastBless, magic::kBless)
VRX_CHARM_HANDLER(CastDivineAwakening, magic::kDivineAwakening)
VRX_CHARM_HANDLER(CastWhiteShield, magic::kWhiteShield)
VRX_CHARM_HANDLER(CastCounteractPoison, magic::kCounteractPoison)
VRX_CHARM_HANDLER(CastRemoveParalysis, magic::kRemoveParalysis)
VRX_CHARM_HANDLER(CastTranquilMind, magic::kTranquilMind)
VRX_CHARM_HANDLER(CastRegeneration, magic::kRegeneration)
VRX_CHARM_HANDLER(CastRemoveStone, magic::kRemoveStone)
VRX_CHARM_HANDLER(CastRemoveCurse, magic::kRemoveCurse)
VRX_CHARM_HANDLER(CastRecover, magic::kRecover)
VRX_CHARM_HANDLER(CastSilverShield, magic::kSilverShield)
VRX_CHARM_HANDLER(CastDangerCall, magic::kDangerCall)
#undef VRX_CHARM_HANDLER

// ---- spells on the caster alone: the animation at the caster's cell, with the caster

namespace {

void AnimateOnCaster(UnitRecord& caster, const MagicRecord& record) {
    PlayAnimation({caster.cellX, caster.cellY}, &caster, record.animation, 0, 1);
}

}  // namespace

// Takes neither slot nor cells: the caster is the target and no power is computed.
int GameControl::CastDetectMagic(UnitRecord& caster, const MagicRecord& record, const WeaponSlot*, const CCellList&) {
    const CUnitData& units = Units();
    AnimateOnCaster(caster, record);
    // Tested after the animation, so an immune caster still sees the spell play but gains neither
    // detection nor experience.
    if (magic::IsImmune(units, caster, record)) return 1;
    // The power passed is 0, so the duration does not depend on how strong the caster is.
    caster.detectTurns = static_cast<std::uint8_t>(units.MagicValue(magic::kDetectMagic, 0));
    caster.detectKind = 1;
    units.GainExpPie3(caster);
    units.GainExpSpi3(caster);
    // Comes after the detection fields are set, so that the sight is worked out with them in
    // place.
    UpdateSight(caster, 1, 0);
    return 1;
}

// Differs from Detect Magic in more than its kind: an immune caster gets no animation, and no
// experience is given.
int GameControl::CastDivineDetectMagic(UnitRecord& caster, const MagicRecord& record, const WeaponSlot*,
                                       const CCellList&) {
    const CUnitData& units = Units();
    if (magic::IsImmune(units, caster, record)) return 1;
    caster.detectTurns = static_cast<std::uint8_t>(units.MagicValue(magic::kDivineDetectMagic, 0));
    // Shares the fields of Detect Magic, so the later of the two casts decides the kind and the
    // turns.
    caster.detectKind = 2;
    UpdateSight(caster, 1, 0);
    AnimateOnCaster(caster, record);
    return 1;
}

// The mirage replaces an earlier one: turns, power and images are all written anew, not added.
int GameControl::CastMagicMirage(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                                 const CCellList&) {
    const CUnitData& units = Units();
    AnimateOnCaster(caster, record);
    if (!magic::PassesGate(units, caster, record)) return 1;
    const int power = MagicPower(magic::kMagicMirage, caster, slot);
    caster.mirageTurns = static_cast<std::uint8_t>(units.MagicValue(magic::kMagicMirage, power));
    caster.miragePower = magic::Tenth(power);
    // Three images and one more for each full ten of power, at most nine: power 45 gives 7, and
    // from power 60 on the result stays at 9.
    caster.mirageImages = static_cast<std::uint8_t>(std::min(power / 10 + 3, 9));
    units.GainExpPie3(caster);
    units.GainExpSpi3(caster);
    return 1;
}

int GameControl::CastRefuseMagic(UnitRecord& caster, const MagicRecord& record, const WeaponSlot*, const CCellList&) {
    const CUnitData& units = Units();
    AnimateOnCaster(caster, record);
    // A unit already refusing magic may refuse it again; Distortion keeps it out of reach.
    if (magic::IsImmune(units, caster, record) || caster.distortionTurns != 0) return 1;
    // From now on DespellUnit leaves the unit's magical states alone, and the Paralyze Cloud does
    // not paralyse it when laid.
    caster.refusingMagic = 1;
    units.StatusFlags(caster);
    return 1;
}

int GameControl::CastStatue(UnitRecord& caster, const MagicRecord& record, const WeaponSlot*, const CCellList&) {
    const CUnitData& units = Units();
    AnimateOnCaster(caster, record);
    if (!magic::PassesGate(units, caster, record)) return 1;
    // No turns or power are stored, so DespellUnit rolls against a value of the unit itself to end
    // it.
    caster.statue = 1;
    units.StatusFlags(caster);
    return 1;
}

// ---- Invisibility, Enchant Weapon, Move Illusion

int GameControl::CastInvisibility(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                                  const CCellList& cells) {
    const CUnitData& units = Units();
    const int power = MagicPower(magic::kInvisibility, caster, slot);
    magic::Animator animator(record.animation);
    for (int k = 0; k < cells.GetSize(); ++k) {
        const plat::POINT cell = cells.GetAt(k)->Point();
        UnitRecord* unit = magic::UnitOnCell(units, cell.x, cell.y);
        // The gate guards only the change of the unit; the animation below plays for each cell,
        // empty ones included.
        if (unit != nullptr && magic::PassesGate(units, *unit, record)) {
            units.GainExpPie3(caster);
            units.GainExpSpi3(caster);
            unit->invisibleTurns = static_cast<std::uint8_t>(units.MagicValue(magic::kInvisibility, power));
            unit->invisiblePower = magic::Tenth(power);
            // Reset first, so that UpdateFindState starts from zero and not from the state the
            // unit had while visible.
            unit->findState = 0;
            UpdateFindState(*unit, 0);
            magic::MarkUnitMarkersDirty();
        }
        // The unit vanishes before its animation plays.
        animator.Play(cell, unit, 2 * k);
    }
    BattleServices& services = TheBattleServices();
    // The service is optional and is called only when one has been set.
    if (services.redrawMinimapUnits) services.redrawMinimapUnits();
    // Done once more after the loop, so the markers are renewed even if no unit was changed.
    magic::MarkUnitMarkersDirty();
    return 1;
}

// Returns 1 only if a player unit had a weapon enchanted. A cast that reached only enemy units
// returns 0, even if their weapons were enchanted.
int GameControl::CastEnchantWeapon(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                                   const CCellList& cells) {
    const CUnitData& units = Units();
    const int power = MagicPower(magic::kEnchantWeapon, caster, slot);
    // Worked out once, so all weapons of one cast keep their enchantment for the same number of
    // turns.
    const auto turns = static_cast<std::uint8_t>(units.MagicValue(magic::kEnchantWeapon, power));
    int enchanted = 0;
    for (int k = 0; k < cells.GetSize(); ++k) {
        const plat::POINT cell = cells.GetAt(k)->Point();
        UnitRecord* unit = magic::UnitOnCell(units, cell.x, cell.y);
        if (unit == nullptr || !magic::PassesGate(units, *unit, record)) continue;
        // Comes before the slot is chosen, so passing the gate is enough for the experience.
        units.GainExpPie3(caster);
        units.GainExpSpi3(caster);
        WeaponSlot* chosen = nullptr;
        const bool playerUnit = magic::IsPlayerUnit(units, *unit);
        if (!playerUnit) {
            // The first weapon in a hand that carries no enchantment.
            for (int s = 0; s < 8 && chosen == nullptr; ++s) {
                WeaponSlot& w = unit->weapons[static_cast<std::size_t>(s)];
                // Slots with no hand set are passed over, and so are weapons already enchanted. If
                // none is left, the unit gets nothing.
                if (w.hand != 0 && w.enchantTurns == 0) chosen = &w;
            }
        } else {
            BattleServices& services = TheBattleServices();
            // Without a service the choice is -1, which counts as no slot chosen.
            const int choice = services.chooseEnchantSlot ? services.chooseEnchantSlot(*unit) : -1;
            // Only 0 to 7 index the weapon array; any other answer leaves the unit without an
            // enchantment. A chosen weapon that is already enchanted gets the new turns and power.
            if (choice >= 0 && choice < 8) chosen = &unit->weapons[static_cast<std::size_t>(choice)];
        }
        // No animation plays for a unit that ended up without a chosen slot.
        if (chosen == nullptr) continue;
        chosen->enchantTurns = turns;
        chosen->enchantPower = magic::Tenth(power);
        PlayAnimation(cell, unit, record.animation, 2 * k, 1);
        if (playerUnit) ++enchanted;
    }
    return enchanted > 0 ? 1 : 0;
}

// Acts on the first cell of the list only, which therefore must not be empty.
int GameControl::CastMoveIllusion(UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                                  const CCellList& cells) {
    const CUnitData& units = Units();
    const plat::POINT cell = cells.GetAt(0)->Point();
    UnitRecord* unit = magic::UnitOnCell(units, cell.x, cell.y);
    // Played before the target is tested, so it also shows when the spell is refused.
    PlayAnimation(cell, unit, record.animation, 1, 1);
    // Refused for an empty cell, for a unit that is not an illusion and for an illusion of the
    // other side. The null test has to come first, as the other two read the unit.
    if (unit == nullptr || units.IsCarriedA(*unit, magic::kThirdIllusion) == 0 ||
        magic::SideOf(units, *unit) != magic::SideOf(units, caster)) {
        magic::ShowRuleNotice(magic::kTextNoEffectOnUnit);
        return 1;
    }
    units.GainExpPie3(caster);
    units.GainExpSpi3(caster);
    if (magic::IsPlayerUnit(units, *unit)) unit->blockMask = 191;
    // Ten points and one more for each full ten of power: power 45 gives 14. The value is written
    // directly, so a later RecomputeMaxPoints on the unit replaces it with the result of MaxAP.
    unit->maxAp = static_cast<std::uint8_t>(MagicPower(magic::kMoveIllusion, caster, slot) / 10 + 10);
    return 1;
}
