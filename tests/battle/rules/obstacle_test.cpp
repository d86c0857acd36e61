// Obstacles worn down by each damaging spell, and the explosion of a bomb, on scripted draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "tests/support/battle/AttackFixture.h"
#include "tests/support/battle/ScriptedRandom.h"

namespace {

using testsupport::AnimationEvent;
using testsupport::AttackFixture;
using testsupport::DrawsBetween;
using testsupport::DrawsFrom;
using testsupport::Played;
using testsupport::PutObstacle;
using testsupport::SeedWhere;
using testsupport::Waited;

using ByIndex = void (GameControl::*)(int, int);
using ByCell = void (GameControl::*)(int, int, int);

// RollDice (sides, add, count) on the draws from `at` on.
int Dice(const std::vector<std::uint32_t>& d, std::size_t& at, int sides, int add, int count) {
    // `add` goes onto each die, not once onto the sum: (6, 5, 9) gives nine dice of 5 to 10, so 45
    // to 90. `at` moves on by `count`, which lets a caller chain rolls and afterwards read `at` as
    // the number of draws used.
    int sum = 0;
    for (int i = 0; i < count; ++i) sum += add + static_cast<int>(d[at++] % static_cast<std::uint32_t>(sides));
    return sum;
}

// One row per damaging spell, with both overloads of its method. The two pointer types do the
// choosing: the same overloaded name initializes both fields, and each field's type picks the
// index form or the column-and-row form.
struct Member {
    const char* name;
    ByIndex byIndex;
    ByCell byCell;
    int sides;  // 0: the poison mist's roll
    int per;    // the dice count is p / per + 1
};

// A spell added here is covered by the roll test, the no-draw test and the destroyed-obstacle
// check, which all loop over this table. As an example of a row, cold storm at power 95 rolls 95 /
// 11 + 1 = 9 dice of six sides, each with 95 / 10 + 1 = 10 added.
const Member kMembers[] = {
    {"poison mist", &GameControl::DamageObstacleByPoisonMist, &GameControl::DamageObstacleByPoisonMist, 0, 0},
    {"cold storm", &GameControl::DamageObstacleByColdStorm, &GameControl::DamageObstacleByColdStorm, 6, 11},
    {"wall of flame", &GameControl::DamageObstacleByWallOfFlame, &GameControl::DamageObstacleByWallOfFlame, 6, 5},
    {"wall of cold storm", &GameControl::DamageObstacleByWallOfColdStorm, &GameControl::DamageObstacleByWallOfColdStorm,
     6, 16},
    {"absolute zero", &GameControl::DamageObstacleByAbsoluteZero, &GameControl::DamageObstacleByAbsoluteZero, 8, 14},
    {"lightning dance", &GameControl::DamageObstacleByLightningDance, &GameControl::DamageObstacleByLightningDance, 6,
     12},
    {"fire explosion", &GameControl::DamageObstacleByFireExplosion, &GameControl::DamageObstacleByFireExplosion, 6, 12},
    {"fire rage", &GameControl::DamageObstacleByFireRage, &GameControl::DamageObstacleByFireRage, 8, 8},
    {"thunderbolt", &GameControl::DamageObstacleByThunderbolt, &GameControl::DamageObstacleByThunderbolt, 8, 10},
    {"earth quake", &GameControl::DamageObstacleByEarthQuake, &GameControl::DamageObstacleByEarthQuake, 8, 12},
    {"shooting star", &GameControl::DamageObstacleByShootingStar, &GameControl::DamageObstacleByShootingStar, 10, 6},
};

// The expected loss is worked out from the seed's draws first; the real method then runs from the
// same seed and must agree on both the durability left and the number of draws.
TEST(ObstacleDamageTest, EachSpellTakesTenTimesItsRollDownToNothing) {
    for (const Member& m : kMembers) {
        // Power 0 is the smallest roll, a single die with 1 added. The durabilities cover
        // obstacles that survive and ones that hit the floor: 15 stands only a loss of 10.
        for (const int power : {0, 30, 95}) {
            for (const int hp : {254, 120, 15}) {
                for (const std::uint16_t seed :
                     {testsupport::SpreadSeed(1), testsupport::SpreadSeed(2), testsupport::SpreadSeed(3)}) {
                    SCOPED_TRACE(testing::Message()
                                 << m.name << " power " << power << " hp " << hp << " seed " << seed);
                    AttackFixture f;
                    PutObstacle(f.Map(), 3, 2, 4, static_cast<std::uint8_t>(hp), kObstacleSolid);
                    // Only the wall of flame is capped by this strength. Its largest roll here is
                    // 20 dice of at most 15, or 300, so 1000 keeps the cap out of the result.
                    f.State(3, 2).effectStrength = 1000;  // a wall far from spent
                    // 40 draws are enough for the longest roll in the table, the wall of flame at
                    // power 95 with 95 / 5 + 1 = 20 dice.
                    const std::vector<std::uint32_t> d = DrawsFrom(seed, 40);
                    std::size_t at = 0;
                    // The test on `sides` also keeps the poison mist's `per` of 0 out of the
                    // division. At power 30 the mist gives 0 to 7 plus 4, so 4 to 11, while cold
                    // storm rolls 3 dice of 4 to 9.
                    const int v = m.sides == 0 ? static_cast<int>(d[at++] & 7u) + power / 10 + 1
                                               : Dice(d, at, m.sides, power / 10 + 1, power / m.per + 1);
                    // The state is set right before the call, so the count of draws below covers
                    // the call alone.
                    g_randomState = seed;
                    (f.Control().*m.byIndex)(2 * 12 + 3, power);
                    // The subtraction is done in int, so a loss above the durability goes negative
                    // and is held at 0 instead of wrapping in eight bits.
                    EXPECT_EQ(f.Map().Obstacle(3, 2).hp, std::max(hp - 10 * v, 0));
                    EXPECT_EQ(DrawsBetween(seed, g_randomState), static_cast<int>(at));
                    // The column-and-row form is the same rule.
                    AttackFixture g;
                    // A second fixture is needed because the first call has already worn its
                    // obstacle; the same seed then makes both forms roll alike.
                    PutObstacle(g.Map(), 3, 2, 4, static_cast<std::uint8_t>(hp), kObstacleSolid);
                    g.State(3, 2).effectStrength = 1000;
                    g_randomState = seed;
                    (g.Control().*m.byCell)(3, 2, power);
                    EXPECT_EQ(g.Map().Obstacle(3, 2).hp, f.Map().Obstacle(3, 2).hp);
                }
            }
        }
    }
}

TEST(ObstacleDamageTest, NothingToDamageIsLeftAloneWithoutADraw) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        // The map is 8 columns by 6 rows, so an index is row * 8 + column and 47 is the last valid
        // one.
        AttackFixture f(8, 6);
        PutObstacle(f.Map(), 1, 1, 4, kIndestructible, kObstacleSolid);
        PutObstacle(f.Map(), 2, 1, 4, 0, kObstacleSolid);  // destroyed
        g_randomState = 99;
        // In order: the indestructible obstacle, the destroyed one, a cell with no obstacle, then
        // three indices off the map, of which 48 is the first past the end.
        for (const int index : {1 * 8 + 1, 1 * 8 + 2, 1 * 8 + 3, -1, 48, 100000}) {
            (f.Control().*m.byIndex)(index, 90);
        }
        (f.Control().*m.byCell)(8, 1, 90);  // one column past the map's last
        (f.Control().*m.byCell)(-1, 0, 90);
        // An unchanged state shows that the checks come before the roll. A draw made for nothing
        // would shift every later roll of a battle replayed from its seed.
        EXPECT_EQ(g_randomState, 99);
        EXPECT_EQ(f.Map().Obstacle(1, 1).hp, kIndestructible);
        EXPECT_EQ(f.Map().Obstacle(2, 1).hp, 0);
    }
}

