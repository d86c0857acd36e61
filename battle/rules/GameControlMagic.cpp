// The dispatch of the magic effect codes and the rolls every spell shares.
#include <algorithm>
#include <array>

#include "app/MainWindow.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/MagicCasting.h"
#include "battle/rules/MagicCodes.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"

namespace {

using Handler = GameControl::MagicHandler;

// Codes 1-98 by code - 1. The nine codes without an effect of their own stay null; 42 and 84
// share the refusal, 43 and 85 the statue.
std::array<Handler, magic::kLastCode> BuildHandlerTable() {
    using G = GameControl;
    // The empty braces set every entry to null first. Without them the codes skipped below would
    // hold indeterminate pointers, which the null test in CastMagic could not catch.
    std::array<Handler, magic::kLastCode> t{};
    // Stores at code - 1 with no range check, so a code given here must lie in 1 to kLastCode.
    // Setting the same code twice silently keeps the later handler.
    auto set = [&t](int code, Handler h) { t[static_cast<std::size_t>(code - 1)] = h; };
    set(1, &G::CastWizardArrow);
    set(2, &G::CastFragrantSleep);
    set(3, &G::CastAwakening);
    set(4, &G::CastWizardShield);
    set(5, &G::CastDetectMagic);
    set(6, &G::CastWizardMagic);
    set(7, &G::CastIllusion);
    set(8, &G::CastStrangeHaze);
    set(9, &G::CastInvisibility);
    set(10, &G::CastEnchantWeapon);
    set(11, &G::CastMoveIllusion);
    set(12, &G::CastMagicMirage);
    set(13, &G::CastPoisonMist);
    set(15, &G::CastResistMagic);
    set(16, &G::CastGaia);
    set(17, &G::CastWindProtection);
    set(18, &G::CastLightningDance);
    set(19, &G::CastFireExplosion);
    set(20, &G::CastHaste);
    set(21, &G::CastSlow);
    set(22, &G::CastDespellMagic);
    set(23, &G::CastStoneVise);
    set(24, &G::CastColdStorm);
    set(26, &G::CastDelayedBlastIntensiveExplosion);
    set(27, &G::CastExpedition);
    set(28, &G::CastReproducePlants);
    set(29, &G::CastWizardEye);
    set(30, &G::CastWallOfFlame);
    set(31, &G::CastWallOfColdStorm);
    set(32, &G::CastParalyzeCloud);
    set(33, &G::CastConfusion);
    set(34, &G::CastDestruction);
    set(35, &G::CastDimensionGate);
    set(36, &G::CastStoneCourt);
    set(37, &G::CastFrozenOver);
    set(38, &G::CastFireRage);
    set(39, &G::CastThunderbolt);
    set(40, &G::CastAbsoluteZero);
    set(41, &G::CastEarthQuake);
    set(42, &G::CastRefuseMagic);
    set(43, &G::CastStatue);
    set(44, &G::CastSummonEarthElemental);
    set(45, &G::CastSummonWindElemental);
    set(46, &G::CastSummonWaterElemental);
    set(47, &G::CastSummonFireElemental);
    set(48, &G::CastDisintegration);
    set(49, &G::CastDeathSpell);
    set(50, &G::CastShootingStar);
    set(52, &G::CastCallHead);
    set(53, &G::CastDistortion);
    set(54, &G::CastCureLight);
    set(55, &G::CastHolyLight);
    set(56, &G::CastBless);
    set(57, &G::CastDivineDetectMagic);
    set(58, &G::CastDivineAwakening);
    set(59, &G::CastHealLightWounds);
    set(60, &G::CastFirstAid);
    set(61, &G::CastDemonScream);
    set(62, &G::CastStriking);
    set(63, &G::CastWhiteShield);
    set(64, &G::CastCounteractPoison);
    set(65, &G::CastSilence);
    set(66, &G::CastCureSerious);
    set(67, &G::CastHolyCourt);
    set(68, &G::CastRemoveParalysis);
    set(69, &G::CastTranquilMind);
    set(70, &G::CastRegeneration);
    set(71, &G::CastHellFire);
    set(73, &G::CastHoldMonster);
    set(74, &G::CastHealSeriousWounds);
    set(75, &G::CastRemoveStone);
    set(76, &G::CastCurse);
    set(77, &G::CastRemoveCurse);
    set(79, &G::CastSanctuary);
    set(80, &G::CastCureCritical);
    set(81, &G::CastRegionalSilence);
    set(84, &G::CastRefuseMagic);
    set(85, &G::CastStatue);
    set(86, &G::CastHolyCastle);
    set(87, &G::CastMonsterControl);
    set(88, &G::CastHealCriticalWounds);
    set(89, &G::CastDisaster);
    set(91, &G::CastSummonDemonicKnight);
    set(92, &G::CastRecover);
    set(93, &G::CastSilverShield);
    set(94, &G::CastDivinePunishment);
    set(96, &G::CastWish);
    set(97, &G::CastHolySpirit);
    set(98, &G::CastDangerCall);
    return t;
}

}  // namespace

