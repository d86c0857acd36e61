/*
 * Answers the AI's questions about cost, reach and sight from the global map and unit data, read
 * afresh on each call with nothing kept between calls. InRangeAndVisible checks slot, ammunition
 * and distance before it walks HasLineOfFire, because the walk is the costlier test. AiAreaAround
 * starts from the cells within a radius and keeps those a height line reaches; AiWeaponArea does
 * the same with the weapon's own radius. None of these tests looks at the unit's AP, so a caller
 * has to weigh the cost functions separately.
 */
#include "battle/turns/AiGeometry.h"

#include <algorithm>

#include "battle/rules/AttackCost.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/CellEffects.h"
#include "battle/rules/HexGeometry.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/TerrainTable.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/WeaponReady.h"

namespace {

constexpr int kEyeFlying = 6;
constexpr int kEyeGround = 1;
constexpr int kCloudCover = 2;
// Below this attribute a spell is a sorcery.
constexpr int kFirstDivineAttribute = 5;

// An obstacle adds its height only while it stands. HasLineOfFire measures both ends and each
// crossed cell this way, so all its heights share one scale.
int Top(const TacticalMap& map, plat::POINT c) {
    const ObstacleCell o = map.Obstacle(c.x, c.y);
    return map.GroundHeight(c.x, c.y) + (o.Standing() ? o.z : 0);
}

// Only the low byte of the effect type counts, and a cell without state gives 0, which changes no
// cost.
int CellEffect(const UnitRecord& unit) {
    const CellState* state = TheTacticalMap().StateAt(unit.cellX, unit.cellY);
    return state != nullptr ? state->effectType & 0xFF : 0;
}

}  // namespace

int AiMagicCost(const UnitRecord& unit, const MagicRecord& record) {
    const CUnitData& units = BattleUnits();
    const int parts = record.attribute < kFirstDivineAttribute ? units.PartsBonusLow(unit) : units.PartsBonusHigh(unit);
    const int base = std::max(1, parts + units.TypeOf(unit).effectBase);
    int cost = std::clamp(base + record.apCost, 0, kAiCostCap);
    const int effect = CellEffect(unit);
    // The cap is applied again after doubling: 200 becomes 400 and is cut to 255. Halving rounds
    // down, so 7 becomes 3.
    if (effect == 26) cost = std::min(cost * 2, kAiCostCap);
    if (effect == 27) cost /= 2;
    return cost;
}

int AiAttackCost(const UnitRecord& unit, int slot, int distance) {
    // A slot outside the array costs 0, so a result of 0 does not prove that the slot exists.
    if (slot < 0 || slot >= UnitRecord::kWeaponSlots) return 0;
    return GetAttackCost(unit, &unit.weapons[static_cast<std::size_t>(slot)], distance);
}

int IsWeaponUsable(const UnitRecord& unit, int slot) { return IsWeaponReady(unit, slot); }

plat::POINT LineStepPoint(plat::POINT from, plat::POINT to, int i) { return hex::LineStep(from, to, i); }

int IsHeightLineClear(plat::POINT from, plat::POINT to, int eyeHeight, int variant) {
    return CHexMap(&TheTacticalMap()).IsHeightLineClear(from, to, eyeHeight, variant);
}