TEST(ObstacleDamageTest, PoisonMistOfPower30TakesFortyToOneHundredAndTen) {
    std::vector<int> losses;
    for (int i = 0; i < 200; ++i) {
        AttackFixture f;
        // 250 is more than the largest loss of 110, so the floor at 0 cannot hide part of a roll.
        PutObstacle(f.Map(), 3, 3, 4, 250, kObstacleSolid);
        g_randomState = testsupport::SpreadSeed(i);
        f.Control().DamageObstacleByPoisonMist(3, 3, 30);
        losses.push_back(250 - f.Map().Obstacle(3, 3).hp);
    }
    // The draw's low three bits give 0 to 7, plus 30 / 10 + 1 = 4, times ten: 40 to 110. Exact
    // equality needs both ends to turn up among the 200 seeds, which are fixed, so the outcome
    // does not vary between runs.
    EXPECT_EQ(*std::min_element(losses.begin(), losses.end()), 40);
    EXPECT_EQ(*std::max_element(losses.begin(), losses.end()), 110);
    for (const int loss : losses) EXPECT_EQ(loss % 10, 0);
}

TEST(ObstacleDamageTest, AWallOfFlameBurnsNoMoreThanItsStrength) {
    // Power 40: RollDice (6, 5, 9) is at least 45; the strength caps it.
    struct Case {
        int strength;
        int hp;
        int hpAfter;
    };
    // The strength caps the roll before the multiplication by ten: 7 takes 70 and leaves 130, and
    // 30 would take 300, more than the 200 there. A strength of 0 or below takes nothing and must
    // not add durability.
    const Case cases[] = {{0, 200, 200}, {-3, 200, 200}, {1, 200, 190}, {7, 200, 130}, {30, 200, 0}};
    for (const Case& c : cases) {
        AttackFixture f;
        PutObstacle(f.Map(), 3, 3, 4, static_cast<std::uint8_t>(c.hp), kObstacleSolid);
        f.State(3, 3).effectStrength = static_cast<std::int16_t>(c.strength);
        g_randomState = 5;
        f.Control().DamageObstacleByWallOfFlame(3, 3, 40);
        EXPECT_EQ(f.Map().Obstacle(3, 3).hp, c.hpAfter) << "strength " << c.strength;
        // Power 40 gives 40 / 5 + 1 = 9 dice. The count holds for strengths 0 and -3 too, so
        // returning early on a spent wall would change the random sequence.
        EXPECT_EQ(DrawsBetween(5, g_randomState), 9) << "the dice are rolled before the cap";
    }
}

