/*
 * Chooses where an AI unit moves and which weapon it fires at whom. For a move, three candidate
 * cells (waypoint, squad leader, nearest found enemy) are ranked by the action code, a path is
 * built to the winner, and one reachable cell on that path becomes the destination. For a shot,
 * every usable slot is scored against every found player unit and the area of the chosen shot is
 * returned. The two cost maps have separate roles: the whole-map one judges distant goals, the
 * reachable one what the unit can do now. Random draws are part of the decisions, so adding or
 * moving one changes later choices.
 */
#include "battle/turns/AiDecisions.h"

#include <vector>

#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleResults.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexGeometry.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/MoveCostMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/AiGeometry.h"
#include "battle/turns/AiServices.h"
#include "party/tables/SquadTable.h"

namespace {

// clang-format off
AiBehaviourRow g_behaviourTable[kAiBehaviourRows] = {
    {{1, 8, 6, 5, 3, 4, 7, 8, 9, 0}},
    {{1, 8, 6, 5, 3, 4, 7, 8, 9, 0}},
    {{1, 6, 3, 2, 3, 4, 7, 8, 9, 0}},
    {{1, 6, 5, 3, 2, 4, 7, 8, 9, 0}},
    {{1, 5, 3, 2, 6, 4, 7, 8, 9, 0}},
    {{2, 5, 2, 1, 5, 2, 6, 3, 4, 9}},
    {{3, 2, 4, 7, 1, 3, 2, 5, 6, 9}},
    {{5, 3, 2, 1, 6, 8, 4, 7, 9, 0}},
    {{5, 1, 5, 6, 3, 4, 7, 8, 9, 0}},
    {{4, 9, 5, 1, 4, 3, 2, 8, 6, 0}},
    {{9, 4, 5, 4, 3, 2, 1, 6, 8, 9}},
    {{9, 5, 4, 3, 2, 1, 8, 6, 8, 9}},
    {{5, 6, 9, 8, 2, 4, 2, 3, 8, 9}},
};
// clang-format on

constexpr plat::POINT kNoCell{0, 0};
constexpr int kFirstUnit = 1;
constexpr int kLastUnit = 255;
constexpr int kNoOccupantAbove = 255;
constexpr int kSquadLeaderReach = 2;
// Cells costing 100 or more are never chosen near the leader.
constexpr int kSquadCostBelow = 100;
constexpr int kHoldFirePercent = 60;
// Slots 0-7 are the ones the battle code fires from; 8 and 9 are stowed in the pack.
constexpr int kFiringSlots = 8;

bool IsNone(plat::POINT p) { return p == kNoCell; }

// The occupant a cost map entry shows stops the AI: a unit of its own side or a found enemy.
bool BlocksChoice(int occupant) {
    if (occupant == 0) return false;
    const UnitRecord* other = UnitByNumber(occupant);
    return other != nullptr && (IsAiSide(*other) || other->findState != 0);
}

// The first squad listing the unit wins, and row 0 of the table is skipped. The caller passes only
// numbers above 0, since 0 marks an unused member place.
const SquadRecord* SquadOf(int row) {
    for (std::size_t s = 1; s < kSquadRows; ++s) {
        for (const std::uint8_t m : SquadTable[s].members) {
            if (m == row) return &SquadTable[s];
        }
    }
    return nullptr;
}

}  // namespace

int AiBehaviourByte(const UnitRecord& unit) { return unit.alerted != 0 ? unit.alertBehaviour : unit.behaviour; }

int AiUnitCanThink(const UnitRecord& unit) {
    return unit.controlTurns == 0 && unit.confusedTurns == 0 && unit.petrifiedTurns == 0 && unit.frozen == 0 &&
                   unit.paralysed == 0 && unit.boundTurns == 0
               ? 1
               : 0;
}

