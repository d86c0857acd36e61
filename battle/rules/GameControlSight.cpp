// Sight and find state: what each side sees of the map, and what it knows of the other side's
// units.
#include "app/MainWindow.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/CellEffects.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexGeometry.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/TerrainTable.h"
#include "battle/rules/UnitData.h"
#include "render/QZDraw.h"

namespace {

// Translucent cyan of the sight area shown on the map.
constexpr std::uint32_t kSightAreaArgb = 0x8000FFFFu;
// ComputeSightArea leaves this value in CellState::mark for a shown area; ApplySight puts 0 back
// when clearMarks is set.
constexpr std::int16_t kSightAreaMark = 3;
constexpr unsigned kShowWaitMs = 250;
// Eye heights are added to the standing height of the viewer's cell: from a height of 3, a flying
// or floating unit looks out at 9 and any other at 4.
constexpr int kEyeFlying = 6;
constexpr int kEyeGround = 1;
// What a cloud adds to a line's obstruction.
constexpr int kCloudObstruction = 2;

// Terrain of these kinds ends a line of sight outright, whatever budget is left.
bool IsClosedKind(int kind) { return kind == 0 || kind == 63; }

// Ground height plus a standing obstacle's z, counted in full (no byte wrap).
int StandingHeight(const TacticalMap& map, plat::POINT c) {
    // Only a standing obstacle counts: ground 3 with an obstacle of z 2 gives 5 while it stands
    // and 3 afterwards.
    const ObstacleCell o = map.Obstacle(c.x, c.y);
    return map.GroundHeight(c.x, c.y) + (o.Standing() ? o.z : 0);
}

// The result doubles as the index into CellState::sight, where each side has its own entry.
int SideOf(const CUnitData& units, const UnitRecord& unit) {
    return units.IsEnemySide(unit) ? kSideEnemy : kSidePlayer;
}

// Null when the map has no state for the cell, so callers test it first. Otherwise the pointer
// leads into the map itself and writing through it changes what that side knows. The side is used
// as an index unchecked.
SightEntry* EntryOf(TacticalMap& map, plat::POINT cell, int side) {
    CellState* state = map.StateAt(cell.x, cell.y);
    return state ? &state->sight[static_cast<std::size_t>(side)] : nullptr;
}

void RebuildUnitMarkers() {
    if (TheBattleServices().rebuildUnitMarkers) TheBattleServices().rebuildUnitMarkers();
}

plat::POINT CellOf(const UnitRecord& unit) { return {unit.cellX, unit.cellY}; }

}  // namespace

int GameControl::EyeHeight(const UnitRecord& unit) const {
    const int moveClass = Units().TypeOf(unit).moveClass;
    return moveClass == kClassFlying || moveClass == kClassFloating ? kEyeFlying : kEyeGround;
}

// Walks the cells of one hex line and gives 1 if the view gets through. A cell can stop the line
// by its height or kind, or use up part of the budget through its terrain and clouds. The variant
// picks one of two lines between the same cells; callers here try both and accept either.
int GameControl::LineOfSight(plat::POINT from, plat::POINT to, int budget, int eyeHeight, int variant) {
    const TacticalMap& map = TheTacticalMap();
    const int start = StandingHeight(map, from) + eyeHeight;
    const ObstacleCell target = map.Obstacle(to.x, to.y);
    // A solid obstacle on the target is left out of the height aimed at; any other standing
    // obstacle raises the aim to its top.
    const int top = map.GroundHeight(to.x, to.y) + (target.Standing() && target.type != kObstacleSolid ? target.z : 0);
    const int slope = top - start;
    const int reach = hex::Distance(from, to);
    int sum = 0;
    const bool open = hex::WalkLine(from, to, variant, [&](plat::POINT c, int e) {
        const int h = StandingHeight(map, c);
        const ObstacleCell o = map.Obstacle(c.x, c.y);
        const int kind = map.TerrainKind(c.x, c.y);
        if (h == 0 || IsClosedKind(kind)) return false;
        if (o.Standing() && o.type == kObstacleSolid && o.z != 0) return false;
        // The sight line has height start + slope * e / reach at step e; multiplying by reach
        // avoids the division and its rounding. With start 4, top 8 and reach 4 the line is at 6
        // for e = 2, so a cell of height 7 blocks and one of 6 does not.
        if ((h - start) * reach > e * slope) return false;
        const int row = o.DamagedDeck() ? kTerrainDamagedDeckRow : kind;
        const int k = map.TerrainRowOf(row)[kTerrainObstruction];
        const CellState* state = map.StateAt(c.x, c.y);
        const int n = state && IsCloudEffect(state->effectType) ? kCloudObstruction : 0;
        // Cells lower than one below the eye cost nothing. Of the rest, a cell within one of the
        // line costs terrain and cloud, a cell within two costs only the cloud. In the example
        // above, at e = 2, height 5 adds k + n, height 4 adds n and height 3 adds nothing.
        if ((k != 0 || n != 0) && h >= start - 1) {
            if ((h - start + 1) * reach >= e * slope) {
                sum += k + n;
            } else if ((h - start + 2) * reach >= e * slope) {
                sum += n;
            }
        }
        // The budget may be used up exactly only on the target cell. With budget 3, a sum of 3 on
        // the target still passes, but the same sum one cell earlier ends the line. With budget 0
        // the first cell before the target ends it, even an empty one.
        return !(sum > budget || (sum == budget && c != to));
    });
    return open ? 1 : 0;
}