// The cases sit on both sides of each edge. At value 0 a roll of 5 halves and 6 does not; at value
// 20 a roll of 19 halves and 20 does not, so a roll equal to that value already gives full damage.
// High rolls such as 96 and 100 have no special result.
TEST(RollDamageFactorTest, HalfOrFullByTheRoll) {
    struct Case {
        int roll;
        bool resisting;
        int factor;
    };
    // Knights of level 0: a Spi/Pie value of 0, 20 while resisting.
    const Case cases[] = {{1, false, 50},   {5, false, 50}, {6, false, 100}, {95, false, 100}, {96, false, 100},
                          {100, true, 100}, {19, true, 50}, {20, true, 100}, {5, true, 50},    {21, true, 100}};
    for (const Case& c : cases) {
        AttackFixture f;
        UnitRecord& u = f.Place(90, testsupport::kTestEnemyMachine, 4, 4);
        if (c.resisting) u.resistTurns = 2;
        // The script is never passed to the call: constructing it is what puts its draws in place,
        // so it must stay alive until the roll is done.
        testsupport::ScriptedRandom script({testsupport::ScriptedRandom::Percent(c.roll)});
        EXPECT_EQ(f.Control().RollDamageFactor(u), c.factor) << "roll " << c.roll;
        EXPECT_TRUE(script.AllUsed());
    }
}

// A bomb of power 30 on (5, 5) laid by the player, with units around it of machines whose
// classes are 0 (machine 5) and 3 (machine 6, spared by magic 34's immunity mask).
struct Blast {
    AttackFixture f;
    static constexpr std::uint8_t kPlain = 5;
    static constexpr std::uint8_t kSpared = 6;

    Blast() {
        f.Machine(kPlain, 1, 0);
        f.Machine(kSpared, 1, 0).machineClass = 3;
        // The mask has one bit per machine class. Only bit 3 is set, so class 3 is spared and
        // class 0 is hit.
        MagicTable[34].immunity = 1u << 3;
        CellState& bomb = f.State(5, 5);
        bomb.effectType = 34;
        bomb.effectPower = 30;
    }
};

// The damage of the blast to a unit of Spi/Pie value 0 from the draws at `at`: the factor roll,
// then RollDice (8, 4, 1) (a Wis/Spi value of 0).
int BlastDamage(const std::vector<std::uint32_t>& d, std::size_t& at) {
    // The factor must be drawn before the dice, since both read from the same `at`; swapping them
    // would give each the other's draw.
    const int r = static_cast<int>(d[at++] % 100) + 1;
    const int factor = r <= 5 ? 50 : 100;
    // Integer division drops the fraction: a dice result of 7 at factor 50 does 3. With dice of 4
    // to 11 the damage runs from 2 to 11.
    return factor * Dice(d, at, 8, 4, 1) / 100;
}