// Gives null for a behaviour outside the table or a unit that cannot think, so callers must test
// it. The pointer leads into the shared table: a change through it affects every unit with that
// behaviour.
AiBehaviourRow* GetAiBehaviourRow(const UnitRecord& unit) {
    const int b = AiBehaviourByte(unit);
    if (b < 0 || b >= kAiBehaviourRows || AiUnitCanThink(unit) == 0) return nullptr;
    return &g_behaviourTable[b];
}

plat::POINT AiWaypointCandidate(const UnitRecord& unit, int code, plat::POINT previous,
                                const std::array<plat::POINT, 4>& points, const MoveCostMap& wholeMap) {
    const plat::POINT here = AiCellOf(unit);
    const plat::POINT waypoint = AiWaypoint(unit);
    // The place of the current waypoint among the four points, counted from 1; 0 means no waypoint
    // or one that is not in the list.
    int idx = 0;
    if (!IsNone(waypoint)) {
        for (int i = 0; i < 4; ++i) {
            if (points[static_cast<std::size_t>(i)] == waypoint) idx = i + 1;
        }
    }
    // Wraps round, so with idx 4 the next point, point(4), is the first again.
    const auto point = [&](int i) { return points[static_cast<std::size_t>(i % 4)]; };
    // A patrol heads for its waypoint until it stands there, then for the next point. It returns
    // before any random draw.
    if (code == kAiPatrolCode && idx != 0) return here != point(idx - 1) ? point(idx - 1) : point(idx);

    // Five equally weighted ways to choose: nearest point, farthest point, next point, current
    // waypoint, or a random one. Only the first two use the result of the loop below.
    const int mode = static_cast<int>(AiRandom() % 5u);
    plat::POINT taken = kNoCell;
    int takenDistance = 0;
    for (int j = 1; j <= 4; ++j) {
        const plat::POINT p = point(j - 1);
        const MoveCostEntry* e = wholeMap.Entry(p.x, p.y);
        // A point counts only if the cost map has an entry with a cost other than 0 and no
        // occupant that blocks.
        if (e == nullptr || e->occupant >= kNoOccupantAbove || e->cost == 0 || BlocksChoice(e->occupant)) continue;
        const int d = hex::Distance(here, p);
        // In modes 0 and 1 an earlier destination not yet reached is kept over a nearer or farther
        // point, which stops the unit from wavering between goals.
        if (p == previous && here != p) {
            taken = p;
            break;
        }
        // In mode 0 a takenDistance of 0 means nothing has been taken yet, so the first usable
        // point is accepted at any distance.
        if ((mode == 0 && (takenDistance == 0 || d < takenDistance)) || (mode == 1 && d > takenDistance)) {
            taken = p;
            takenDistance = d;
        }
    }
    switch (mode) {
        case 0:
        case 1: return taken;
        case 2: return idx != 0 ? point(idx) : point(static_cast<int>(AiRandom() % 4u));
        case 3: return idx != 0 ? point(idx - 1) : point(static_cast<int>(AiRandom() % 4u));
        default: return point(static_cast<int>(AiRandom() % 4u));
    }
}

// Finds a cell near the squad's leader, who is the first member in table order standing on the
// map. When that member falls out, the next one takes over; the leader itself gets no candidate.
plat::POINT AiSquadLeaderCandidate(const UnitRecord& unit, plat::POINT previous, const MoveCostMap& wholeMap) {
    const int row = BattleUnits().UnitNumber(unit);
    const SquadRecord* squad = row > 0 ? SquadOf(row) : nullptr;
    if (squad == nullptr) return kNoCell;
    const UnitRecord* leader = nullptr;
    for (const std::uint8_t m : squad->members) {
        const UnitRecord* member = m != 0 ? UnitByNumber(m) : nullptr;
        if (member != nullptr && AiIsOnMap(*member)) {
            leader = member;
            break;
        }
    }
    if (leader == nullptr || leader == &unit) return kNoCell;
    const plat::POINT at = AiCellOf(*leader);
    // An earlier destination still within two cells of the leader is kept, so small moves of the
    // leader do not change the goal.
    if (!IsNone(previous) && hex::Distance(previous, at) <= kSquadLeaderReach) return previous;
    const std::unique_ptr<CCellList> cells = CHexMap(&TheTacticalMap()).CellsWithin(at.x, at.y, kSquadLeaderReach);
    plat::POINT best = kNoCell;
    int bestCost = kSquadCostBelow;
    for (const CellRecord* r : cells->Records()) {
        const int cost = wholeMap.CostAt(r->x, r->y);
        // Equal costs do not replace the choice, so the first of several equally cheap cells is
        // kept.
        if (cost >= bestCost) continue;
        const UnitRecord* occupant = AiUnitAt(r->x, r->y);
        if (occupant != nullptr && (IsAiSide(*occupant) || occupant->findState != 0)) continue;
        best = r->Point();
        bestCost = cost;
    }
    return best;
}