int HasLineOfFire(plat::POINT from, plat::POINT to, int tolerance, int eyeHeight, int variant) {
    const TacticalMap& map = TheTacticalMap();
    const int eye = Top(map, from) + eyeHeight;
    const int rise = Top(map, to) - eye;
    const int m = hex::Distance(from, to);
    int sum = 0;
    // Returning false from the callback ends the walk and makes the whole line blocked.
    const bool open = hex::WalkLine(from, to, variant, [&](plat::POINT c, int b) {
        const int t = Top(map, c);
        if (t == 0) return false;
        // The line's height at step b is eye + b * rise / m; multiplying by m avoids a rounding
        // division. With eye 4, rise -2 and m 4, the line is at 3 on step 2, so a top of 4 blocks
        // and a top of 3 just passes.
        if ((t - eye) * m > b * rise) return false;
        const ObstacleCell o = map.Obstacle(c.x, c.y);
        const int row = o.DamagedDeck() ? kTerrainDamagedDeckRow : map.TerrainKind(c.x, c.y);
        const int cover = map.TerrainRowOf(row)[kTerrainObstruction];
        const CellState* state = map.StateAt(c.x, c.y);
        const int cloud = state != nullptr && IsCloudEffect(state->effectType) ? kCloudCover : 0;
        if ((cloud != 0 || cover != 0) && t >= eye - 1) {
            // Cover counts when the line runs at most one above the cell's top, a cloud when it
            // runs at most two above it.
            if ((t - eye + 1) * m >= b * rise) {
                sum += cover + cloud;
            } else if ((t - eye + 2) * m >= b * rise) {
                sum += cloud;
            }
        }
        // With tolerance 2, one counted cloud stops the line on a cell short of the target but not
        // on the target itself.
        return !(sum > tolerance || (sum == tolerance && c != to));
    });
    return open ? 1 : 0;
}

int AiEyeHeight(const UnitRecord* unit) {
    if (unit == nullptr) return kEyeGround;
    const int moveClass = BattleUnits().TypeOf(*unit).moveClass;
    return moveClass == kClassFlying || moveClass == kClassFloating ? kEyeFlying : kEyeGround;
}

int InRangeAndVisible(const UnitRecord& unit, int slot, int x, int y) {
    if (slot < 0 || slot >= UnitRecord::kWeaponSlots) return 0;
    const WeaponSlot& s = unit.weapons[static_cast<std::size_t>(slot)];
    if (s.weapon == 0 || s.ammunition == 0) return 0;
    const WeaponRecord& w = BattleUnits().WeaponOf(s.weapon);
    const plat::POINT from{unit.cellX, unit.cellY};
    const plat::POINT to{x, y};
    const int d = hex::Distance(from, to);
    if (d < w.minRange || d > w.maxRange) return 0;
    const int eye = AiEyeHeight(&unit);
    return HasLineOfFire(from, to, w.lineOfFire, eye, 0) != 0 || HasLineOfFire(from, to, w.lineOfFire, eye, 1) != 0 ? 1
                                                                                                                    : 0;
}

std::unique_ptr<CCellList> AiAreaAround(const UnitRecord* unit, int x, int y, int n) {
    const CHexMap hex(&TheTacticalMap());
    const int eye = AiEyeHeight(unit);
    const std::unique_ptr<CCellList> candidates = hex.CellsWithin(x, y, n);
    auto area = std::make_unique<CCellList>();
    for (const CellRecord* r : candidates->Records()) {
        // The line starts at (x, y) even when the unit stands elsewhere; the unit supplies only
        // the eye height.
        if (hex.HeightLineClearEither({x, y}, r->Point(), eye)) area->Add(r->x, r->y);
    }
    return area;
}

std::unique_ptr<CCellList> AiWeaponArea(const UnitRecord* unit, const WeaponRecord& weapon, int x, int y) {
    return AiAreaAround(unit, x, y, weapon.areaRadius);
}

int TerrainAttrByte(int group, int item, int terrainKind) {
    // The last three groups start in the gaps between the first ones, so group order is not byte
    // order: group 8 item 2 is byte 6 + 2 = 8.
    static constexpr int kGroupStart[] = {3, 9, 15, 21, 24, 27, 30, 33, 6, 12, 18};
    if (group < 0 || group >= static_cast<int>(std::size(kGroupStart))) return 0;
    const TerrainRow& row = TheTacticalMap().TerrainRowOf(terrainKind);
    const int start = kGroupStart[group];
    if (item >= 0 && item <= 2) return row[static_cast<std::size_t>(start + item)];
    if (item == 3) return row[static_cast<std::size_t>(start)] != 0 ? 1 : 0;
    return 0;
}
