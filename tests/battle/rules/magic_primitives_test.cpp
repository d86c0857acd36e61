// The per-target effects of spells: the damage family, holy, cure and heal, poison, Wish and the
// condition routines, each driven by a scripted generator.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/rules/GameControl.h"
#include "battle/rules/MagicCodes.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "tests/support/battle/MagicFixture.h"
#include "tests/support/battle/ScriptedRandom.h"

namespace {

using testsupport::kTestEnemyMachine;
using testsupport::kTestKnight;
using testsupport::kTestPlayerMachine;
using testsupport::MagicFixture;
using testsupport::ScriptedRandom;
using Pending = std::array<std::uint16_t, 6>;

// A roll is one more than its draw, which is why 49 stands for 50 here and 2 for 3 below.
constexpr std::uint32_t kFactor100 = 49;  // a factor roll of 50: full damage for a target of value 0
constexpr std::uint32_t kFactor50 = 2;    // a factor roll of 3: always half

// Caster: unit 1, the player's, ridden by the test knight. Target: enemy unit 80 with 100 HP
// and a magic defence of 2.
class MagicPrimitivesTest : public ::testing::Test {
protected:
    // The caster's powers are left alone because the routines under test are handed the power p as
    // an argument. The defence of 2 is small but not 0, so a routine that forgets to take it off
    // gives a different result.
    MagicPrimitivesTest() {
        f.Place(1, kTestPlayerMachine, 2, 2).knight = kTestKnight;
        f.Place(80, kTestEnemyMachine, 6, 6);
        f.Powers(kTestEnemyMachine, 0, 0, 0, 0, 2);
        for (int code = 1; code <= 98; ++code) f.Spell(code);
    }
    UnitRecord& Caster() { return f.Unit(1); }
    UnitRecord& Target() { return f.Unit(80); }
    GameControl& C() { return f.Control(); }