// Picks a found player unit by movement cost, then a cell around it that is cheaper to reach than
// the enemy's own cell. No cell is returned if there is no such unit or no cheaper cell.
plat::POINT AiNearestEnemyCandidate(const UnitRecord& unit, int code, const MoveCostMap& wholeMap) {
    const UnitRecord* target = nullptr;
    int targetCost = 0;
    for (int n = kFirstUnit; n <= kLastUnit; ++n) {
        const UnitRecord* other = UnitByNumber(n);
        if (other == nullptr || !IsFoundPlayerUnit(*other) || !AiIsOnMap(*other)) continue;
        const int cost = wholeMap.CostAt(other->cellX, other->cellY);
        // The first found unit is taken at any cost; a later one replaces it only with a smaller
        // cost other than 0.
        if (target == nullptr || (cost != 0 && cost < targetCost)) {
            target = other;
            targetCost = cost;
        }
    }
    if (target == nullptr) return kNoCell;
    // The code sets how close to go: 1 cell for 6 and 7, 3 for 10, and 4 for all others.
    const int radius = code == 6 || code == 7 ? 1 : code == 10 ? 3 : 4;
    const std::unique_ptr<CCellList> cells =
        CHexMap(&TheTacticalMap()).CellsWithin(target->cellX, target->cellY, radius);
    plat::POINT taken = kNoCell;
    int best = targetCost;
    for (const CellRecord* r : cells->Records()) {
        // Code 6 settles at once for a cell beside the unit that also lies within one cell of the
        // target, without comparing costs.
        if (code == 6 && hex::Distance(r->Point(), AiCellOf(unit)) == 1) return r->Point();
        const int cost = wholeMap.CostAt(r->x, r->y);
        if (cost != 0 && cost < best) {
            taken = r->Point();
            best = cost;
        }
    }
    return taken;
}

// Ranks the candidates by code: a is the waypoint cell, b the leader's, c the enemy's. It returns
// 0 to stay and 1 to move to best, which the caller has preset to the unit's waypoint. limitA is
// the cost to stay within on this move, and limitB the leash, where 0 means none.
int AiPickDestination(const UnitRecord& unit, int code, plat::POINT& best, plat::POINT a, plat::POINT b, plat::POINT c,
                      int& limitA, int& limitB) {
    limitA = unit.ap / 2;
    limitB = 0;
    // The first candidate present, else stay (0) or move toward the waypoint (1, best unchanged).
    const auto first = [&best](std::initializer_list<plat::POINT> order, int otherwise) {
        for (const plat::POINT p : order) {
            if (!IsNone(p)) {
                best = p;
                return 1;
            }
        }
        return otherwise;
    };
    switch (code) {
        case 1:
        case 2: {
            limitB = AiLeash(unit);
            const plat::POINT waypoint = AiWaypoint(unit);
            // A unit standing on its waypoint stays there. One away from it returns to it, and the
            // candidates count only when no waypoint is set.
            if (!IsNone(waypoint) && AiCellOf(unit) == waypoint) return 0;
            if (!IsNone(waypoint)) return 1;
            return first({a, b}, 0);
        }
        case 3:
        // These codes spend three quarters of the points rather than half: with 21 points the
        // limit is 21 - 5 = 16 instead of 10.
        case 4: limitA = unit.ap - unit.ap / 4; return first({a, b, c}, 1);
        case 5: limitB = AiLeash(unit); return first({a, b, c}, 1);
        case 6:
        case 7:
        case 8: return first({c, b, a}, 1);
        case 9: return first({a, b, c}, 1);
        case 10:
        case 11:
        case 12: return first({b, c, a}, 1);
        default: return 1;
    }
}

