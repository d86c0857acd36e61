/*
 * Small helpers for spell code: finding the unit on a cell, deciding whether a spell may touch it,
 * scaling powers and delays, and passing sounds, marks and notices to the rest of the game. Unit
 * lookups go through one range-checked row function. Calls to the outside first test that the
 * global object or hook is set, so they also work where none is installed.
 */
#include "battle/rules/MagicCasting.h"

#include <algorithm>

#include "app/GuiRequests.h"
#include "battle/rules/Animations.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/HexGeometry.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "media/SoundManager.h"
#include "render/QZDraw.h"

namespace magic {

UnitRecord* UnitRow(const CUnitData& units, int n) {
    if (n < 1 || n > kLastUnitRow) return nullptr;
    return &(*units.Tables().units)[static_cast<std::size_t>(n)];
}

// A number outside 1-255 becomes null in UnitRow, so callers must test the result.
UnitRecord* UnitOnCell(const CUnitData& units, int x, int y) { return UnitRow(units, TheTacticalMap().UnitAt(x, y)); }

bool IsWritableMemberRow(int n) {
    return n >= 1 && n <= kLastUnitRow && (n < kFirstTemplateRow || n > kLastTemplateRow);
}

bool IsImmune(const CUnitData& units, const UnitRecord& unit, const MagicRecord& record) {
    const int machineClass = units.TypeOf(unit).machineClass;
    // The class is compared first so the shift stays within the mask; class 16 or above is never
    // immune. Mask 0x0100 makes class 8 immune.
    return machineClass < kImmunityBits && ((record.immunity >> machineClass) & 1) != 0;
}

bool PassesGate(const CUnitData& units, const UnitRecord& unit, const MagicRecord& record) {
    return !IsImmune(units, unit, record) && unit.refusingMagic == 0 && unit.distortionTurns == 0;
}

int SideOf(const CUnitData& units, const UnitRecord& unit) { return units.TypeOf(unit).side; }

bool IsPlayerUnit(const CUnitData& units, const UnitRecord& unit) { return units.IsEnemySide(unit) == 0; }

bool IsUnholy(const CUnitData& units, const UnitRecord& unit) {
    const int machineClass = units.TypeOf(unit).machineClass;
    return machineClass == 8 || machineClass == 9;
}

bool CanStandWithoutIce(const CUnitData& units, const UnitRecord& unit, int x, int y) {
    const MachineRecord& machine = units.TypeOf(unit);
    const CHexMap hex(&TheTacticalMap());
    return hex.CellMoveCost(machine.moveClass, 0, TheTacticalMap().IndexOf(x, y), machine.attribute) != 0;
}

std::uint8_t Tenth(int power) { return static_cast<std::uint8_t>(power / 10); }

// Clamped before narrowing: 300 is kept as 255, where a plain cast would leave 44.
std::uint8_t CellPower(int power) { return static_cast<std::uint8_t>(std::clamp(power, 0, 255)); }

int Percent(int factor, int rolled) {
    // Unsigned multiplication wraps instead of overflowing an int. A factor of 150 with 30 rolled
    // gives 4500 / 100 = 45.
    return static_cast<int>(static_cast<std::uint32_t>(factor) * static_cast<std::uint32_t>(rolled) / 100u);
}

int DelayOf(Delay rule, int k, plat::POINT cell, plat::POINT origin, plat::POINT casterCell) {
    int delay = 0;
    switch (rule) {
        case Delay::kOneK: delay = k; break;
        case Delay::kTwoK: delay = 2 * k; break;
        case Delay::kFiveK: delay = 5 * k; break;
        case Delay::kTwoD: delay = 2 * hex::Distance(origin, cell); break;
        case Delay::kFiveD: delay = 5 * hex::Distance(origin, cell); break;
        case Delay::kFiveFromCaster: delay = 5 * hex::Distance(casterCell, cell); break;
        case Delay::kZero: delay = 0; break;
    }
    // Only the low byte is kept, so a long delay wraps: kFiveK with k = 52 makes 260 and returns
    // 4.
    return delay & 0xFF;
}

void Animator::Play(plat::POINT cell, UnitRecord* unit, int delay) {
    PlayAnimation(cell, unit, m_animation, delay & 0xFF, m_first ? 1 : 0);
    // Either play method uses up the first-sound flag, so one Animator should serve one run of a
    // handler.
    m_first = false;
}

void Animator::PlayWithSound(plat::POINT cell, UnitRecord* unit, int delay) {
    PlayAnimation(cell, unit, m_animation, delay & 0xFF, 1);
    m_first = false;
}

void PumpSound() {
    if (g_soundManager != nullptr) g_soundManager->Pump();
}

void SetFixedMark(int x, int y, int id) {
    if (g_draw != nullptr) g_draw->EffectMarks().SetFixed(x, y, id);
}

void MarkUnitMarkersDirty() {
    BattleServices& services = TheBattleServices();
    if (services.rebuildUnitMarkers) services.rebuildUnitMarkers();
}

void ShowRuleNotice(const char* text) {
    BattleServices& services = TheBattleServices();
    // An installed hook replaces the standard notice; the two are never both shown.
    if (services.showNotice) {
        services.showNotice(text);
    } else {
        ShowNotice(text);
    }
}

// Turn counters and their powers are cleared together, so no power outlives its condition. Fields
// not listed, such as refusingMagic and distortionTurns, are kept.
void EndConditions(UnitRecord& u) {
    u.asleep = 0;
    u.poisoned = 0;
    u.poisonPower = 0;
    u.paralysed = 0;
    u.boundTurns = 0;
    u.boundPower = 0;
    u.petrifiedTurns = 0;
    u.frozen = 0;
    u.confusedTurns = 0;
    u.cursed = 0;
    u.webTurns = 0;
    u.webPower = 0;
    u.silenceTurns = 0;
    u.silencePower = 0;
    u.controlTurns = 0;
    u.controlPower = 0;
}

void RestoreFullStrength(const CUnitData& units, UnitRecord& unit) {
    // Multiplying before dividing keeps the fraction: value 25 with factor 15 gives 375 / 10 = 37.
    // CInit::InitBattleUnit uses the same formula, so changing one alone would make new members
    // differ from starting units.
    const int hp = std::clamp(units.ValueStrSpi(unit) * units.TypeOf(unit).hpFactor / 10, 0, 0xFFFF);
    unit.maxHp = static_cast<std::uint16_t>(hp);
    unit.hp = unit.maxHp;
    unit.maxAp = static_cast<std::uint8_t>(units.MaxAP(unit));
    unit.maxPp = static_cast<std::uint8_t>(units.MaxPP(unit));
}

}  // namespace magic
