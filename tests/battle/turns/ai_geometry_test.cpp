// The enemy AI's geometry on small hand-made maps: cost estimates that never wrap, the line
// steps, the height line and the line of fire with cover and clouds, the areas and the terrain
// bytes.
#include "battle/turns/AiGeometry.h"

#include <gtest/gtest.h>

#include "battle/rules/TacticalMap.h"
#include "battle/rules/TerrainTable.h"
#include "battle/rules/UnitTables.h"
#include "tests/support/battle/AttackFixture.h"
#include "tests/support/battle/BattleMapFixture.h"

namespace {

using testsupport::AttackFixture;
using testsupport::kTestEnemyMachine;

// The attack estimate by cost code and distance on the unit's cell effect; a cost past 255 stays
// 255 instead of wrapping (a code-21 shot at 40 would cost 64, at 32 nothing).
TEST(AiGeometryTest, AttackCostsNeverWrap) {
    struct Case {
        int code;
        int distance;
        int effect;
        int cost;
    };
    const Case cases[] = {
        {21, 0, 0, 0},    {21, 1, 0, 8},   {21, 2, 0, 16},    {21, 6, 0, 48},    {21, 40, 0, 255},
        {21, 32, 0, 255}, {22, 1, 0, 3},   {22, 6, 0, 5},     {23, 2, 0, 6},     {23, 40, 0, 18},
        {24, 6, 0, 9},    {24, 40, 0, 17}, {25, 1, 0, 9},     {25, 6, 0, 10},    {26, 0, 0, 11},
        {26, 40, 0, 18},  {7, 40, 0, 7},   {200, 1, 26, 255}, {100, 1, 26, 200}, {21, 2, 27, 8},
    };
    for (const Case& c : cases) {
        AttackFixture f;
        f.Weapon(3, kWeaponMelee).cost = static_cast<std::uint8_t>(c.code);
        UnitRecord& u = f.Place(80, kTestEnemyMachine, 4, 4);
        f.Arm(u, 1, 3);
        f.State(4, 4).effectType = static_cast<std::int16_t>(c.effect);
        EXPECT_EQ(AiAttackCost(u, 1, c.distance), c.cost) << c.code << " at " << c.distance << " effect " << c.effect;
    }
    AttackFixture f;
    UnitRecord& u = f.Place(80, kTestEnemyMachine, 4, 4);
    EXPECT_EQ(AiAttackCost(u, -1, 3), 0);
    EXPECT_EQ(AiAttackCost(u, 10, 3), 0);
}

// The spell estimate: the machine's base (at least 1) plus the spell's AP, within 255, doubled on
// effect 26 (still within 255) and halved on 27.
TEST(AiGeometryTest, MagicCostEstimates) {
    struct Case {
        int base;
        int apCost;
        int effect;
        int cost;
    };
    const Case cases[] = {
        {0, 5, 0, 6}, {3, 5, 0, 8}, {3, 5, 26, 16}, {3, 5, 27, 4}, {100, 200, 0, 255}, {60, 70, 26, 255}, {0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        AttackFixture f;
        MachineTable[kTestEnemyMachine].effectBase = static_cast<std::uint8_t>(c.base);
        const MagicRecord& spell = f.Spell(1, 2, 5, static_cast<std::uint8_t>(c.apCost));
        UnitRecord& u = f.Place(80, kTestEnemyMachine, 4, 4);
        f.State(4, 4).effectType = static_cast<std::int16_t>(c.effect);
        EXPECT_EQ(AiMagicCost(u, spell), c.cost) << c.base << " + " << c.apCost << " effect " << c.effect;
    }
}

// Points of a straight line on the doubled grid: the minor axis rounds up only past a half.
TEST(AiGeometryTest, LineStepPoints) {
    struct Case {
        plat::POINT from;
        plat::POINT to;
        int i;
        plat::POINT point;
    };
    const Case cases[] = {
        {{0, 0}, {3, 2}, 1, {1, 1}},                               // 66: up
        {{0, 0}, {3, 2}, 3, {3, 2}}, {{0, 0}, {4, 2}, 1, {1, 0}},  // exactly 50: toward the start
        {{0, 0}, {4, 2}, 3, {3, 1}}, {{2, 2}, {7, 2}, 2, {4, 2}},  // no rise
        {{2, 2}, {2, 7}, 3, {2, 5}}, {{5, 5}, {2, 5}, 2, {3, 5}},  // backwards
        {{0, 0}, {2, 4}, 1, {0, 1}},                               // steep: the axes exchanged
        {{0, 0}, {3, 6}, 1, {0, 1}}, {{0, 0}, {3, 6}, 3, {1, 3}}, {{4, 4}, {1, 2}, 1, {3, 3}},
    };
    for (const Case& c : cases) {
        const plat::POINT p = LineStepPoint(c.from, c.to, c.i);
        EXPECT_EQ(p.x, c.point.x) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y << " i " << c.i;
        EXPECT_EQ(p.y, c.point.y) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y << " i " << c.i;
    }
}

// A 9 x 9 map, flat at 10 but for one cell between (2, 4) and (6, 4): what that cell holds
// decides the height line.
TEST(AiGeometryTest, HeightLinesOverAHoleAWallAndAnObstacle) {
    struct Case {
        const char* what;
        std::uint8_t height;
        std::uint8_t kind;
        std::uint8_t obstacleZ;
        std::uint8_t obstacleHp;
        std::uint8_t obstacleType;
        int clear;
    };
    const Case cases[] = {
        {"flat", 10, 1, 0, 0, 0, 1},
        {"a hole", 0, 1, 0, 0, 0, 0},
        {"a wall of 60", 60, 1, 0, 0, 0, 0},
        {"a bump of 11 under the eye", 11, 1, 0, 0, 0, 1},
        {"a rise of 13 above the eye", 13, 1, 0, 0, 0, 0},
        {"a closed kind", 10, 0, 0, 0, 0, 0},
        {"a fixed solid obstacle", 10, 1, 1, 255, 0, 0},
        {"a fixed deck", 10, 1, 0, 255, 3, 1},
        {"a fallen obstacle", 10, 1, 20, 0, 0, 1},
    };
    for (const Case& c : cases) {
        AttackFixture f(9, 9);
        f.Ground(4, 4, c.height, c.kind);
        testsupport::PutObstacle(f.Map(), 4, 4, c.obstacleZ, c.obstacleHp, c.obstacleType);
        const int either = IsHeightLineClear({2, 4}, {6, 4}, 1, 0) | IsHeightLineClear({2, 4}, {6, 4}, 1, 1);
        EXPECT_EQ(either, c.clear) << c.what;
    }
}

// Cover on the line adds to a sum that may reach the tolerance only on the target cell; a cloud
// adds 2 wherever it lies.
TEST(AiGeometryTest, LineOfFireCountsCoverAndClouds) {
    struct Case {
        const char* what;
        plat::POINT coverAt;
        int cover;
        int cloudEffect;
        int tolerance;
        int open;
    };
    const Case cases[] = {
        {"cover 3 on the way, tolerance 3", {4, 4}, 3, 0, 3, 0},
        {"cover 3 on the way, tolerance 4", {4, 4}, 3, 0, 4, 1},
        {"cover 3 on the target, tolerance 3", {6, 4}, 3, 0, 3, 1},
        {"cover 3 on the target, tolerance 2", {6, 4}, 3, 0, 2, 0},
        {"a cloud on the way, tolerance 2", {4, 4}, 0, 13, 2, 0},
        {"a cloud on the way, tolerance 3", {4, 4}, 0, 13, 3, 1},
        {"cover and a cloud, tolerance 5", {4, 4}, 3, 24, 5, 0},
        {"cover and a cloud, tolerance 6", {4, 4}, 3, 24, 6, 1},
        {"a laid effect that is no cloud", {4, 4}, 0, 26, 1, 1},
    };
    for (const Case& c : cases) {
        AttackFixture f(9, 9);
        constexpr std::uint8_t kCovered = 5;
        f.Map().terrainTable[kCovered] = f.Map().terrainTable[1];
        f.Map().terrainTable[kCovered][kTerrainObstruction] = static_cast<std::uint8_t>(c.cover);
        f.Ground(c.coverAt.x, c.coverAt.y, 10, kCovered);
        f.State(c.coverAt.x, c.coverAt.y).effectType = static_cast<std::int16_t>(c.cloudEffect);
        const int either =
            HasLineOfFire({2, 4}, {6, 4}, c.tolerance, 1, 0) | HasLineOfFire({2, 4}, {6, 4}, c.tolerance, 1, 1);
        EXPECT_EQ(either, c.open) << c.what;
    }
}

// In range and in sight: the weapon's ranges, an empty magazine, and a hole on the line.
TEST(AiGeometryTest, InRangeAndVisible) {
    AttackFixture f(12, 12);
    WeaponRecord& bow = f.Weapon(3, kWeaponBow);
    bow.minRange = 2;
    bow.maxRange = 5;
    UnitRecord& u = f.Place(80, kTestEnemyMachine, 2, 4);
    f.Arm(u, 0, 3);
    EXPECT_EQ(InRangeAndVisible(u, 0, 6, 4), 1);
    EXPECT_EQ(InRangeAndVisible(u, 0, 3, 4), 0) << "inside the minimum range";
    EXPECT_EQ(InRangeAndVisible(u, 0, 8, 4), 0) << "past the maximum range";
    EXPECT_EQ(InRangeAndVisible(u, 1, 6, 4), 0) << "an empty slot";
    u.weapons[0].ammunition = 0;
    EXPECT_EQ(InRangeAndVisible(u, 0, 6, 4), 0) << "no rounds";
    u.weapons[0].ammunition = 5;
    f.Ground(4, 4, 0);
    EXPECT_EQ(InRangeAndVisible(u, 0, 6, 4), 0) << "a hole on the line";
}

// Weapon slots the AI may fire: a second held weapon keeps a two-handed one from firing,
// ammunition never fires, a voiced weapon not under silence.
TEST(AiGeometryTest, UsableWeapons) {
    AttackFixture f;
    f.Weapon(3, kWeaponMelee, 0, 6);
    f.Weapon(4, kWeaponMelee, 0, 6).handUse = 3;
    f.Weapon(5, kWeaponArrow, 0, 6);
    f.Weapon(6, kWeaponMelee, 0, 6).voice = 1;
    UnitRecord& u = f.Place(80, kTestEnemyMachine, 4, 4);
    f.Arm(u, 0, 4, 3);
    EXPECT_EQ(IsWeaponUsable(u, 0), 1) << "a two-handed weapon alone";
    f.Arm(u, 1, 3, 2);
    EXPECT_EQ(IsWeaponUsable(u, 0), 0) << "a two-handed weapon with another held";
    EXPECT_EQ(IsWeaponUsable(u, 1), 1);
    f.Arm(u, 2, 5, 1);
    EXPECT_EQ(IsWeaponUsable(u, 2), 0) << "arrows";
    f.Arm(u, 3, 6, 1);
    EXPECT_EQ(IsWeaponUsable(u, 3), 1);
    u.silenceTurns = 2;
    EXPECT_EQ(IsWeaponUsable(u, 3), 0) << "silenced";
}

// The area around a cell keeps only what a height line from the centre reaches.
TEST(AiGeometryTest, AreasLeaveOutWhatTheCentreCannotSee) {
    AttackFixture f(12, 12);
    f.Ground(6, 5, 40);  // a tower east of the centre
    const std::unique_ptr<CCellList> area = AiAreaAround(nullptr, 5, 5, 2);
    EXPECT_NE(area->Find(5, 5), nullptr);
    EXPECT_NE(area->Find(4, 5), nullptr);
    EXPECT_NE(area->Find(6, 5), nullptr) << "the tower itself is reached";
    EXPECT_EQ(area->Find(7, 5), nullptr) << "behind the tower";
    EXPECT_EQ(area->GetSize(), 18);
    WeaponRecord w{};
    w.areaRadius = 1;
    EXPECT_EQ(AiWeaponArea(nullptr, w, 5, 5)->GetSize(), 7);
}

// Terrain attribute bytes by group and item.
TEST(AiGeometryTest, TerrainAttributeBytes) {
    AttackFixture f;
    TerrainRow& row = f.Map().terrainTable[7];
    for (int i = 0; i < kTerrainRowBytes; ++i) row[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    row[9] = 0;
    struct Case {
        int group;
        int item;
        int value;
    };
    const Case cases[] = {
        {0, 0, 3},  {0, 2, 5}, {0, 3, 1},   {1, 0, 0},  {1, 3, 0},  {1, 1, 10}, {3, 0, 21},
        {7, 2, 35}, {8, 1, 7}, {10, 0, 18}, {11, 0, 0}, {-1, 0, 0}, {0, 4, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TerrainAttrByte(c.group, c.item, 7), c.value) << c.group << "/" << c.item;
}

}  // namespace