void AiChooseDestination(UnitRecord& unit, int code, plat::POINT& destination, const std::array<plat::POINT, 4>& points,
                         const MoveCostMap& wholeMap, const MoveCostMap& reachable) {
    // These early returns leave the destination as it was; every later failure leaves it cleared.
    if (unit.statue != 0 || unit.cursed != 0 || unit.punished != 0) return;
    if (BattleUnits().IsCarriedA(unit, 1) != 0 && unit.ap == 0) return;
    plat::POINT best = AiWaypoint(unit);
    // Saved before the destination is cleared below, because the waypoint and leader candidates
    // both prefer to keep it.
    const plat::POINT previous = destination;
    // All three candidates are worked out before the code ranks them, so the draws inside the
    // first happen even if another one wins.
    const plat::POINT a = AiWaypointCandidate(unit, code, previous, points, wholeMap);
    const plat::POINT b = AiSquadLeaderCandidate(unit, previous, wholeMap);
    const plat::POINT c = AiNearestEnemyCandidate(unit, code, wholeMap);
    int limitA = 0;
    int limitB = 0;
    destination = kNoCell;
    if (AiPickDestination(unit, code, best, a, b, c, limitA, limitB) == 0 || IsNone(best)) return;
    GameControl* control = AiControl();
    if (control == nullptr) return;
    const std::unique_ptr<CCellList> path =
        control->BuildPath(AiCellOf(unit), best, BattleUnits().TypeOf(unit).moveClass, 0, wholeMap);
    if (!path) return;
    plat::POINT taken = kNoCell;
    int takenCost = 0;
    for (const CellRecord* r : path->Records()) {
        // The leash is measured on the whole map, so path cells beyond it are passed over even
        // when they are reachable this turn.
        if (limitB != 0 && wholeMap.CostAt(r->x, r->y) > limitB) continue;
        const MoveCostEntry* e = reachable.Entry(r->x, r->y);
        if (e == nullptr || BlocksChoice(e->occupant) || e->cost == 0) continue;
        // The first usable cell is taken even above limitA, so the unit can still make a step.
        // After that only a costlier cell within the limit replaces it: with limitA 10 and costs
        // 4, 8 and 12, the cell costing 8 is chosen.
        if (IsNone(taken) || (e->cost > takenCost && e->cost <= limitA)) {
            taken = r->Point();
            takenCost = e->cost;
        }
    }
    destination = taken;
}

// The order is the priority: a discovery or a reaction leads to an attack even if close combat or
// a cell effect also occurred.
int AiPickFollowUp(const MoveResult& outcome) {
    if (outcome.discovered != 0 || outcome.reacted != 0) return kFollowAttack;
    if (outcome.closeCombat != 0) return kFollowSearch;
    if (outcome.cellEffect != 0) return kFollowWardAndHeal;
    return kFollowNothing;
}

int AiChooseSkill(const UnitRecord&, int, int*, int*) { return 0; }