// Takes no obstruction budget, unlike LineOfSight, and tests only the variant given.
int GameControl::IsLineClear(plat::POINT from, plat::POINT to, int eyeHeight, int variant) {
    return CHexMap(&TheTacticalMap()).IsHeightLineClear(from, to, eyeHeight, variant);
}

// The centre goes in first with full view and is skipped in the loop, so it is not listed twice.
// The full range also serves as the obstruction budget, even for cells beyond it.
std::unique_ptr<CCellList> GameControl::SightCells(plat::POINT centre, int range, int fullRange, int eyeHeight) {
    const std::unique_ptr<CCellList> candidates = CHexMap(&TheTacticalMap()).CellsWithin(centre.x, centre.y, range);
    auto list = std::make_unique<CCellList>(CCellList::kSight);
    SightEntry seen;
    seen.seen = 1;
    seen.fullView = 1;
    list->AddSight(centre.x, centre.y, seen);
    for (const CellRecord* r : candidates->Records()) {
        const plat::POINT cell = r->Point();
        if (cell == centre) continue;
        if (LineOfSight(centre, cell, fullRange, eyeHeight, 0) == 0 &&
            LineOfSight(centre, cell, fullRange, eyeHeight, 1) == 0) {
            continue;
        }
        // With range 6 and fullRange 4, a visible cell at distance 5 is seen but not in full view,
        // so a concealed unit there has to be found by a roll.
        seen.fullView = hex::Distance(centre, cell) <= fullRange ? 1 : 0;
        list->AddSight(cell.x, cell.y, seen);
    }
    return list;
}

// Only computes the area, and paints it if asked; what the side knows changes when the list goes
// to ApplySight. A watching unit uses its watch value as the range, even if that is the smaller
// one, while full view still ends at the sight value.
std::unique_ptr<CCellList> GameControl::ComputeSightArea(UnitRecord& unit, int show) {
    const CUnitData& units = Units();
    const int sight = units.ValuePartsType(unit);
    const int watch = units.ValueSenWisTenth(unit);
    const int range = unit.watching != 0 ? watch : sight;
    std::unique_ptr<CCellList> list = SightCells(CellOf(unit), range, sight, EyeHeight(unit));
    if (show != 0) {
        BattleServices& services = TheBattleServices();
        if (services.clearRangeLayer) services.clearRangeLayer();
        if (services.setRangeLayerColour) services.setRangeLayerColour(kSightAreaArgb);
        TacticalMap& map = TheTacticalMap();
        for (const CellRecord* r : list->Records()) {
            if (CellState* state = map.StateAt(r->x, r->y)) state->mark = kSightAreaMark;
            if (services.addRangeCell) services.addRangeCell(r->x, r->y);
        }
        if (services.scrollToCell) services.scrollToCell(unit.cellX, unit.cellY);
        if (g_draw != nullptr) g_draw->Wait(kShowWaitMs);
    }
    return list;
}

