// Movement costs and paths: the AP-bounded cost fill, the step fill and the backward path trace.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "battle/rules/GameControl.h"
#include "battle/rules/HexGeometry.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/TerrainTable.h"
#include "battle/rules/UnitData.h"

namespace {

// Flight reaches at most this far from the unit's cell.
constexpr int kFlightReach = 3;
// Extra AP of a flight's first step and of a close-combat first step.
constexpr int kTakeOffCost = 4;
constexpr int kMeleeStepCost = 2;
// A fill stops after this many empty buckets in a row.
constexpr int kEmptyRunLimit = MoveQueue::kBuckets;
// A standing obstacle of z 255 makes a cell exactly this high: a wall.
constexpr int kWallZ = 255;
// Movement class 6 pays no cloud surcharge on terrain of category 1.
constexpr int kClassIgnoresCloudsOnWater = 6;
constexpr int kCategoryWater = 1;

bool IsFlyingClass(int moveClass) { return moveClass == kClassFlying || moveClass == kClassFloating; }

bool IsClosedKind(int kind) { return kind == 0 || kind == 63; }

// Ground plus a standing obstacle's z, a z of 255 making the cell exactly a wall.
int EffectiveHeight(const TacticalMap& map, plat::POINT c) {
    const ObstacleCell o = map.Obstacle(c.x, c.y);
    const int ground = map.GroundHeight(c.x, c.y);
    if (!o.Standing()) return ground;
    return o.z == kWallZ ? kWallHeight : ground + o.z;
}

// Ground plus a standing obstacle's z as the path trace reads it (no wall rule).
int TraceHeight(const TacticalMap& map, plat::POINT c) {
    const ObstacleCell o = map.Obstacle(c.x, c.y);
    return map.GroundHeight(c.x, c.y) + (o.Standing() ? o.z : 0);
}

// The cost surcharge of a cell effect on entering.
int WithCellEffect(int cost, int effect, int moveClass, int terrainCategory) {
    const bool exempt = moveClass == kClassIgnoresCloudsOnWater && terrainCategory == kCategoryWater;
    switch (effect & 0xFF) {
        case 8:   // Strange Haze
        case 13:  // Poison Mist
        case 26:
        case 28:
            if (!exempt) cost *= 2;
            break;
        case 32:  // Paralyze Croud
            if (!exempt) cost *= 3;
            break;
        case 27:
            if (cost > 1) cost /= 2;
            break;
        default: break;
    }
    return cost & 0xFFFF;
}

// Runs a fill's queue: bucket by bucket from cost 1, each bucket's cells expanded with the
// bucket's cost, until `below` (when given) or until a whole round of buckets was empty.
template <class Relax>
void RunQueue(MoveQueue& queue, int below, Relax&& relax) {
    int emptyRun = 0;
    for (int i = 1; (below < 0 || i < below) && emptyRun < kEmptyRunLimit; ++i) {
        if (queue.IsEmpty(i)) {
            ++emptyRun;
            continue;
        }
        emptyRun = 0;
        while (!queue.IsEmpty(i)) {
            int x = 0;
            int y = 0;
            queue.Pop(i, x, y);
            relax(plat::POINT{x, y}, i);
        }
    }
    queue.Clear();
}

// Whether a fill may ever enter the cell of effective height h: inside columns and rows 1-48,
// with ground and not above a wall.
bool Enterable(plat::POINT c, int h) { return hex::InUsableArea(c) && h != 0 && h <= kWallHeight; }

}  // namespace