// Returns the cells hit by the chosen shot, or null for no shot. The slot argument is written only
// on success, so after null it still holds the caller's value.
std::unique_ptr<CCellList> AiChooseWeaponTarget(UnitRecord& unit, int, int& slot) {
    const CUnitData& units = BattleUnits();
    if (AiUnitCanThink(unit) == 0 || unit.distortionTurns != 0 || unit.statue != 0 || unit.cursed != 0) return nullptr;
    if (units.IsCarriedA(unit, 1) != 0) return nullptr;
    // The percentage is drawn only for an invisible unit that has not been found; others skip the
    // draw as well as the chance of holding fire.
    if (unit.invisibleTurns != 0 && unit.findState == 0 && AiPercent(kHoldFirePercent)) return nullptr;

    std::vector<int> weapons;
    for (int s = 0; s < kFiringSlots; ++s) {
        const WeaponSlot& w = unit.weapons[static_cast<std::size_t>(s)];
        if (w.weapon == 0 || IsWeaponUsable(unit, s) == 0) continue;
        // A first sieve at the weapon's minimum range. The cost is checked again below with the
        // real distance to each target.
        if (AiAttackCost(unit, s, units.WeaponOf(w.weapon).minRange) > unit.ap) continue;
        weapons.push_back(s);
    }
    if (weapons.empty()) return nullptr;

    struct Pair {
        const UnitRecord* target;
        int slot;
    };
    std::vector<Pair> pairs;
    const plat::POINT here = AiCellOf(unit);
    for (int n = kFirstUnit; n <= kLastUnit; ++n) {
        const UnitRecord* target = UnitByNumber(n);
        if (target == nullptr || !IsFoundPlayerUnit(*target) || !AiIsOnMap(*target)) continue;
        const int d = hex::Distance(here, AiCellOf(*target));
        // Starting from 0 means only a positive score can win a slot for this target.
        int bestScore = 0;
        int bestSlot = -1;
        int bestA = 0;
        int bestB = 0;
        for (const int s : weapons) {
            const WeaponSlot& w = unit.weapons[static_cast<std::size_t>(s)];
            const WeaponRecord& record = units.WeaponOf(w.weapon);
            if (d > record.maxRange || AiAttackCost(unit, s, d) > unit.ap) continue;
            if (InRangeAndVisible(unit, s, target->cellX, target->cellY) == 0) continue;
            int a = 0;
            int b = 0;
            units.WeaponValues(unit, w, a, b);
            const std::unique_ptr<CCellList> area = AiWeaponArea(&unit, record, target->cellX, target->cellY);
            int hits = 0;
            int friends = 0;
            for (const CellRecord* r : area->Records()) {
                const UnitRecord* occupant = AiUnitAt(r->x, r->y);
                if (occupant == nullptr) continue;
                // Every occupant not on the AI side counts as a hit, whether or not it has been
                // found.
                if (IsAiSide(*occupant)) {
                    ++friends;
                } else {
                    ++hits;
                }
            }
            // One friend outweighs five hits. Three hits with hit 40 and damage 10 score 3 * 50 =
            // 150; with one friend also in the area the score is -2 * 50 and the shot is dropped.
            const int score = (hits - 5 * friends) * (a + b);
            if (a != 0 && score > bestScore) {
                bestScore = score;
                bestSlot = s;
                bestA = a;
                bestB = b;
            }
        }
        if (bestSlot >= 0 && bestA != 0 && bestB != 0 && bestScore > 0) pairs.push_back({target, bestSlot});
    }
    if (pairs.empty()) return nullptr;
    // One draw per pair, the last pair kept: the draw count is fixed by the number of pairs.
    const Pair* chosen = nullptr;
    // Pairs were added by rising unit number, so the one kept is the target with the highest
    // number.
    for (const Pair& p : pairs) {
        AiRandom();
        chosen = &p;
    }
    const WeaponRecord& record = units.WeaponOf(unit.weapons[static_cast<std::size_t>(chosen->slot)].weapon);
    // The lists built during scoring are gone by now, so the area of the chosen shot is built
    // again for the caller, who owns it.
    std::unique_ptr<CCellList> list = AiWeaponArea(&unit, record, chosen->target->cellX, chosen->target->cellY);
    if (list->IsEmpty()) return nullptr;
    slot = chosen->slot;
    return list;
}