// Merges the list into the side's entries and gives 1 if an opposing unit on these cells went from
// unfound to found. Flags are only raised here; ResetSight clears them. A null list changes
// nothing.
int GameControl::ApplySight(UnitRecord& unit, std::unique_ptr<CCellList> list, int redraw, int findRoll,
                            int clearMarks) {
    if (!list) return 0;
    TacticalMap& map = TheTacticalMap();
    const CUnitData& units = Units();
    BattleServices& services = TheBattleServices();
    const int side = SideOf(units, unit);
    const std::int16_t w = static_cast<std::uint8_t>(units.ValueSenWis(unit));
    BattleUnitRows& rows = *units.Tables().units;
    int found = 0;
    for (const CellRecord* r : list->Records()) {
        CellState* state = map.StateAt(r->x, r->y);
        if (!state) continue;
        if (clearMarks != 0) {
            state->mark = 0;
            if (services.removeRangeCell) services.removeRangeCell(r->x, r->y);
        }
        // Gaining full view or first sight stores this unit's strength outright; on a cell already
        // known as well, only a higher strength replaces the old one.
        SightEntry& e = state->sight[static_cast<std::size_t>(side)];
        if (r->sight.fullView != 0 && e.fullView == 0) {
            e.fullView = 1;
            e.seen = 1;
            e.watchStrength = w;
        } else if (r->sight.seen != 0 && e.seen == 0) {
            e.seen = 1;
            e.watchStrength = w;
        } else if ((e.seen != 0 || e.fullView != 0) && w > (e.watchStrength & 0xFF)) {
            e.watchStrength = w;
        }
        if (e.detectSeen == 0 && unit.detectTurns != 0) e.detectSeen = 1;
        // The entry has to be up to date before this point, because UpdateFindState reads it to
        // judge the unit standing on the cell.
        const std::uint16_t n = map.UnitAt(r->x, r->y);
        if (n != 0 && n < rows.size()) {
            UnitRecord& other = rows[n];
            if (SideOf(units, other) != side) found |= UpdateFindState(other, findRoll);
        }
    }
    if (redraw != 0 && services.redrawMinimap) services.redrawMinimap(1);
    if (services.rebuildCellMask) services.rebuildCellMask();
    return found;
}

// Adds the view from the unit's present cell. Cells it saw from an earlier position stay known
// until ResetSight.
int GameControl::UpdateSight(UnitRecord& unit, int redraw, int findRoll) {
    return ApplySight(unit, ComputeSightArea(unit, 0), redraw, findRoll, 0);
}

// Judges the unit by the other side's entry for its cell. State 2 is final here; 1 is given only
// to an invisible unit on a detected cell. Without findRoll, a concealed unit that is seen but not
// in full view keeps its state. The result is 1 only for a change from 0, not from 1 to 2.
int GameControl::UpdateFindState(UnitRecord& unit, int findRoll) {
    const CUnitData& units = Units();
    if (units.IsOnMap(unit) == 0 || unit.findState == 2) return 0;
    TacticalMap& map = TheTacticalMap();
    const SightEntry* e = EntryOf(map, CellOf(unit), SideOf(units, unit) == kSidePlayer ? kSideEnemy : kSidePlayer);
    const CellState* state = map.StateAt(unit.cellX, unit.cellY);
    if (!e || !state) return 0;
    const std::uint8_t before = unit.findState;
    if (unit.invisibleTurns != 0) {
        unit.findState = e->detectSeen != 0 ? 1 : 0;
    } else if (unit.concealed == 0 || e->fullView != 0) {
        unit.findState = 2;
    } else if (e->seen == 0) {
        unit.findState = 0;
    } else if (findRoll != 0) {
        // The detection roll: the best watcher's value against the cover of the cell, the
        // unit's own concealment and its pair's agility and sense.
        const int cover = (state->coverBonus & 0xFF) + 5;
        // Strength 60, cover 15 and a unit value of 80 give a threshold of 65; rolls run from 0 to
        // 99, so 66 of 100 succeed. From 99 up the unit is found for certain, below 0 not at all.
        const int threshold = (e->watchStrength & 0xFF) - cover - units.ValueAgiSen(unit, 1) + 100;
        const int roll = static_cast<int>(MainWindow::Random() % 100u);
        unit.findState = roll <= threshold ? 2 : 0;
    }
    RebuildUnitMarkers();
    return before == 0 && unit.findState != 0 ? 1 : 0;
}