// What the step fill asks of every cell of the loaded map, worked out once a fill rather than
// once for each of its up to six entries: the effective height, and whether the fill may enter
// the cell at all (inside columns and rows 1-48, with ground, not above a wall, and for the
// combat move a cell whose move cost is not 0). Only the climb from the neighbour it comes
// from, the unit's own cell and the reach of the other move kinds are left to each step.
struct StepFillCells {
    StepFillCells(TacticalMap& tactical, const MachineRecord& machine, const UnitRecord& unit, int moveKind)
        : map(tactical),
          width(std::min(int{tactical.width}, kMaxMapSide)),
          height(std::min(int{tactical.height}, kMaxMapSide)),
          home{unit.cellX, unit.cellY},
          limitedReach(moveKind != kMoveCombat),
          heightRule(moveKind == kMoveCombat && !IsFlyingClass(machine.moveClass)) {
        const CHexMap hex(&tactical);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const plat::POINT c{x, y};
                const std::size_t i = static_cast<std::size_t>(IndexOf(c));
                const int h = EffectiveHeight(tactical, c);
                heights[i] = static_cast<std::int16_t>(h);
                bool enters = Enterable(c, h);
                if (enters && moveKind == kMoveCombat) {
                    enters = hex.CellMoveCost(machine.moveClass, moveKind, static_cast<int>(i), machine.attribute) != 0;
                }
                open[i] = enters ? 1 : 0;
            }
        }
    }

    bool Contains(plat::POINT c) const { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height; }
    int IndexOf(plat::POINT c) const { return c.y * width + c.x; }
    int HeightAt(plat::POINT c) const { return Contains(c) ? heights[static_cast<std::size_t>(IndexOf(c))] : 0; }

    const TacticalMap& map;
    int width;
    int height;
    plat::POINT home;
    bool limitedReach;  // moves other than combat reach only kFlightReach cells far
    bool heightRule;    // the combat move of a machine that does not fly climbs less than 2
    std::array<std::int16_t, kMapCells> heights{};
    std::array<std::uint8_t, kMapCells> open{};
};

// What the AP-bounded fill asks of a cell it steps onto, whatever the cell it comes from: worked
// out once a fill, when the fill first looks at the cell, instead of at each of its up to six
// entries. Only the climb, the unit's own cell, the reach of a flight and the first step's
// extras are left to each step.
struct MoveFillCells {
    struct Cell {
        bool known = false;
        bool open = false;           // inside columns and rows 1-48, with ground, not above a wall
        bool flownOver = false;      // a flight passes over it where it could not stand
        bool solidObstacle = false;  // a standing solid obstacle
        bool other = false;          // a unit stands there
        bool otherHostile = false;   // of the other side, or under another side's control
        bool otherFound = false;     // found by the moving unit's side
        bool otherOwnSide = false;   // of the moving unit's side
        std::int16_t height = 0;     // ground plus a standing obstacle, a wall exactly kWallHeight
        std::int16_t raw = 0;        // the cell's move cost for the unit's class and move kind
        std::uint16_t occupant = 0;  // the unit number standing there
        std::uint8_t effect = 0;     // the cell effect's magic id (low byte)
        std::uint8_t category = 0;   // the terrain kind's category
    };

    MoveFillCells(const TacticalMap& tactical, const CUnitData& units, const UnitRecord& unit, int kind)
        : map(tactical),
          hex(&TheTacticalMap()),
          units(units),
          rows(*units.Tables().units),
          machine(units.TypeOf(unit)),
          moveClass(machine.moveClass),
          moveKind(kind),
          flight(kind == kMoveFlight),
          carrying(unit.carriedUnit != 0),
          ap(unit.ap),
          side(units.IsEnemySide(unit)),
          home{unit.cellX, unit.cellY},
          width(std::min(int{tactical.width}, kMaxMapSide)),
          heightLimit(std::min(int{tactical.height}, kMaxMapSide)) {}

    bool Contains(plat::POINT c) const { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < heightLimit; }

    // The cell's facts; c inside the map.
    const Cell& At(plat::POINT c) {
        Cell& cell = cells[static_cast<std::size_t>(c.y * width + c.x)];
        if (!cell.known) Learn(c, cell);
        return cell;
    }
    int HeightAt(plat::POINT c) { return Contains(c) ? At(c).height : EffectiveHeight(map, c); }

    void Learn(plat::POINT c, Cell& cell) const {
        cell.known = true;
        const int h = EffectiveHeight(map, c);
        cell.height = static_cast<std::int16_t>(h);
        cell.open = Enterable(c, h);
        if (!cell.open) return;
        cell.raw =
            static_cast<std::int16_t>(hex.CellMoveCost(moveClass, moveKind, map.IndexOf(c.x, c.y), machine.attribute));
        const ObstacleCell obstacle = map.Obstacle(c.x, c.y);
        cell.solidObstacle = obstacle.Standing() && obstacle.type == kObstacleSolid;
        cell.flownOver =
            obstacle.Standing() ? obstacle.type != kObstacleSolid : !IsClosedKind(map.TerrainKind(c.x, c.y));
        cell.occupant = map.UnitAt(c.x, c.y);
        if (cell.occupant != 0 && cell.occupant < rows.size()) {
            const UnitRecord& o = rows[cell.occupant];
            const int otherSide = units.IsEnemySide(o);
            cell.other = true;
            cell.otherHostile = otherSide != side || o.controlTurns != 0;
            cell.otherFound = o.findState != 0;
            cell.otherOwnSide = otherSide == side;
        }
        const CellState* state = map.StateAt(c.x, c.y);
        cell.effect = static_cast<std::uint8_t>(state ? state->effectType & 0xFF : 0);
        cell.category = map.TerrainRowOf(map.TerrainKind(c.x, c.y))[kTerrainCategory];
    }

