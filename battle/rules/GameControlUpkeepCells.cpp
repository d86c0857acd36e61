// The turn-start upkeep of the cells' magic effects, and the hold damage of held units.
#include <algorithm>
#include <array>

#include "app/MainWindow.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/CellEffects.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/MagicCasting.h"
#include "battle/rules/MagicCodes.h"
#include "battle/rules/MagicTexts.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UpkeepSteps.h"
#include "render/QZDraw.h"

namespace {

constexpr int kBurningMark = 1;  // highlight of a burning wall's cell
constexpr unsigned kBurnWaitMs = 250;

using Primitive = void (GameControl::*)(UnitRecord& caster, UnitRecord& target, int power);
using ObstacleDamage = void (GameControl::*)(int cellIndex, int power);

// Holds what StormOnCell needs for one damaging effect: the routine that hurts a unit, the word
// its notice gives as the source, and the routine that wears down an obstacle. A new table row
// needs both routines, because they are called without a null test.
struct Storm {
    int type = 0;
    Primitive routine = nullptr;
    const char* source = nullptr;
    ObstacleDamage obstacle = nullptr;
};

// Answers null for a type outside the table, which Run takes as nothing to do this turn. The table
// is static, so the returned pointer outlives the call.
const Storm* StormOf(int type) {
    using G = GameControl;
    static const std::array<Storm, 4> storms = {
        Storm{magic::kColdStorm, &G::ApplyColdStorm, magic::kWordColdStorm, &G::DamageObstacleByColdStorm},
        Storm{magic::kWallOfFlame, &G::ApplyWallOfFlame, magic::kWordFire, &G::DamageObstacleByWallOfFlame},
        Storm{magic::kWallOfColdStorm, &G::ApplyWallOfColdStorm, magic::kWordColdStorm,
              &G::DamageObstacleByWallOfColdStorm},
        Storm{magic::kAbsoluteZero, &G::ApplyAbsoluteZero, magic::kWordFrost, &G::DamageObstacleByAbsoluteZero},
    };
    for (const Storm& s : storms) {
        if (s.type == type) return &s;
    }
    return nullptr;
}

// Gives 0 to 99, so `Roll100() <= chance` succeeds on chance + 1 rolls of the hundred, while
// `chance > Roll100()` succeeds on exactly chance of them.
int Roll100() { return static_cast<int>(MainWindow::Random() % 100u); }

class CellUpkeep {
public:
    // The index must lie on the map, because the cell's state is dereferenced at once. Cells are
    // numbered row by row: index 53 on a map 50 wide is column 3, row 1.
    CellUpkeep(GameControl& control, int index)
        : m_control(control),
          m_units(control.Units()),
          m_map(TheTacticalMap()),
          m_index(index),
          m_x(index % m_map.width),
          m_y(index / m_map.width),
          m_state(*m_map.StateAtIndex(index)),
          m_unit(magic::UnitOnCell(m_units, m_x, m_y)),
          m_nobody((*m_units.Tables().units)[0]) {}