// Null means either a code out of range or a code with no effect of its own; the two look alike to
// the caller, which must test before calling through the pointer.
GameControl::MagicHandler GameControl::HandlerOf(int code) {
    // Built on the first call and shared by all later ones.
    static const std::array<Handler, magic::kLastCode> table = BuildHandlerTable();
    // Has to come before the lookup: code 0 would turn into a huge index after the cast.
    if (code < 1 || code > magic::kLastCode) return nullptr;
    return table[static_cast<std::size_t>(code - 1)];
}

// Returns 0 for a punished caster and otherwise 1, even when the code has no handler; only the
// enchant weapon code reports its handler's own answer.
int GameControl::CastMagic(int code, UnitRecord& caster, const MagicRecord& record, const WeaponSlot* slot,
                           const CCellList& cells) {
    // Leaves before the experience gain and the marker update, so a refused cast changes nothing
    // here.
    if (caster.punished != 0) return 0;
    const CUnitData& units = Units();
    // Experience is credited before the handler runs and does not depend on whether the spell
    // takes effect.
    if (code < magic::kFirstDivineCode) {
        units.GainExpWisSpi3(caster);
    } else {
        units.GainExpPieSpi3(caster);
    }
    int result = 1;
    // Every handler starts from the list's first cell; a caller that passes no cell gets the
    // credit and the cost but no effect.
    const MagicHandler handler = HandlerOf(code);
    if (handler != nullptr) {
        const int answer = cells.IsEmpty() ? 0 : (this->*handler)(caster, record, slot, cells);
        // With an empty cell list the answer is 0, so this code then returns 0 where the others
        // still return 1.
        if (code == magic::kEnchantWeapon) result = answer;
    }
    magic::MarkUnitMarkersDirty();
    return result;
}

// The cost depends on the effect lying on the caster's own cell, not on the target's. Without a
// cell state the record's cost stands.
int GameControl::GetMagicCost(const UnitRecord& unit, const MagicRecord& record) {
    int cost = record.apCost;
    const CellState* state = TheTacticalMap().StateAt(unit.cellX, unit.cellY);
    const int effect = state != nullptr ? state->effectType & 0xFF : 0;
    // Doubling keeps only the low 8 bits: 12 becomes 24, but a cost of 128 or more wraps round.
    if (effect == magic::kDelayedBlastIntensiveExplosion) cost = (cost * 2) & 0xFF;
    // Halving rounds down, so 7 becomes 3 and 1 becomes free.
    if (effect == magic::kExpedition) cost /= 2;
    return cost;
}

namespace {

// A roll of 1-100.
int RollPercent() { return static_cast<int>(MainWindow::Random() % 100u) + 1; }

}  // namespace

// Both ends of the roll succeed whatever the value. With v = 40, rolls 1-40 and 96-100 pass, 45 in
// 100; the chance never falls below 10 in 100, and from v = 95 it is certain.
bool GameControl::ResistRoll(const UnitRecord& unit, int flag) {
    const int v = Units().ValueSpiPie(unit, flag);
    const int r = RollPercent();
    return r >= 96 || r <= 5 || r <= v;
}

// Gives the percentage 50 or 100. Between the fixed ends the clamp does not alter the test, which
// comes down to r < s: with s = 40, rolls 1-39 give 50 and 40-100 give 100. Active resistance
// turns raise s to 60.
int GameControl::RollDamageFactor(const UnitRecord& target) {
    const int r = RollPercent();
    const int s = Units().PairStatSpiPie(target) + (target.resistTurns != 0 ? 20 : 0);
    if (r >= 96) return 100;
    if (r <= 5) return 50;
    return std::clamp(s - r + 50, 10, 90) > 50 ? 50 : 100;
}

// A higher b helps and a higher a hinders. Equal values succeed on 1-74; b ahead by 26 or more
// always succeeds, a ahead by 74 or more never does.
bool GameControl::OpposedRoll(int a, int b) { return RollPercent() < b - a + 75; }

// Splits the codes at the same boundary as the experience gain in CastMagic, so the two must stay
// in step.
int GameControl::MagicPower(int code, const UnitRecord& caster, const WeaponSlot* slot) const {
    return code < magic::kFirstDivineCode ? Units().MagicPowerA(caster, slot) : Units().MagicPowerB(caster, slot);
}