TEST(ExplodeAtTest, EveryUnitWithinOneCellTakesTheBlastInTheCellsOrder) {
    for (const std::uint16_t seed :
         {testsupport::SpreadSeed(4), testsupport::SpreadSeed(5), testsupport::SpreadSeed(6)}) {
        Blast b;
        UnitRecord& centre = b.f.Place(90, Blast::kPlain, 5, 5);
        UnitRecord& mirrored = b.f.Place(91, Blast::kPlain, 6, 5);
        mirrored.mirageTurns = 3;
        mirrored.miragePower = 2;
        mirrored.mirageImages = 4;
        UnitRecord& spared = b.f.Place(92, Blast::kSpared, 4, 5);
        spared.mirageTurns = 3;
        spared.mirageImages = 4;
        UnitRecord& refusing = b.f.Place(93, Blast::kPlain, 5, 4);
        refusing.refusingMagic = 1;
        UnitRecord& distorted = b.f.Place(94, Blast::kPlain, 5, 6);
        distorted.distortionTurns = 2;
        UnitRecord& outside = b.f.Place(95, Blast::kPlain, 8, 5);
        // The order of this list decides which unit draws first, so the model has to walk the same
        // list instead of its own idea of the neighbours.
        const std::unique_ptr<CCellList> cells = CHexMap(&b.f.Map()).CellsWithin(5, 5, 1);

        // The model: the cells in the list's order, the two plain units drawing factor then dice.
        const std::vector<std::uint32_t> d = DrawsFrom(seed, 20);
        std::size_t at = 0;
        std::vector<AnimationEvent> expected;
        int centreHp = 100;
        int mirroredHp = 100;
        for (int k = 0; k < cells->GetSize(); ++k) {
            const plat::POINT p = cells->GetAt(k)->Point();
            // Reading the units before the blast is valid because none can die here: each has 100
            // and loses at most 11.
            const int n = b.f.Map().UnitAt(p.x, p.y);
            // Only units 90 and 91 draw, two draws each, so `at` ends at 4. The spared, refusing
            // and distorted units use none, and a draw for one of them would shift the damage of
            // those after it.
            if (n == 90) centreHp -= BlastDamage(d, at);
            if (n == 91) mirroredHp -= BlastDamage(d, at);
            // A cell with no unit still gets its animation, with unit number 0. The fifth value is
            // 0 for the centre and 5 for each neighbour, and the last is 1 for the first cell
            // only.
            expected.push_back(Played(p.x, p.y, n, 8, 5 * hex::Distance({5, 5}, p), k == 0 ? 1 : 0));
        }
        // A single wait follows the animations of all the cells, not one after each.
        expected.push_back(Waited());

        g_randomState = seed;
        b.f.Control().ExplodeAt({5, 5});
        EXPECT_EQ(DrawsBetween(seed, g_randomState), static_cast<int>(at));
        EXPECT_EQ(centre.hp, centreHp);
        EXPECT_EQ(mirrored.hp, mirroredHp) << "the images do not stop the blast";
        EXPECT_EQ(mirrored.mirageImages, 0);
        EXPECT_EQ(mirrored.mirageTurns, 0);
        EXPECT_EQ(mirrored.miragePower, 0);
        EXPECT_EQ(spared.hp, 100);
        EXPECT_EQ(spared.mirageImages, 0) << "the mirage goes even where the blast spares the unit";
        EXPECT_EQ(refusing.hp, 100);
        EXPECT_EQ(distorted.hp, 100);
        EXPECT_EQ(outside.hp, 100);
        EXPECT_EQ(b.f.animations, expected);
    }
}