    void Run() {
        if (m_state.effectTurns == 0) return;
        // Kept in a local because End clears the cell's effect before Ended needs the type.
        const int type = m_state.effectType & 0xFF;
        if (type != magic::kDestruction) --m_state.effectTurns;  // a bomb lasts until set off
        // An effect whose count reaches 0 ends without acting: one that comes in with 3 turns acts
        // with 2 and then 1 left, and ends at the third upkeep.
        if (m_state.effectTurns == 0) {
            End();
            Ended(type);
            return;
        }
        const int t = m_state.effectTurns;
        const int power = m_state.effectPower;
        switch (type) {
            case magic::kStrangeHaze:
                // With 5 turns left the haze goes on 20 rolls in 100 and with 1 left on all of
                // them; with 6 or more it stays.
                if ((6 - t) * 20 > Roll100()) Disperse();
                break;
            case magic::kPoisonMist: PoisonMist(t, power); break;
            case magic::kParalyzeCloud: ParalyzeCloud(t); break;
            default:
                if (const Storm* storm = StormOf(type)) StormOnCell(*storm, power);
                break;
        }
    }

private:
    bool PlayerUnit() const { return m_unit != nullptr && magic::IsPlayerUnit(m_units, *m_unit); }
    bool HasObstacle() const {
        const ObstacleCell o = m_map.ObstacleAtIndex(m_index);
        return o.hp >= 1 && o.hp <= 254;
    }
    void End() {
        ClearCellEffect(m_index);
        magic::SetFixedMark(m_x, m_y, 0);
    }
    void Disperse() {
        End();
        if (m_unit != nullptr) m_control.UpdateFindState(*m_unit, 0);
    }
    void Ended(int type) {
        if (m_unit == nullptr) return;
        UnitRecord& u = *m_unit;
        switch (type) {
            case magic::kReproducePlants: m_control.UpdateFindState(u, 0); break;
            case magic::kParalyzeCloud:
                m_control.UpdateFindState(u, 0);
                u.paralysed = 0;
                if (PlayerUnit()) m_units.StatusFlags(u);
                break;
            case magic::kFrozenOver:
                // The ice melts: a unit that cannot stand on the cell without it sinks.
                u.frozen = 0;
                // A unit destroyed here skips the status refresh, which is for survivors of the
                // player's side.
                if (!magic::CanStandWithoutIce(m_units, u, m_x, m_y)) {
                    m_control.DestroyUnit(u, 1);
                } else if (PlayerUnit()) {
                    m_units.StatusFlags(u);
                }
                break;
            default: break;
        }
    }
    // The unit loses what it lost, is told when it is the player's, and falls at 0 HP.
    void Struck(int hpBefore, const char* source) {
        UnitRecord& u = *m_unit;
        // hpBefore must be read before the effect's routine runs. A hit that took no HP gives no
        // notice.
        if (PlayerUnit() && u.hp < hpBefore) magic::DamageNotice(u, source, hpBefore - u.hp);
        if (u.hp == 0) m_control.DestroyUnit(u, 1);
    }
    void PoisonMist(int t, int power) {
        static constexpr std::array<int, 6> kDispersal = {5, 10, 20, 35, 55, 80};
        // Six or more turns left pick the first entry, 5, and 1 turn left picks the last, 80.
        // Since the test below includes equality, that means 6 and 81 rolls in 100.
        const int chance = kDispersal[static_cast<std::size_t>(std::clamp(7 - t, 1, 6) - 1)];
        if (Roll100() <= chance) {
            // A mist that disperses this turn no longer poisons the unit on the cell.
            Disperse();
        } else if (m_unit != nullptr) {
            const int hpBefore = m_unit->hp;
            m_control.ApplyPoison(m_nobody, *m_unit, power);
            Struck(hpBefore, magic::kWordPoison);
        }
        // A dispersed mist still reaches the obstacle, with the power it has left (none).
        if (HasObstacle()) m_control.DamageObstacleByPoisonMist(m_index, m_state.effectPower);
    }
    void StormOnCell(const Storm& storm, int power) {
        if (m_unit != nullptr) {
            UnitRecord& u = *m_unit;
            // The storm strips a mirage first, even from a unit it then fails to hurt.
            if (u.mirageTurns != 0) {
                u.mirageTurns = 0;
                u.miragePower = 0;
                u.mirageImages = 0;
            }
            // Such a unit is destroyed outright, with no damage routine and no notice; the
            // obstacle below is still struck.
            if (m_units.IsCarriedA(u, magic::kThirdIllusion) != 0) {
                m_control.DestroyUnit(u, 1);
            } else {
                const bool burning = storm.type == magic::kWallOfFlame;
                // The highlight is set before the damage and stays until Struck is done, so the
                // player can see which cell a notice belongs to.
                if (burning) {
                    SetCellMark(m_x, m_y, kBurningMark);
                    CallScrollToCell(m_x, m_y);
                    if (g_draw != nullptr) g_draw->Wait(kBurnWaitMs);
                    CallCellNotify(m_x, m_y, kBurningMark);
                }
                const int hpBefore = u.hp;
                (m_control.*storm.routine)(m_nobody, u, power);
                Struck(hpBefore, storm.source);
                // Works from the stored cell coordinates, so it does not matter whether Struck has
                // just destroyed the unit.
                if (burning) ClearCellMark(m_x, m_y);
            }
        }
        if (HasObstacle()) (m_control.*storm.obstacle)(m_index, power);
    }
    void ParalyzeCloud(int t) {
        // With 9 turns left the limit is 10, met by 11 rolls in 100; with 1 left it is 90, met by
        // 91. Above 10 turns the limit is negative and the cloud stays.
        if (Roll100() <= (10 - t) * 10) {
            End();
            if (m_unit != nullptr) {
                m_unit->paralysed = 0;
                if (PlayerUnit()) m_units.StatusFlags(*m_unit);
            }
            return;
        }
        if (m_unit == nullptr) return;
        UnitRecord& u = *m_unit;
        // ResistRoll stands last, so it is called only when nothing else protects the unit. A
        // protected unit keeps the paralysed value it already had.
        if (magic::IsImmune(m_units, u, m_units.MagicOf(magic::kParalyzeCloud)) || u.refusingMagic != 0 ||
            u.distortionTurns != 0 || m_control.ResistRoll(u, 1)) {
            return;
        }
        u.paralysed = 1;
        if (PlayerUnit()) m_units.StatusFlags(u);
    }