    const TacticalMap& map;
    const CHexMap hex;
    const CUnitData& units;
    const BattleUnitRows& rows;
    const MachineRecord& machine;
    int moveClass;
    int moveKind;
    bool flight;
    bool carrying;
    int ap;
    int side;
    plat::POINT home;
    int width;
    int heightLimit;
    std::array<Cell, kMapCells> cells{};
};

std::unique_ptr<MoveCostMap> GameControl::ComputeMoveCosts(const UnitRecord& unit, int moveKind) {
    auto map = std::make_unique<MoveCostMap>(TheTacticalMap());
    MoveFillCells cells(TheTacticalMap(), Units(), unit, moveKind);
    moveQueue.Clear();
    RelaxMoveCost({unit.cellX, unit.cellY}, cells, 0, *map);
    RunQueue(moveQueue, unit.ap, [&](plat::POINT cell, int cost) { RelaxMoveCost(cell, cells, cost, *map); });
    return map;
}

std::unique_ptr<MoveCostMap> GameControl::ComputeAllMoveCosts(const UnitRecord& unit, int moveKind) {
    TacticalMap& tactical = TheTacticalMap();
    auto map = std::make_unique<MoveCostMap>(tactical);
    const StepFillCells cells(tactical, Units().TypeOf(unit), unit, moveKind);
    moveQueue.Clear();
    RelaxAllMoveCost({unit.cellX, unit.cellY}, cells, 0, *map);
    RunQueue(moveQueue, -1, [&](plat::POINT cell, int cost) { RelaxAllMoveCost(cell, cells, cost, *map); });
    return map;
}

void GameControl::RelaxMoveCost(plat::POINT cell, MoveFillCells& cells, int baseCost, MoveCostMap& map) {
    const int moveClass = cells.moveClass;
    const bool flight = cells.flight;
    const plat::POINT home = cells.home;
    const int here = cells.HeightAt(cell);
    for (int direction = 0; direction < hex::kDirections; ++direction) {
        const plat::POINT n = hex::Neighbour(cell, direction);
        MoveCostEntry* entry = map.Entry(n.x, n.y);
        if (!entry) continue;
        // A step costs at least 1: a cell already reached that cheaply keeps its entry.
        if (entry->cost != 0 && entry->cost <= baseCost + 1) continue;
        const MoveFillCells::Cell& c = cells.At(n);
        // Cells never entered (outside columns and rows 1-48, without ground, the unit's own
        // cell, beyond the reach of a limited move, above a wall) get their entry cleared; a
        // close-combat target keeps its entry.
        if (!c.open || n == home || (flight && hex::Distance(home, n) > kFlightReach)) {
            *entry = {};
            continue;
        }
        if (entry->state == kMoveMeleeTarget) continue;
        int cost = c.raw;
        // A flyer passes over what it could not stand on, but not over solid obstacles or
        // closed terrain.
        if (flight && c.raw == 0 && c.flownOver) cost = 1;
        const int rise = c.height - here;
        if (flight) {
            // Climbing costs the height gained; a closed cell stays closed.
            if (rise > 0 && cost != 0 && !c.solidObstacle) cost += rise;
        } else if (!IsFlyingClass(moveClass)) {
            if (std::abs(rise) >= 2) {
                cost = 0;
            } else if (rise == 1) {
                cost *= 2;
            }
        }
        if (c.height >= kWallHeight) cost = 0;

        std::uint8_t state = kMoveDestination;
        bool hostile = false;
        if (cost != 0 && c.other && c.otherHostile) {
            hostile = true;
            if (c.otherFound) {
                if (flight) {
                    if (hex::Distance(home, n) == kFlightReach) cost = 0;
                } else if (baseCost == 0 && cells.moveKind == kMoveCombat) {
                    cost += kMeleeStepCost;
                    state = kMoveMeleeTarget;
                } else {
                    cost = 0;
                }
            }
        }
        if (flight && baseCost == 0 && cost != 0) cost += kTakeOffCost;
        if (cells.carrying) cost *= 2;
        cost = WithCellEffect(cost, c.effect, moveClass, c.category);

        if (cost == 0) continue;
        const int total = baseCost + cost;
        if ((entry->cost != 0 && entry->cost <= total) || total > cells.ap) continue;
        entry->state = state;
        entry->cost = static_cast<std::uint16_t>(total);
        entry->occupant = c.occupant;
        if (c.other && c.otherOwnSide) {
            // An own unit may be passed, never chosen; only a flight goes on over it.
            entry->state = kMovePassOnly;
            if (flight) moveQueue.Push(total, n.x, n.y);
        } else if (flight && (hostile || c.raw == 0)) {
            // Flown over but not landed on.
            entry->state = kMovePassOnly;
            moveQueue.Push(total, n.x, n.y);
        } else if (entry->state != kMoveMeleeTarget) {
            moveQueue.Push(total, n.x, n.y);
        }
    }
}