// Can take back a find state of 2, which UpdateFindState leaves alone, once the other side no
// longer sees the cell. While the cell is seen the state stays as it is.
void GameControl::RefreshFindState(UnitRecord& unit) {
    const CUnitData& units = Units();
    if (units.IsOnMap(unit) == 0) return;
    const SightEntry* e =
        EntryOf(TheTacticalMap(), CellOf(unit), SideOf(units, unit) == kSidePlayer ? kSideEnemy : kSidePlayer);
    if (!e) return;
    if (e->seen + e->fullView == 0) unit.findState = e->detectSeen != 0 && unit.invisibleTurns != 0 ? 1 : 0;
    RebuildUnitMarkers();
}

// Rebuilds one side's view from nothing. The entries must be cleared before the units look again,
// since ApplySight never lowers a flag. No rolls are made, and this side's own find states are not
// touched.
void GameControl::ResetSight(int side) {
    TacticalMap& map = TheTacticalMap();
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            SightEntry* e = EntryOf(map, {x, y}, side);
            if (!e) continue;
            e->seen = 0;
            e->fullView = 0;
            e->detectSeen = 0;
            e->watchStrength = 0;
        }
    }
    const CUnitData& units = Units();
    BattleUnitRows& rows = *units.Tables().units;
    for (std::size_t n = 1; n < rows.size(); ++n) {
        UnitRecord& unit = rows[n];
        if (SideOf(units, unit) == side && units.IsOnMap(unit) != 0) UpdateSight(unit, 0, 0);
    }
}

// Lists the cells the weapon can be aimed at, with its lineOfFire as the obstruction budget.
// Weapons other than melee may aim at cells without a unit.
std::unique_ptr<CCellList> GameControl::GetWeaponTargets(const UnitRecord& unit, const WeaponSlot& slot) {
    const CUnitData& units = Units();
    const WeaponRecord& weapon = units.WeaponOf(slot.weapon);
    TacticalMap& map = TheTacticalMap();
    const plat::POINT from = CellOf(unit);
    const int eye = EyeHeight(unit);
    const int side = SideOf(units, unit);
    const BattleUnitRows& rows = *units.Tables().units;
    const std::unique_ptr<CCellList> candidates = CHexMap(&map).CellsWithin(from.x, from.y, weapon.maxRange);
    auto targets = std::make_unique<CCellList>();
    for (const CellRecord* r : candidates->Records()) {
        const plat::POINT cell = r->Point();
        const int d = hex::Distance(from, cell);
        if (d < weapon.minRange || d > weapon.maxRange) continue;
        if (LineOfSight(from, cell, weapon.lineOfFire, eye, 0) == 0 &&
            LineOfSight(from, cell, weapon.lineOfFire, eye, 1) == 0) {
            continue;
        }
        if (weapon.kind == kWeaponMelee) {
            // A close weapon needs a found enemy on the cell.
            const std::uint16_t n = map.UnitAt(cell.x, cell.y);
            if (n == 0 || n >= rows.size()) continue;
            const UnitRecord& other = rows[n];
            if (SideOf(units, other) == side || other.findState == 0) continue;
        }
        targets->Add(cell.x, cell.y);
    }
    return targets;
}

// Spreads from (x, y), not from the unit, which only lends its eye height; without a unit the
// ground height is used. Only heights block the area, as no obstruction budget is involved.
std::unique_ptr<CCellList> GameControl::GetAreaCells(const UnitRecord* unit, int x, int y, int radius) {
    const CHexMap hex(&TheTacticalMap());
    const int eye = unit ? EyeHeight(*unit) : kEyeGround;
    const std::unique_ptr<CCellList> candidates = hex.CellsWithin(x, y, radius);
    auto area = std::make_unique<CCellList>();
    for (const CellRecord* r : candidates->Records()) {
        if (hex.HeightLineClearEither({x, y}, r->Point(), eye)) area->Add(r->x, r->y);
    }
    return area;
}

std::unique_ptr<CCellList> GameControl::GetWeaponAreaCells(const UnitRecord* unit, const WeaponRecord& weapon, int x,
                                                           int y) {
    return GetAreaCells(unit, x, y, weapon.areaRadius);
}