    // Members are initialised in this order, so m_map must stay above m_x and m_y, and those above
    // m_unit, which is looked up from them.
    GameControl& m_control;
    const CUnitData& m_units;
    TacticalMap& m_map;
    int m_index;
    int m_x;
    int m_y;
    CellState& m_state;
    UnitRecord* m_unit;
    UnitRecord& m_nobody;  // the effect routines' caster: the empty row 0
};

}  // namespace

namespace magic {

void UpkeepCells(GameControl& control) {
    const TacticalMap& map = TheTacticalMap();
    const int cells = int{map.width} * int{map.height};
    // Each cell gets a fresh object just before its turn, so its unit lookup sees what the earlier
    // cells' effects did.
    for (int i = 0; i < cells; ++i) CellUpkeep(control, i).Run();
}

}  // namespace magic

void GameControl::ProcessHeldUnits() {
    const CUnitData& units = Units();
    // Starts at 1 because row 0 is the empty row, which is also why a heldUnit of 0 means that
    // nothing is held.
    for (int n = 1; n <= magic::kLastUnitRow; ++n) {
        UnitRecord& holder = *magic::UnitRow(units, n);
        if (units.IsOnMap(holder) == 0 || holder.heldUnit == 0) continue;
        if (UnitRecord* held = magic::UnitRow(units, holder.heldUnit)) HoldDamage(holder, *held);
    }
}

void GameControl::HoldDamage(UnitRecord& holder, UnitRecord& held) {
    const CUnitData& units = Units();
    const int resistance = std::clamp(units.ValueStrSpi(held), 0, 80);
    // At least 2, which keeps the remainder below defined and leaves the roll at least two
    // outcomes, 0 and 1.
    const auto dice = static_cast<std::uint32_t>(std::max(units.TypeBaseA(holder), 2));
    const int bonus = units.ValueStrAgiTenth(holder);
    // With resistance 25, bonus 2 and a roll of 3, the damage is 6 * 75 / 100 = 4, the fraction
    // dropped. A roll of 0 without bonus gives 75 / 100 = 0, so no damage.
    const auto roll = static_cast<int>(MainWindow::Random() % dice);
    // A negative bonus that outweighs the roll does no damage (and heals nothing).
    const int damage = (roll + bonus + 1) * (100 - resistance) / 100;
    if (damage <= 0) return;
    ApplyDamage(held, damage, 1, 0);
    // Lets go of a unit the damage has just destroyed, so that the next pass does not strike its
    // row again.
    if (held.destroyed != 0) holder.heldUnit = 0;
}