    MagicFixture f;
};

// Draws that make `count` dice of `sides` come out as: the first 0, the second sides - 1, the
// rest 0 (a wrong die size shows in one of the first two).
std::vector<std::uint32_t> Dice(int sides, int count) {
    // A count of at least 1 is needed, since the next line writes d[0]. For 6 sides and 3 dice the
    // draws are 6, 5, 0 and the faces 0, 5, 0. With an 8-sided die the first face would be 6
    // instead.
    std::vector<std::uint32_t> d(static_cast<std::size_t>(count), 0);
    d[0] = static_cast<std::uint32_t>(sides);
    if (count > 1) d[1] = static_cast<std::uint32_t>(sides - 1);
    return d;
}

// One row describes how a damage routine rolls, so that the same checks can run over the whole
// family. The worth added to each die is not listed, because at p it is p / 10 + 1 for the members
// in this table.
struct DamageMember {
    const char* name;
    // The common signature hides the extra arguments some routines take, such as a distance, a
    // delay or a holy index.
    std::function<void(GameControl&, UnitRecord&, UnitRecord&, int)> apply;
    int gate;  // the record whose immunity mask stops it
    int sides;
    int divisor;  // count = p / divisor + 1
};

// Only the routines that take one factor roll and then their dice, against a target of any class,
// belong here. Those with their own resistance roll, target choice or wall have separate tests
// below.
const std::vector<DamageMember>& PlainMembers() {
    using G = GameControl;
    // Turns a pointer to a member function into a callable of the table's signature. The pointer
    // is captured by value, because the lambda is kept in the table long after this helper has
    // returned.
    auto plain = [](void (G::*f)(UnitRecord&, UnitRecord&, int)) {
        return [f](G& g, UnitRecord& c, UnitRecord& t, int p) { (g.*f)(c, t, p); };
    };
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid for the loops in the tests.
    static const std::vector<DamageMember> members = {
        {"Lightning", plain(&G::ApplyLightning), magic::kLightningDance, 6, 12},
        {"ColdStorm", plain(&G::ApplyColdStorm), magic::kColdStorm, 6, 11},
        {"WallOfColdStorm", plain(&G::ApplyWallOfColdStorm), magic::kWallOfColdStorm, 6, 16},
        {"FireRage", plain(&G::ApplyFireRage), magic::kFireRage, 8, 8},
        {"Thunderbolt", plain(&G::ApplyThunderbolt), magic::kThunderbolt, 8, 10},
        {"AbsoluteZero", plain(&G::ApplyAbsoluteZero), magic::kAbsoluteZero, 8, 14},
        {"ShootingStar", plain(&G::ApplyShootingStar), magic::kShootingStar, 10, 6},
        {"FireAtOne", [](G& g, UnitRecord& c, UnitRecord& t, int p) { g.ApplyFire(c, t, p, 1); }, magic::kFireExplosion,
         6, 12},
        {"StoneVise", [](G& g, UnitRecord& c, UnitRecord& t, int p) { g.ApplyStoneVise(c, t, p, 7, 0); },
         magic::kStoneVise, 6, 14},
        {"Holy3", [](G& g, UnitRecord& c, UnitRecord& t, int p) { g.ApplyHoly(c, t, p, 3); }, magic::kHolySpirit, 8, 5},
    };
    return members;
}

// Traced for Lightning at p 60: 60 / 12 + 1 = 6 dice worth 7 each, plus the 5 of the second face,
// make 47, and the defence of 2 leaves 45 damage. The hardest member is Holy3 with 13 dice: 13 x 7
// + 7 = 98, less 2, so 100 HP are enough for no target to fall and blur the result.
TEST_F(MagicPrimitivesTest, EachDamageMemberRollsItsFactorThenItsDiceAndTakesTheDefenceOff) {
    const int p = 60;
    for (const DamageMember& m : PlainMembers()) {
        Target().hp = 100;
        f.ClearPending();
        const int count = p / m.divisor + 1;
        const int add = m.name == std::string("Holy3") ? p / 10 + 1 : p / 10 + 1;
        // The factor comes first in the script. If a routine drew its dice first, 49 would be read
        // as a face and the sum would change.
        ScriptedRandom script{kFactor100};
        script.Then(Dice(m.sides, count));
        m.apply(C(), Caster(), Target(), p);
        const int rolled = count * add + (count > 1 ? m.sides - 1 : 0);
        EXPECT_EQ(Target().hp, 100 - (rolled - 2)) << m.name;
        EXPECT_TRUE(script.AllUsed()) << m.name << " drew " << script.Used() << " of " << count + 1;
        // Pie 3 is credited once the spell reaches the target and Spi 3 once it does harm. The
        // second half of the loop separates the two.
        EXPECT_EQ(f.Pending(), (Pending{0, 0, 0, 3, 3, 0})) << m.name;

        // Half the roll, and nothing past the defence: Pie 3 but no Spi 3.
        Target().hp = 100;
        f.ClearPending();
        Target().cellX = 6;
        // A defence of 200 is above any of the halved rolls, at most 98 / 2 = 49. The difference
        // is negative and must not raise the HP.
        f.Powers(kTestEnemyMachine, 0, 0, 0, 0, 200);
        ScriptedRandom weak{kFactor50};
        weak.Then(Dice(m.sides, count));
        m.apply(C(), Caster(), Target(), p);
        EXPECT_EQ(Target().hp, 100) << m.name;
        EXPECT_EQ(f.Pending(), (Pending{0, 0, 0, 3, 0, 0})) << m.name;
        // The next member is measured against a defence of 2 again.
        f.Powers(kTestEnemyMachine, 0, 0, 0, 0, 2);
    }
}

// The order under test is mirage, gate, rolls. The three images are lost even though the spell is
// then stopped, and the empty script shows that the gate comes before the factor roll.
TEST_F(MagicPrimitivesTest, TheGateStopsEveryMemberBeforeAnyRollButAfterTheMirage) {
    struct Gate {
        const char* what;
        std::function<void(UnitRecord&)> set;
    };
    // There are three separate reasons to be stopped. Immunity belongs to the machine type and the
    // spell, the other two to the unit itself.
    const std::vector<Gate> gates = {
        {"immune", [this](UnitRecord&) { f.Machine(kTestEnemyMachine, 1, 0).machineClass = 3; }},
        {"refusing", [](UnitRecord& t) { t.refusingMagic = 1; }},
        {"distorted", [](UnitRecord& t) { t.distortionTurns = 2; }},
    };
    for (const DamageMember& m : PlainMembers()) {
        for (const Gate& g : gates) {
            // The mask has one bit for each machine class, so bit 3 stops class 3. It is set in
            // all the gate cases but matches only in the immune one, since the other two keep
            // class 0.
            MagicTable[static_cast<std::size_t>(m.gate)].immunity = 1 << 3;
            Target().hp = 100;
            Target().refusingMagic = 0;
            Target().distortionTurns = 0;
            Target().mirageImages = 3;
            Target().mirageTurns = 2;
            // The class goes back to 0 before the gate is set. After it, this line would undo the
            // immune case.
            f.Machine(kTestEnemyMachine, 1, 0).machineClass = 0;
            g.set(Target());
            ScriptedRandom none;
            m.apply(C(), Caster(), Target(), 60);
            EXPECT_EQ(Target().hp, 100) << m.name << " " << g.what;
            EXPECT_EQ(Target().mirageImages, 0) << m.name << " " << g.what;
            EXPECT_TRUE(none.AllUsed()) << m.name << " " << g.what;
            // The table is shared by the tests and by the members of this loop. A bit left on Cold
            // Storm's record would also spoil the last check, where the target is of class 3.
            MagicTable[static_cast<std::size_t>(m.gate)].immunity = 0;
        }
    }
    // Only the member's own record counts: immunity to Lightning Dance does not stop Cold Storm.
    Target().distortionTurns = 0;
    f.Machine(kTestEnemyMachine, 1, 0).machineClass = 3;
    MagicTable[magic::kLightningDance].immunity = 1 << 3;
    // Here the rolls are wanted: 60 / 11 + 1 = 6 dice for Cold Storm, after its factor.
    ScriptedRandom script{kFactor100};
    script.Then(Dice(6, 6));
    C().ApplyColdStorm(Caster(), Target(), 60);
    EXPECT_LT(Target().hp, 100);
}

// An Illusion is recognised through its main unit: row 3 belongs to unit 1, whose thirdMemberKind
// says what stands there. It is destroyed before any roll, so the caster gains Pie 3 for reaching
// it but no Spi 3 for damage.
TEST_F(MagicPrimitivesTest, AnIllusionIsDestroyedAndTakesNoDamage) {
    // Unit 3 is the Illusion of main unit 1.
    Caster().thirdMemberKind = magic::kThirdIllusion;
    UnitRecord& illusion = f.Place(3, kTestPlayerMachine, 7, 7);
    for (const DamageMember& m : PlainMembers()) {
        // The previous member has just destroyed it, so it is stood up again for the next one.
        illusion.destroyed = 0;
        illusion.hp = 50;
        f.ClearPending();
        ScriptedRandom none;
        m.apply(C(), Caster(), illusion, 60);
        EXPECT_EQ(illusion.destroyed, 1) << m.name;
        EXPECT_TRUE(none.AllUsed()) << m.name;
        EXPECT_EQ(f.Pending(), (Pending{0, 0, 0, 3, 0, 0})) << m.name;
    }
    // Poison leaves an Illusion alone.
    illusion.destroyed = 0;
    illusion.hp = 50;
    ScriptedRandom none;
    // Poison returns before its resistance roll here: the script is empty and the Illusion keeps
    // its state.
    C().ApplyPoison(Caster(), illusion, 60);
    EXPECT_EQ(illusion.destroyed, 0);
    EXPECT_EQ(illusion.poisoned, 0);
}

// The arrow takes one image where the other damage spells take them all, and it asks the gate only
// when no image is left. Without images it throws a single die: face 5 plus 60 / 10 + 1 = 7 makes
// 12, from which the defence of 2 is not taken.
TEST_F(MagicPrimitivesTest, WizardArrowSpendsOneImageOrAlwaysLands) {
    struct Case {
        int images;
        int refusing;
        int imagesAfter;
        // The turns stay at 4 while an image is left and drop to 0 with the last one, so no mirage
        // without images goes on running. A target that had no images keeps its 4.
        int mirageTurnsAfter;
        int hpAfter;
        Pending credit;
        std::vector<std::uint32_t> draws;
    };
    const Case cases[] = {
        {3, 0, 2, 4, 100, {0, 0, 0, 3, 0, 0}, {}},
        {1, 0, 0, 0, 100, {0, 0, 0, 3, 0, 0}, {}},
        {1, 1, 0, 0, 100, {0, 0, 0, 3, 0, 0}, {}},                       // an image is spent even on a refusing unit
        {0, 0, 0, 4, 100 - (60 / 10 + 1 + 5), {0, 0, 0, 3, 3, 0}, {5}},  // no factor, no defence
        {0, 1, 0, 4, 100, {}, {}},
    };
    for (const Case& c : cases) {
        Target().hp = 100;
        Target().mirageImages = static_cast<std::uint8_t>(c.images);
        Target().mirageTurns = 4;
        Target().refusingMagic = c.refusing;
        // The last case must show no credit at all, which could not be seen on top of the Pie 3 of
        // the cases before it.
        f.ClearPending();
        ScriptedRandom script;
        script.Then(c.draws);
        C().ApplyWizardArrow(Caster(), Target(), 60);
        EXPECT_EQ(Target().mirageImages, c.imagesAfter) << c.images;
        EXPECT_EQ(Target().mirageTurns, c.mirageTurnsAfter) << c.images;
        EXPECT_EQ(Target().hp, c.hpAfter) << c.images;
        EXPECT_EQ(f.Pending(), c.credit) << c.images;
        EXPECT_TRUE(script.AllUsed()) << c.images;
    }
    // Lightning on a mirage: every image goes and the damage lands.
    Target().refusingMagic = 0;
    Target().hp = 100;
    Target().mirageImages = 3;
    ScriptedRandom script{kFactor100};
    script.Then(Dice(6, 6));
    C().ApplyLightning(Caster(), Target(), 60);
    EXPECT_EQ(Target().mirageImages, 0);
    // The mirage softens nothing: 6 dice of 7 plus 5, less the defence, are the same 45 as on a
    // target without one.
    EXPECT_EQ(Target().hp, 100 - (6 * 7 + 5 - 2));
}

// The roll is divided by the distance before the defence is taken off. At distance 2, 47 / 2 = 23
// and 23 - 2 = 21, where the other order would give 22. Distances 0 and 1 both do full damage, so
// the target's own cell never leads to a division by 0.
TEST_F(MagicPrimitivesTest, FireFallsOffWithTheDistance) {
    // p 60: 6 dice of 6 worth 7 each, the second 7 + 5: 47 rolled, defence 2.
    struct Case {
        int distance;
        int damage;
    };
    for (const Case c : {Case{0, 45}, Case{1, 45}, Case{2, 23 - 2}, Case{3, 15 - 2}, Case{10, 4 - 2}}) {
        Target().hp = 100;
        ScriptedRandom script{kFactor100};
        script.Then(Dice(6, 6));
        C().ApplyFire(Caster(), Target(), 60, c.distance);
        EXPECT_EQ(Target().hp, 100 - c.damage) << c.distance;
    }
}

// The wall on the target's own cell limits the damage to its strength and loses what was rolled.
// The factor is applied before the wall is asked: in the last case 20 is halved to 10, so the wall
// of 40 keeps 30 and not 20. The defence comes off last, from what the wall let through.
TEST_F(MagicPrimitivesTest, AWallOfFlameAbsorbsWhatItCan) {
    // p 20: 5 dice of 6 worth 3 each (15), the second 3 + 5: 20 rolled, then the factor.
    struct Case {
        int wall;
        std::uint32_t factorDraw;
        int rolled;
        int wallAfter;
        // A wall that holds keeps its type, 30, and a broken one leaves type 0.
        int typeAfter;
        int damage;
    };
    const Case cases[] = {
        {40, kFactor100, 20, 20, 30, 20 - 2},  // weaker than the wall: the wall keeps the rest
        {15, kFactor100, 20, 0, 0, 15 - 2},    // stronger: the wall breaks and deals its strength
        {20, kFactor100, 20, 0, 0, 20 - 2},    // equal breaks it too
        {40, kFactor50, 10, 30, 30, 10 - 2},
    };
    for (const Case& c : cases) {
        // The cell is fetched from the map, where the routine looks it up by the target's
        // position, (6, 6).
        CellState& cell = f.State(6, 6);
        cell.effectType = magic::kWallOfFlame;
        cell.effectTurns = 3;
        cell.effectPower = 20;
        cell.effectStrength = static_cast<std::int16_t>(c.wall);
        Target().hp = 100;
        ScriptedRandom script{c.factorDraw};
        // Power 20 gives 20 / 5 + 1 = 5 dice. The second of them shows 5, which lifts the sum from
        // 15 to 20.
        script.Then(Dice(6, 5));
        C().ApplyWallOfFlame(Caster(), Target(), 20);
        EXPECT_EQ(cell.effectStrength, c.wallAfter) << c.wall;
        EXPECT_EQ(cell.effectType, c.typeAfter) << c.wall;
        EXPECT_EQ(Target().hp, 100 - c.damage) << c.wall;
    }
}

// The same wall is met from both sides. A roll of 55 breaks it and only its 40 reach the target,
// less 2. A roll of 25 leaves it at 15 and passes on the full 25, less 2.
TEST_F(MagicPrimitivesTest, AWallOf40AgainstRollsOf55And25) {
    CellState& cell = f.State(6, 6);
    // Roll worth 55: p 44 gives 9 dice of 5 (45); +10 from two faces of 5.
    cell = CellState{};
    cell.effectType = magic::kWallOfFlame;
    cell.effectStrength = 40;
    Target().hp = 100;
    {
        // Power 44 needs ten draws, one factor and 44 / 5 + 1 = 9 dice. The block ends this script
        // before the second one is set up.
        ScriptedRandom script{kFactor100, 5, 5, 0, 0, 0, 0, 0, 0, 0};
        C().ApplyWallOfFlame(Caster(), Target(), 44);
        EXPECT_TRUE(script.AllUsed());
    }
    EXPECT_EQ(cell.effectType, 0);
    EXPECT_EQ(Target().hp, 100 - (40 - 2));
    // Roll worth 25: p 20 gives 5 dice of 3 (15); +10 from two faces of 5.
    cell.effectType = magic::kWallOfFlame;
    // The first roll broke the wall, so its strength is set anew along with its type.
    cell.effectStrength = 40;
    Target().hp = 100;
    {
        ScriptedRandom script{kFactor100, 5, 5, 0, 0, 0};
        C().ApplyWallOfFlame(Caster(), Target(), 20);
        EXPECT_TRUE(script.AllUsed());
    }
    EXPECT_EQ(cell.effectStrength, 15);
    EXPECT_EQ(Target().hp, 100 - (25 - 2));
}

// The effect is spent and the animation is played whether or not the gate stops the damage. The 12
// and 1 passed in are the delay and the sound, and they come back unchanged in the event.
TEST_F(MagicPrimitivesTest, StoneViseSpendsTheCellsEffectWhateverItDid) {
    CellState& cell = f.State(6, 6);
    for (int refusing : {0, 1}) {
        cell.effectType = magic::kStoneVise;
        cell.effectTurns = 5;
        cell.effectPower = 40;
        Target().refusingMagic = refusing;
        f.events.clear();
        ScriptedRandom script{kFactor100};
        if (refusing == 0) script.Then(Dice(6, 4));
        C().ApplyStoneVise(Caster(), Target(), 40, 12, 1);
        // The comparison covers the whole cell, so turns and power left behind would fail it even
        // if the type were 0.
        EXPECT_TRUE(cell == CellState{}) << refusing;
        ASSERT_EQ(f.events.size(), 1u);
        EXPECT_TRUE((f.events[0] == MagicFixture::Event{false, 6, 6, 80, 8, 12, 1})) << refusing;
    }
}

// Both spells let the target resist before the factor is rolled, and a resisted one changes
// nothing and credits nothing to the caster. Earth Quake takes HP and PP but leaves AP. Demon
// Scream takes AP and PP but leaves HP.
TEST_F(MagicPrimitivesTest, EarthQuakeAndDemonScreamResistAtTheGateAndStrikePointsFirst) {
    struct Case {
        const char* name;
        int resistRoll;  // 1-100: the target's value is 30
        int hpAfter, apAfter, ppAfter, invisibleAfter;
        Pending credit;
    };
    f.Powers(kTestEnemyMachine, 0, 0, 30, 0, 2);
    const Case cases[] = {
        // 8 dice of 8 worth 7 (p 60 / 12 + 1 = 6 dice): 6 x 7 + 7 = 49, defence 2: 47.
        {"EarthQuake", 50, 100 - 47, 40, 0, 0, {0, 0, 0, 3, 3, 0}},  // hit: no longer invisible
        {"EarthQuake", 20, 100, 40, 30, 5, {}},
        // 6 dice of 6: 6 x 7 + 5 = 47, defence 2: 45 off AP and PP, not HP.
        {"DemonScream", 50, 100, 0, 0, 0, {0, 0, 0, 3, 3, 0}},
        {"DemonScream", 96, 100, 40, 30, 5, {}},
    };
    for (const Case& c : cases) {
        Target().hp = 100;
        // AP and PP start below the damage of 45 or 47, so the results also show that points are
        // held at 0 and do not go below it.
        Target().ap = 40;
        Target().pp = 30;
        Target().invisibleTurns = 5;
        f.ClearPending();
        // The name is turned into a string so that the text is compared and not the address of the
        // literal.
        const bool quake = c.name == std::string("EarthQuake");
        ScriptedRandom script{ScriptedRandom::Percent(c.resistRoll)};
        // A roll up to the target's value of 30 resists, and so does one of 96 or more whatever
        // the value. The roll of 96 in the last case covers that second rule.
        const bool resists = c.resistRoll <= 30 || c.resistRoll >= 96;
        if (!resists) {
            script.Then({kFactor100});
            script.Then(Dice(quake ? 8 : 6, 6));
        }
        if (quake) {
            C().ApplyEarthQuake(Caster(), Target(), 60);
        } else {
            C().ApplyDemonScream(Caster(), Target(), 60);
        }
        EXPECT_TRUE(script.AllUsed()) << c.name << c.resistRoll;
        EXPECT_EQ(Target().hp, c.hpAfter) << c.name << c.resistRoll;
        EXPECT_EQ(Target().ap, c.apAfter) << c.name << c.resistRoll;
        EXPECT_EQ(Target().pp, c.ppAfter) << c.name << c.resistRoll;
        EXPECT_EQ(Target().invisibleTurns, c.invisibleAfter) << c.name << c.resistRoll;
        EXPECT_EQ(f.Pending(), c.credit) << c.name << c.resistRoll;
    }
}

// Both spells pick their targets before anything else happens, so a unit they do not concern draws
// nothing. Striking looks at the machine class, Hell Fire at the spells the unit carries and the
// ground it stands on.
TEST_F(MagicPrimitivesTest, StrikingAndHellFireChooseTheirTargets) {
    // Striking: classes 8 and 9 only; any other target keeps even its mirage.
    struct Case {
        int machineClass;
        bool struck;
    };
    for (const Case c : {Case{0, false}, Case{7, false}, Case{8, true}, Case{9, true}}) {
        f.Machine(kTestEnemyMachine, 1, 0).machineClass = static_cast<std::uint8_t>(c.machineClass);
        f.Powers(kTestEnemyMachine, 0, 0, 0, 0, 2);
        Target().hp = 100;
        Target().mirageImages = 2;
        ScriptedRandom script;
        if (c.struck) {
            script.Then({kFactor100});
            // Power 60 gives 60 / 8 + 1 = 8 dice.
            script.Then(Dice(6, 8));
        }
        C().ApplyStriking(Caster(), Target(), 60);
        EXPECT_TRUE(script.AllUsed()) << c.machineClass;
        EXPECT_EQ(Target().hp < 100, c.struck) << c.machineClass;
        // The images tell the two outcomes apart: a struck target has lost them on the way to the
        // damage, while an unsuitable one was left before the mirage was looked at.
        EXPECT_EQ(Target().mirageImages, c.struck ? 0 : 2) << c.machineClass;
    }
    // Class 0 is restored, which also shows that Hell Fire does not depend on the class.
    f.Machine(kTestEnemyMachine, 1, 0).machineClass = 0;
    // Hell Fire: only a unit that carries a divine spell, and not in a stronger Sanctuary.
    struct Fire {
        std::uint8_t spell;
        int sanctuary;
        bool struck;
    };
    // Code 53 lies just below the divine spells, 54 is the first that counts and 98 is still one.
    // A Sanctuary of 61 protects against power 60, but one of equal power does not.
    for (const Fire c : {Fire{0, 0, false}, Fire{53, 0, false}, Fire{54, 0, true}, Fire{98, 0, true},
                         Fire{60, 61, false}, Fire{60, 60, true}}) {
        Target().hp = 100;
        Target().supply = 100;
        Target().magic = {};
        // The spell sits in slot 21 with empty slots before it, so a search that stops at the
        // first empty slot would miss it.
        Target().magic[21] = c.spell;
        CellState& cell = f.State(6, 6);
        // The Sanctuary of the previous case is removed, so a case with 0 really stands on plain
        // ground.
        cell = CellState{};
        if (c.sanctuary != 0) {
            cell.effectType = magic::kSanctuary;
            cell.effectPower = static_cast<std::uint8_t>(c.sanctuary);
        }
        ScriptedRandom script;
        if (c.struck) {
            script.Then({kFactor100});
            script.Then(Dice(6, 7));  // p 60 / 9 + 1
        }
        C().ApplyHellFire(Caster(), Target(), 60);
        EXPECT_TRUE(script.AllUsed()) << int{c.spell} << " " << c.sanctuary;
        // Seven dice worth 7 each, plus the 5 of the second face and less the defence, make 52. HP
        // and supply both lose this amount.
        const int damage = c.struck ? 7 * 7 + 5 - 2 : 0;
        EXPECT_EQ(Target().hp, 100 - damage) << int{c.spell};
        EXPECT_EQ(Target().supply, 100 - damage) << int{c.spell};  // the supply burns as much
    }
}

// Indices 0, 1 and 2 reach classes 8 and 9 only while the target's own divine power is below 40,
// 60 and 80. The pairs 39 and 40, 59 and 60, 79 and 80 sit on both sides of these limits. Index 3
// has neither condition and strikes class 0 with a divine power of 200.
TEST_F(MagicPrimitivesTest, TheLesserHolySpellsReachOnlyWeakUndeadAndDemons) {
    struct Case {
        int index;
        int machineClass;
        int divine;  // the target's own divine power
        bool struck;
    };
    const Case cases[] = {
        {0, 8, 39, true},  {0, 8, 40, false}, {0, 0, 0, false},  {1, 9, 59, true},
        {1, 9, 60, false}, {2, 8, 79, true},  {2, 8, 80, false}, {3, 0, 200, true},
    };
    for (const Case& c : cases) {
        f.Machine(kTestEnemyMachine, 1, 0).machineClass = static_cast<std::uint8_t>(c.machineClass);
        f.Powers(kTestEnemyMachine, 0, c.divine, 0, 0, 2);
        Target().hp = 100;
        ScriptedRandom script;
        if (c.struck) {
            script.Then({kFactor100});
            // Twenty zeros are more than any of the four spells draws, 13 at most. This part asks
            // only whether the target is struck, so the unused ones do not matter.
            script.Then(std::vector<std::uint32_t>(20, 0));
        }
        C().ApplyHoly(Caster(), Target(), 60, c.index);
        EXPECT_EQ(Target().hp < 100, c.struck) << c.index << " " << c.divine;
    }
    // The dice of each: (10, p/8 + 1, p/10 + 1), (10, p/10 + 1, p/10 + 1), (12, p/9 + 1, p/6 + 1),
    // (8, p/10 + 1, p/5 + 1); all faces 0, defence 2.
    f.Machine(kTestEnemyMachine, 1, 0).machineClass = 8;
    f.Powers(kTestEnemyMachine, 0, 0, 0, 0, 2);
    // Dice times worth, less the defence. For index 0 that is 7 dice worth 60 / 8 + 1 = 8 each,
    // which gives 56 - 2 = 54.
    const int damages[] = {7 * 8 - 2, 7 * 7 - 2, 11 * 7 - 2, 13 * 7 - 2};
    for (int index = 0; index < 4; ++index) {
        Target().hp = 200;
        Target().maxHp = 200;
        ScriptedRandom script{kFactor100};
        // The script holds exactly the dice of the index, so AllUsed also checks their number: 7,
        // 7, 11 and 13.
        script.Then(std::vector<std::uint32_t>(index == 2 ? 11 : index == 3 ? 13 : 7, 0));
        C().ApplyHoly(Caster(), Target(), 60, index);
        EXPECT_TRUE(script.AllUsed()) << index;
        EXPECT_EQ(Target().hp, 200 - damages[index]) << index;
    }
}

// One routine does two opposite things. For an ordinary target the dice are added to its supply
// without a factor roll. For classes 8 and 9 the spell works as an attack: a factor roll first,
// then the dice less the defence, taken from the supply.
TEST_F(MagicPrimitivesTest, CuresRestoreSupplyAndDrainUndeadAndDemons) {
    // This is the ceiling for the restored supply: 60 + 49 would be 109 and is held at 100.
    f.Machine(kTestEnemyMachine, 1, 0).supply = 100;
    struct Case {
        int index;
        int machineClass;
        int supply;
        int mirage;
        std::vector<std::uint32_t> draws;
        // Draining rounds the half down, then takes off the defence: 49 / 2 = 24, less 2 is 22, so
        // 80 becomes 58. At a supply of 10 the full 47 would go below 0, and the result stops
        // there.
        int supplyAfter;
        Pending credit;
    };
    const Case cases[] = {
        // p 60: Cure Light 7 dice of 6 worth 7 each.
        {0, 0, 10, 0, {0, 0, 0, 0, 0, 0, 0}, 10 + 49, {0, 0, 0, 3, 3, 0}},
        {0, 0, 60, 0, {0, 0, 0, 0, 0, 0, 0}, 100, {0, 0, 0, 3, 3, 0}},  // held at the machine's most
        {2, 0, 5, 0, std::vector<std::uint32_t>(13, 0), 5 + 13 * 7, {0, 0, 0, 3, 3, 0}},
        // Class 8: the factor first (decision), then the dice; damage past the defence drains.
        {0, 8, 80, 0, {kFactor50, 0, 0, 0, 0, 0, 0, 0}, 80 - (49 / 2 - 2), {0, 0, 0, 3, 3, 0}},
        {1, 9, 10, 0, {kFactor100, 0, 0, 0, 0, 0, 0, 0}, 0, {0, 0, 0, 3, 3, 0}},
        // A mirage takes the cure: cleared, nothing else, no roll.
        {0, 9, 80, 3, {}, 80, {0, 0, 0, 3, 0, 0}},
    };
    for (const Case& c : cases) {
        f.Machine(kTestEnemyMachine, 1, 0).machineClass = static_cast<std::uint8_t>(c.machineClass);
        Target().supply = static_cast<std::uint16_t>(c.supply);
        Target().mirageImages = static_cast<std::uint8_t>(c.mirage);
        Target().invisibleTurns = 3;
        f.ClearPending();
        ScriptedRandom script;
        script.Then(c.draws);
        C().ApplyCure(Caster(), Target(), 60, c.index);
        EXPECT_TRUE(script.AllUsed()) << c.index << " " << c.machineClass << " " << c.supply;
        EXPECT_EQ(Target().supply, c.supplyAfter) << c.index << " " << c.machineClass << " " << c.supply;
        EXPECT_EQ(Target().mirageImages, 0);
        EXPECT_EQ(f.Pending(), c.credit) << c.index << " " << c.machineClass;
        // Only a real drain ends the invisibility. A restoring cure leaves it, and so does one
        // that a mirage has taken.
        EXPECT_EQ(Target().invisibleTurns, c.machineClass >= 8 && c.mirage == 0 ? 0 : 3);
    }
}

// A heal is a single die plus a fixed amount, with no factor and no resistance. At p 35, index 0
// adds 2 to a die of 4 sides: draw 3 is its top face and heals 5, while draw 4 wraps round to face
// 0 and heals 2, which pins the number of sides.
TEST_F(MagicPrimitivesTest, HealsRollTheirOwnDieAndStopAtMaximumHp) {
    struct Case {
        int index;
        int power;
        std::uint32_t draw;
        int healed;
    };
    const Case cases[] = {
        {0, 35, 0, 2},     {0, 35, 3, 5}, {0, 35, 4, 2},  // Heal Light Wounds, p 35: 2-5
        {1, 35, 5, 4 + 5},                                // p / 7 + 1 = 6 sides, 4 added
        {2, 35, 7, 8 + 7},                                // p / 5 + 1 = 8 sides, 8 added
        {3, 35, 3, 2 + 3},                                // First Aid as Heal Light Wounds
    };
    for (const Case& c : cases) {
        Target().hp = 50;
        Target().maxHp = 100;
        ScriptedRandom script{c.draw};
        C().ApplyHeal(Caster(), Target(), c.power, c.index);
        EXPECT_TRUE(script.AllUsed());
        EXPECT_EQ(Target().hp, 50 + c.healed) << c.index << " " << c.draw;
    }
    // With 99 HP the roll would heal 5, but the maximum of 100 leaves room for 1.
    Target().hp = 99;
    ScriptedRandom script{3};
    C().ApplyHeal(Caster(), Target(), 35, 0);
    EXPECT_EQ(Target().hp, 100);
}

// The reasons not to poison are looked at before the resistance roll, so the last three cases draw
// nothing. A laid poison takes the second draw at once for its first damage: 60 / 10 + (13 & 7) +
// 1 = 6 + 5 + 1 = 12. Percent(30) against a value of 30 resists, so an equal roll is enough.
TEST_F(MagicPrimitivesTest, PoisonIsLaidOnceAndHurtsAtOnce) {
    f.Powers(kTestEnemyMachine, 0, 0, 30);
    struct Case {
        const char* what;
        std::function<void(UnitRecord&)> set;
        std::vector<std::uint32_t> draws;
        bool poisoned;
        int damage;
    };
    const Case cases[] = {
        {"laid", [](UnitRecord&) {}, {ScriptedRandom::Percent(50), 13}, true, 60 / 10 + (13 & 7) + 1},
        {"resisted", [](UnitRecord&) {}, {ScriptedRandom::Percent(30)}, false, 0},
        {"poisoned already", [](UnitRecord& t) { t.poisoned = 1; }, {}, true, 0},
        {"warded", [](UnitRecord& t) { t.holyShieldTurns = 1; }, {}, false, 0},
        {"refusing", [](UnitRecord& t) { t.refusingMagic = 1; }, {}, false, 0},
    };
    for (const Case& c : cases) {
        Target().hp = 100;
        Target().poisoned = 0;
        Target().holyShieldTurns = 0;
        Target().refusingMagic = 0;
        // The case's own condition is set after the resets above, which would otherwise wipe it
        // out.
        c.set(Target());
        ScriptedRandom script;
        script.Then(c.draws);
        C().ApplyPoison(Caster(), Target(), 60);
        EXPECT_TRUE(script.AllUsed()) << c.what;
        EXPECT_EQ(Target().poisoned != 0, c.poisoned) << c.what;
        EXPECT_EQ(Target().hp, 100 - c.damage) << c.what;
        // The power kept for later turns is 60 / 10 = 6. In the case of a unit poisoned already it
        // stays 0, since the routine leaves the older poison as it is.
        EXPECT_EQ(Target().poisonPower, c.damage != 0 ? 6 : 0) << c.what;
        Target().poisonPower = 0;
    }
}

class ConditionRoutineTest : public MagicPrimitivesTest {};

// The roles are turned round, because only a unit ridden by the test knight shows its credit in
// Pending. A resistance value of 100 makes the roll of 50 resist in every case.
TEST_F(ConditionRoutineTest, AResistingTargetGainsItsCreditAndKeepsItsState) {
    // The target is a player unit ridden by the test knight, the caster an enemy.
    f.Place(4, kTestPlayerMachine, 4, 4).knight = kTestKnight;
    f.Powers(kTestPlayerMachine, 0, 0, 100);
    UnitRecord& target = f.Unit(4);
    using G = GameControl;
    struct Case {
        const char* name;
        std::function<void(G&, UnitRecord&, UnitRecord&)> inflict;
        // The credit for resisting is either 9 or 6. Sleep gives one or the other, depending on
        // its last argument.
        std::uint16_t spi;
    };
    const Case cases[] = {
        {"sleep 1", [](G& g, UnitRecord& c, UnitRecord& t) { g.InflictSleep(c, t, 1); }, 9},
        {"sleep 0", [](G& g, UnitRecord& c, UnitRecord& t) { g.InflictSleep(c, t, 0); }, 6},
        {"poison", [](G& g, UnitRecord& c, UnitRecord& t) { g.InflictPoison(c, t, 60); }, 9},
        {"paralysis", [](G& g, UnitRecord& c, UnitRecord& t) { g.InflictParalysis(c, t); }, 9},
        {"confusion", [](G& g, UnitRecord& c, UnitRecord& t) { g.InflictConfusion(c, t, 60); }, 9},
        {"stone", [](G& g, UnitRecord& c, UnitRecord& t) { g.InflictStone(c, t); }, 9},
        {"curse", [](G& g, UnitRecord& c, UnitRecord& t) { g.InflictCurse(c, t); }, 6},
        {"control", [](G& g, UnitRecord& c, UnitRecord& t) { g.InflictControl(c, t, 60, 3); }, 6},
    };
    for (const Case& c : cases) {
        target.findState = 1;
        f.ClearPending();
        // The whole record is compared afterwards, so a resisted condition may not change even
        // findState, which starts at 1.
        const UnitRecord before = target;
        ScriptedRandom script{ScriptedRandom::Percent(50)};
        c.inflict(C(), f.Unit(80), target);
        EXPECT_TRUE(script.AllUsed()) << c.name;
        EXPECT_EQ(f.Pending(), (Pending{0, 0, 0, 0, c.spi, 0})) << c.name;
        EXPECT_TRUE(target == before) << c.name;
    }
}

// The same roll of 50 now fails against a resistance value of 0. Confusion and stone take their
// turns from the spell records set above, 3 and 2, while control is handed its 4 turns and keeps a
// tenth of its power: 65 / 10 = 6.
TEST_F(ConditionRoutineTest, ATakenConditionCreditsTheCasterAndShowsTheTarget) {
    Target().knight = 0;
    f.Spell(magic::kConfusion, 3);
    f.Spell(magic::kStoneCourt, 2);
    using G = GameControl;
    struct Case {
        const char* name;
        std::function<void(G&, UnitRecord&, UnitRecord&)> inflict;
        std::function<bool(const UnitRecord&)> taken;
    };
    const Case cases[] = {
        {"paralysis", [](G& g, UnitRecord& c, UnitRecord& t) { g.InflictParalysis(c, t); },
         [](const UnitRecord& t) { return t.paralysed == 1; }},
        {"confusion", [](G& g, UnitRecord& c, UnitRecord& t) { g.InflictConfusion(c, t, 60); },
         [](const UnitRecord& t) {
             // Confusion saves the old behaviour, 5, before it sets 0. Without the saved value it
             // could not be given back later.
             return t.confusedTurns == 3 && t.savedBehaviour == 5 && t.behaviour == 0 && t.alerted == 0;
         }},
        {"stone", [](G& g, UnitRecord& c, UnitRecord& t) { g.InflictStone(c, t); },
         [](const UnitRecord& t) { return t.petrifiedTurns == 2; }},
        {"curse", [](G& g, UnitRecord& c, UnitRecord& t) { g.InflictCurse(c, t); },
         [](const UnitRecord& t) { return t.cursed == 1; }},
        {"control", [](G& g, UnitRecord& c, UnitRecord& t) { g.InflictControl(c, t, 65, 4); },
         [](const UnitRecord& t) { return t.controlTurns == 4 && t.controlPower == 6; }},
    };
    for (const Case& c : cases) {
        // These four are set again for each case, since the one before has changed them. The
        // conditions themselves stay on the target and pile up, which does not hinder the next
        // one.
        Target().findState = 1;
        Target().concealed = 1;
        Target().behaviour = 5;
        Target().alerted = 1;
        f.ClearPending();
        ScriptedRandom script{ScriptedRandom::Percent(50)};
        c.inflict(C(), Caster(), Target());
        EXPECT_TRUE(c.taken(Target())) << c.name;
        EXPECT_EQ(Target().findState, 2) << c.name;
        EXPECT_EQ(Target().concealed, 0) << c.name;
        EXPECT_EQ(f.Pending(), (Pending{0, 0, 0, 3, 3, 0})) << c.name;
    }
}

// Both divisions round down: 47 / 10 = 4 and 23 / 10 = 2. The maximum is not cut but is worked out
// afresh from the unit.
TEST_F(ConditionRoutineTest, SleepCutsPointsToATenth) {
    Target().ap = 47;
    Target().pp = 23;
    ScriptedRandom script{ScriptedRandom::Percent(50)};
    C().InflictSleep(Caster(), Target(), 1);
    EXPECT_EQ(Target().asleep, 1);
    EXPECT_EQ(Target().ap, 4);
    EXPECT_EQ(Target().pp, 2);
    EXPECT_EQ(Target().maxAp, f.Control().Units().MaxAP(Target()));
}

// The poison is laid in all three cases with a power of 300 / 10 = 30, and only the damage at once
// depends on strength. The results fit 38 less the strength: 8 at 30, and nothing at 38 or 100.
// Without damage the target's findState stays at 1.
TEST_F(ConditionRoutineTest, ThePoisonConditionHurtsOnlyPastTheTargetsStrength) {
    struct Case {
        int power;
        int strength;
        int hpAfter;
        int findStateAfter;
    };
    for (const Case c : {Case{300, 100, 100, 1}, Case{300, 30, 100 - 8, 2}, Case{300, 38, 100, 1}}) {
        f.Powers(kTestEnemyMachine, 0, 0, 0, c.strength);
        Target().hp = 100;
        Target().poisoned = 0;
        Target().findState = 1;
        ScriptedRandom script{ScriptedRandom::Percent(50)};
        C().InflictPoison(Caster(), Target(), c.power);
        EXPECT_EQ(Target().poisoned, 1);
        EXPECT_EQ(Target().poisonPower, 30);
        EXPECT_EQ(Target().hp, c.hpAfter) << c.strength;
        EXPECT_EQ(Target().findState, c.findStateAfter) << c.strength;
    }
}

class WishTest : public MagicPrimitivesTest {};

// The units are chosen by side and by row. The caster, a fallen main unit and the lone unit in row
// 75 are restored. The caster's second member in row 2 and the enemy in row 80 keep their 5 HP.
TEST_F(WishTest, TheCastersSideIsRestoredAndTheFallenRevivedOffTheMap) {
    MachineRecord& m = f.Machine(kTestPlayerMachine, 0, 0);
    m.supply = 300;
    m.hpFactor = 10;
    // Full HP become 80 x 10 / 10 = 80 for the units of this type.
    f.Powers(kTestPlayerMachine, 0, 0, 0, 80);
    WeaponRecord& sword = WeaponTable[7];
    sword.durability = 30;
    sword.rounds = 31;
    sword.spellCharges = 2;
    WeaponRecord& bow = WeaponTable[8];
    bow.durability = 20;
    bow.rounds = 5;
    // The bow's slot names weapon 9 as its ammunition, so its rounds are refilled to 12 from this
    // record and not to 5 from the bow's own.
    WeaponTable[9].rounds = 12;  // arrows carried on the bow

    UnitRecord& caster = Caster();
    caster.hp = 10;
    caster.poisoned = 1;
    caster.asleep = 1;  // restored to its full points all the same
    caster.speed = 2;
    caster.weapons[0] = {7, 1, 0, 0, 1, 0, 0, 0};
    caster.weapons[1] = {8, 1, 9, 0, 2, 0, 0, 0};
    caster.weapons[8] = {7, 1, 0, 0, 0, 0, 0, 0};  // slots 8 and 9 are not reloaded
    // Wish is carried twice, so the test can tell using up one slot from clearing them all.
    caster.magic = {0, 96, 96};
    UnitRecord& fallen = f.Place(4, kTestPlayerMachine, 4, 4);
    // Place also put the unit's number on the map. Taking it off again gives the state of a unit
    // that has fallen and left its cell.
    f.Map().SetUnitAt(4, 4, 0);
    fallen.destroyed = 1;
    fallen.knight = kTestKnight;
    CharacterTable[kTestKnight].destroyed = 1;
    CharacterTable[kTestKnight].destroyedToo = 1;
    UnitRecord& member = f.Place(2, kTestPlayerMachine, 3, 3);  // a second member
    member.hp = 5;
    UnitRecord& single = f.Place(75, kTestPlayerMachine, 8, 8);
    single.hp = 5;
    Target().hp = 5;  // the other side

    ScriptedRandom none;
    C().ApplyWish(caster);
    EXPECT_TRUE(none.AllUsed());
    // The fallen unit is held to the same values as the two living ones, so being destroyed does
    // not shorten what it receives.
    for (UnitRecord* u : {&caster, &fallen, &single}) {
        EXPECT_EQ(u->hp, 80);
        EXPECT_EQ(u->maxHp, 80);
        EXPECT_EQ(u->supply, 300);
        EXPECT_EQ(u->blessed, 25);
        EXPECT_EQ(u->blessBonus, 15);
        EXPECT_EQ(u->shieldKind, 2);
        EXPECT_EQ(u->holyShieldKind, 2);
        EXPECT_EQ(u->mirageImages, 15);
        EXPECT_EQ(u->mirageTurns, 7);
        EXPECT_EQ(u->speed, 1);
        EXPECT_EQ(u->speedTurns, 7);
        EXPECT_EQ(u->detectKind, 2);
        EXPECT_EQ(u->detectTurns, 7);
        EXPECT_EQ(u->dangerCallTurns, 15);
        EXPECT_EQ(u->regenerating, 1);
        // The maximum is raised by a quarter, rounded down: 10 + 2 = 12. The caster reaches it
        // although it was asleep.
        EXPECT_EQ(u->maxAp, 10 + 10 / 4);  // base AP 10, no pair value
        EXPECT_EQ(u->ap, u->maxAp);
    }
    EXPECT_EQ(caster.poisoned, 0);
    EXPECT_EQ(fallen.destroyed, 0);
    EXPECT_EQ(fallen.appeared, 0);  // revived, but off the map
    EXPECT_EQ(CharacterTable[kTestKnight].destroyed, 0);
    EXPECT_EQ(CharacterTable[kTestKnight].destroyedToo, 0);
    EXPECT_EQ(member.hp, 5);
    EXPECT_EQ(Target().hp, 5);
    // Durability 30, rounds 31 and 2 spell charges come from the weapon's record, replacing 1, 0
    // and 0. Slot 8 holds the same weapon and keeps its old values.
    EXPECT_TRUE((caster.weapons[0] == WeaponSlot{7, 30, 0, 31, 1, 15, 15, 2}));
    EXPECT_TRUE((caster.weapons[1] == WeaponSlot{8, 20, 9, 12, 2, 15, 15, 0}));
    EXPECT_TRUE((caster.weapons[8] == WeaponSlot{7, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(caster.magic[1], 0);  // the first Wish is used up
    EXPECT_EQ(caster.magic[2], 96);
}

// A quarter more than 250 is 250 + 62 = 312, which is held at 255 for both the maximum and the
// current points.
TEST_F(WishTest, PointsRaisedByAQuarterStopAt255) {
    f.Machine(kTestPlayerMachine, 0, 0).baseAp = 250;
    ScriptedRandom none;
    C().ApplyWish(Caster());
    EXPECT_EQ(Caster().maxAp, 255);
    EXPECT_EQ(Caster().ap, 255);
}

}  // namespace