void GameControl::RelaxAllMoveCost(plat::POINT cell, const StepFillCells& cells, int baseCost, MoveCostMap& map) {
    const int here = cells.HeightAt(cell);
    const int total = baseCost + 1;
    for (int direction = 0; direction < hex::kDirections; ++direction) {
        const plat::POINT n = hex::Neighbour(cell, direction);
        if (!cells.Contains(n)) continue;
        // Most steps come back to a cell already reached in as few steps: it stays as it is.
        MoveCostEntry& entry = *map.Entry(n.x, n.y);
        if (entry.cost != 0 && entry.cost <= total) continue;
        const int index = cells.IndexOf(n);
        // Cells the fill never enters keep their zero entries (the map is fresh).
        if (!cells.open[static_cast<std::size_t>(index)] || n == cells.home ||
            (cells.limitedReach && hex::Distance(cells.home, n) > kFlightReach))
            continue;
        if (cells.heightRule && std::abs(cells.heights[static_cast<std::size_t>(index)] - here) >= 2) continue;
        entry.cost = static_cast<std::uint16_t>(total);
        entry.state = kMoveDestination;
        entry.occupant = cells.map.UnitAt(n.x, n.y);
        moveQueue.Push(total, n.x, n.y);
    }
}

std::unique_ptr<CCellList> GameControl::BuildPath(plat::POINT start, plat::POINT destination, int movementClass,
                                                  int moveKind, const MoveCostMap& map) {
    const TacticalMap& tactical = TheTacticalMap();
    // An unreached destination (cost 0) has no path, even next to the start.
    if (destination == start || map.CostAt(destination.x, destination.y) == 0) return nullptr;
    const bool anyHeight = moveKind == kMoveFlight || IsFlyingClass(movementClass);
    // A path never visits a cell twice, so it cannot be longer than the map has cells; a walk
    // that gets longer swings on a plateau of equal costs and fails.
    const std::size_t longest = static_cast<std::size_t>(map.Width()) * static_cast<std::size_t>(map.Height());
    struct Step {
        plat::POINT cell;
        int cost;
    };
    std::vector<Step> backwards;
    plat::POINT cur = destination;
    int parity = 0;
    while (true) {
        const int curCost = map.CostAt(cur.x, cur.y);
        backwards.push_back({cur, curCost});
        if (backwards.size() > longest) return nullptr;
        const int curHeight = TraceHeight(tactical, cur);
        int best = curCost;
        plat::POINT candidates[hex::kDirections];
        int k = 0;
        for (int direction = 0; direction < hex::kDirections; ++direction) {
            const plat::POINT n = hex::Neighbour(cur, direction);
            const MoveCostEntry* e = map.Entry(n.x, n.y);
            if (!e || e->state >= kMoveMeleeTarget || !hex::InUsableArea(n)) continue;
            if (e->cost == 0 && n != start) continue;
            if (!anyHeight && std::abs(TraceHeight(tactical, n) - curHeight) >= 2) continue;
            if (e->cost < best) {
                best = e->cost;
                k = 0;
            }
            if (e->cost == best) candidates[k++] = n;
        }
        if (k == 0) return nullptr;
        // One candidate is taken; of two the first and the second alternate from tie to tie, of
        // three the middle one, of four the second and the third alternate.
        const int pick = (k + parity + 1) / 2;
        parity = (k + parity + 1) % 2;
        cur = candidates[pick - 1];
        if (cur == start) break;
    }
    auto path = std::make_unique<CCellList>(CCellList::kCosts);
    for (auto it = backwards.rbegin(); it != backwards.rend(); ++it) {
        path->AddCost(it->cell.x, it->cell.y, static_cast<std::int16_t>(it->cost));
    }
    return path;
}