// A blast hurts units only: a bomb next to it is not set off, and an obstacle in reach keeps
// its durability. Worn down by spells instead, the obstacle goes at 0, and what reaches it after
// that draws nothing and changes nothing.
TEST(ExplodeAtTest, ABlastSetsOffNoOtherBombAndWearsNoObstacle) {
    Blast b;
    CellState& next = b.f.State(6, 5);
    next.effectType = 34;
    next.effectPower = 90;
    PutObstacle(b.f.Map(), 5, 4, 4, 60, kObstacleSolid);
    ASSERT_EQ(hex::Distance({5, 5}, {6, 5}), 1);
    ASSERT_EQ(hex::Distance({5, 5}, {5, 4}), 1);
    // An empty script turns any draw at all into a failure, because AllUsed also fails when more
    // is drawn than was supplied.
    testsupport::ScriptedRandom none;
    b.f.Control().ExplodeAt({5, 5});
    EXPECT_TRUE(none.AllUsed()) << "no unit in reach: no draw";
    EXPECT_EQ(b.f.State(6, 5).effectType, 34);
    EXPECT_EQ(b.f.State(6, 5).effectPower, 90);
    EXPECT_EQ(b.f.Map().Obstacle(5, 4).hp, 60);
    // A chained explosion of the second bomb would have added another wait.
    EXPECT_EQ(std::count(b.f.animations.begin(), b.f.animations.end(), Waited()), 1) << "one blast, one wait";

    // Fire Rage of power 0 takes 10 x (1d8 + 1): 20 to 90. Draws of 3 take 40 each.
    {
        // Power 0 rolls one die, and 3 % 8 + 1 = 4 takes 40: 60 goes to 20, then to 0. The block
        // ends this script before the next one is set up.
        testsupport::ScriptedRandom script({3, 3});
        b.f.Control().DamageObstacleByFireRage(5, 4, 0);
        EXPECT_EQ(b.f.Map().Obstacle(5, 4).hp, 20);
        b.f.Control().DamageObstacleByFireRage(5, 4, 0);
        EXPECT_EQ(b.f.Map().Obstacle(5, 4).hp, 0) << "40 off 20 leaves nothing, not a wrapped 236";
        EXPECT_TRUE(script.AllUsed());
    }
    testsupport::ScriptedRandom after;
    // At power 90 each of these spells would roll at least one draw on a standing obstacle, so the
    // empty script catches any that skips the check for 0.
    for (const Member& m : kMembers) (b.f.Control().*m.byCell)(5, 4, 90);
    EXPECT_TRUE(after.AllUsed()) << after.Overdrawn() << " draws on a destroyed obstacle";
    EXPECT_EQ(b.f.Map().Obstacle(5, 4).hp, 0);
}

TEST(ExplodeAtTest, AnIllusionVanishesEvenWhereTheBlastWouldSpareIt) {
    Blast b;
    // Nothing set on unit 3 itself marks it as an illusion; that comes from this field on unit 1,
    // as the Wizard Eye of the last test does with kind 2.
    b.f.Place(1, testsupport::kTestPlayerMachine, 9, 9).thirdMemberKind = 1;
    UnitRecord& illusion = b.f.Place(3, Blast::kSpared, 6, 5);
    MachineTable[Blast::kSpared].side = 0;
    UnitRecord& fragile = b.f.Place(90, Blast::kPlain, 5, 5);
    fragile.hp = 1;  // the blast does at least 2
    fragile.concealed = 1;
    g_randomState = 8;
    b.f.Control().ExplodeAt({5, 5});
    // Its class is immune to the blast, so it cannot have gone through lost hit points.
    EXPECT_EQ(illusion.destroyed, 1);
    // Destroying a unit must also clear its cell; a number left behind would let later lookups
    // find a destroyed unit.
    EXPECT_EQ(b.f.Map().UnitAt(6, 5), 0);
    EXPECT_EQ(fragile.destroyed, 1);
    EXPECT_EQ(b.f.Map().UnitAt(5, 5), 0);
    // The animations of the emptied cells show no unit.
    EXPECT_EQ(b.f.animations.front(), Played(5, 5, 0, 8, 0, 1));
    EXPECT_EQ(b.f.IndexFault(), "");
}

TEST(ExplodeAtTest, ASurvivorsFindStateIsRecomputed) {
    // A Wizard Eye stays invisible when it gives itself away; after the blast the enemy side,
    // which has no Detect Magic on its cell, no longer senses it.
    Blast b;
    b.f.Place(1, testsupport::kTestPlayerMachine, 9, 9).thirdMemberKind = 2;
    UnitRecord& eye = b.f.Place(3, testsupport::kTestPlayerMachine, 6, 5);
    eye.invisibleTurns = 5;
    // Starting from 1 makes the recomputation visible, as a state that began at 0 would pass even
    // if the blast never touched it.
    eye.findState = 1;
    g_randomState = 8;
    b.f.Control().ExplodeAt({5, 5});
    // Some loss is all that matters here: it shows that the blast reached the unit and left it
    // alive.
    EXPECT_LT(eye.hp, 100);
    // The invisibility has to be intact for the next check to mean that the unit is hidden again.
    EXPECT_EQ(eye.invisibleTurns, 5);
    EXPECT_EQ(eye.findState, 0);
}

}  // namespace
