/*
 * Fills the battle-start values of unit records from the formulas of CUnitData and the unit's
 * machine. The table walk selects rows and passes each to the single-unit routine, which finishes
 * with the option pools.
 */
#include "battle/rules/Init.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kLastPlayerUnit = 79;
constexpr int kLastTripleRow = 72;

std::uint8_t AsByte(int v) { return static_cast<std::uint8_t>(v); }

}  // namespace

void CInit::InitBattleUnits(const CUnitData& data) {
    BattleUnitRows& units = *data.Tables().units;
    for (int n = 1; n <= kLastPlayerUnit; ++n) {
        // Rows 1, 4, ..., 70 pass because (n - 1) % 3 is 0; rows 73-79 are outside the triples and
        // are each considered.
        if (n <= kLastTripleRow && (n - 1) % 3 != 0) continue;  // second and third members
        UnitRecord& u = units[static_cast<std::size_t>(n)];
        if (u.inBattle == 0) continue;
        InitBattleUnit(u, data);
    }
}

void CInit::InitBattleUnit(UnitRecord& u, const CUnitData& data) {
    const MachineRecord& machine = data.TypeOf(u);
    // Kept within the field: a larger product would wrap to a few hit points.
    const int hp = std::clamp(data.ValueStrSpi(u) * machine.hpFactor / 10, 0, 0xFFFF);
    u.maxHp = static_cast<std::uint16_t>(hp);
    // Current values are copied from the maximum just stored, so each maximum must be set first.
    u.hp = u.maxHp;
    u.maxAp = AsByte(data.MaxAP(u));
    u.ap = u.maxAp;
    u.maxPp = AsByte(data.MaxPP(u));
    u.pp = u.maxPp;
    u.supply = machine.supply;
    u.sorceryValue = AsByte(data.ValueWisSpi(u));
    u.divineValue = AsByte(data.ValuePieSpi(u));
    InitOptionPoints(u, data);
}

void CInit::InitOptionPoints(UnitRecord& u, const CUnitData& data) {
    u.optionPoints = {AsByte(data.PairStatStrAgi(u)), AsByte(data.PairStatSenStr(u)), AsByte(data.PairStatAgiStr(u))};
}
