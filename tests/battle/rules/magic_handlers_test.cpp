// The handlers of the damaging and healing spells and of the spells that put units on the map.
#include <gtest/gtest.h>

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
using Event = MagicFixture::Event;

// Caster: player unit 1 at (1, 1) with powers A 60 and B 70.
class MagicHandlersTest : public ::testing::Test {
protected:
    // Codes 1 to 98 get a spell record before any cast, so a test calls Spell again only where the
    // turns or the cost matter to it. Powers sets A 60 and B 70 on the machine type and not on the
    // unit, so other units of that type share them.
    MagicHandlersTest() {
        f.Place(1, kTestPlayerMachine, 1, 1).knight = kTestKnight;
        f.Powers(kTestPlayerMachine, 60, 70);
        for (int code = 1; code <= 98; ++code) f.Spell(code);
    }
    UnitRecord& Caster() { return f.Unit(1); }
    MagicFixture f;
};

// The expected delays follow three patterns. Some grow with the place in the list: a step of 2
// gives 0, 2, 4 and a step of 5 gives 0, 5, 10. Some grow with the distance from the first cell: 2
// and 3 cells give 10 and 15 at 5 a cell, or 4 and 6 at 2 a cell. Striking and Hell Fire count
// from the caster, so 4, 6 and 7 cells at 5 each give 20, 30, 35 and even the first cell is
// delayed.
TEST_F(MagicHandlersTest, EachDamageAndHealingHandlerHasItsPassesAndDelays) {
    // Three empty cells: (3, 5), (5, 5) two cells on, (4, 8) three cells on; from the caster's
    // cell they are 4, 6 and 7 cells away. None is struck, so no roll is drawn.
    struct Case {
        int code;
        int waits;
        std::vector<int> delays;
    };
    const Case cases[] = {
        {magic::kWizardArrow, 2, {0, 2, 4}},
        {magic::kLightningDance, 2, {0, 1, 2}},
        {magic::kFireExplosion, 2, {0, 10, 15}},
        {magic::kFireRage, 2, {0, 10, 15}},
        {magic::kThunderbolt, 2, {0, 4, 6}},
        {magic::kShootingStar, 2, {0, 2, 4}},
        {magic::kCureLight, 2, {0, 5, 10}},
        {magic::kHolyLight, 2, {0, 10, 15}},
        {magic::kHealLightWounds, 2, {0, 5, 10}},
        {magic::kFirstAid, 0, {0, 5, 10}},
        {magic::kDemonScream, 2, {0, 5, 10}},
        {magic::kStriking, 2, {20, 30, 35}},
        {magic::kCureSerious, 0, {0, 2, 4}},
        {magic::kHolyCourt, 0, {0, 4, 6}},
        {magic::kHellFire, 2, {20, 30, 35}},
        {magic::kHealSeriousWounds, 0, {0, 2, 4}},
        {magic::kCureCritical, 0, {0, 2, 4}},
        {magic::kHolyCastle, 0, {0, 10, 15}},
        {magic::kHealCriticalWounds, 0, {0, 5, 10}},
        {magic::kHolySpirit, 2, {0, 10, 15}},
        {magic::kDisintegration, 0, {0, 5, 10}},
        {magic::kDeathSpell, 0, {0, 5, 10}},
        // Earth Quake animates its empty cells a second time, silently.
        {magic::kEarthQuake, 2, {0, 10, 15, 0, 10, 15}},
    };
    for (const Case& c : cases) {
        // The fixture keeps adding to one event list, so without this the waits and delays of the
        // previous spell would be counted with this one's.
        f.events.clear();
        ScriptedRandom none;
        EXPECT_EQ(f.Cast(c.code, 1, {{3, 5}, {5, 5}, {4, 8}}), 1);
        EXPECT_TRUE(none.AllUsed()) << c.code;
        EXPECT_EQ(f.Waits(), c.waits) << c.code;
        std::vector<int> delays;
        std::vector<int> sounds;
        for (const Event& e : f.Animations()) {
            delays.push_back(e.delay);
            sounds.push_back(e.sound);
        }
        EXPECT_EQ(delays, c.delays) << c.code;
        // ASSERT leaves the test here, because the next line reads sounds[0], which does not exist
        // in an empty list.
        ASSERT_FALSE(sounds.empty());
        // Only the first animation of a cast carries the sound. For Earth Quake this holds across
        // both rounds, so the second three animations are silent as well.
        EXPECT_EQ(sounds[0], 1) << c.code;
        for (std::size_t i = 1; i < sounds.size(); ++i) EXPECT_EQ(sounds[i], 0) << c.code;
    }
}

// The damage has to fall between the two animations. The hook samples unit 80's HP whenever an
// animation starts: 100 at its own, already 58 when unit 81's begins. A handler that animated the
// whole list first and struck afterwards would give 100 twice.
TEST_F(MagicHandlersTest, LightningStrikesEachUnitAsSoonAsItsAnimationStarts) {
    f.Place(80, kTestEnemyMachine, 3, 5);
    f.Place(81, kTestEnemyMachine, 5, 5);
    std::vector<int> hpOf80AtEachAnimation;
    // The fixture's recorder is copied before the hook is replaced and is called from the new one,
    // so events are still logged. Calling the hook through Services inside the lambda would call
    // the lambda itself.
    auto record = f.Services().playAnimation;
    f.Services().playAnimation = [&](int x, int y, UnitRecord* u, int id, int delay, int sound) {
        hpOf80AtEachAnimation.push_back(f.Unit(80).hp);
        record(x, y, u, id, delay, sound);
    };
    // The draws run unit by unit: a factor draw and six dice for unit 80, then the same seven for
    // unit 81. With power 60 there are 60 / 12 + 1 = 6 dice.
    ScriptedRandom script{49};
    script.Then(std::vector<std::uint32_t>(6, 0));
    script.Then({49});
    script.Then(std::vector<std::uint32_t>(6, 0));
    f.Cast(magic::kLightningDance, 1, {{3, 5}, {5, 5}});
    EXPECT_TRUE(script.AllUsed());
    EXPECT_EQ(hpOf80AtEachAnimation, (std::vector<int>{100, 58}));  // 6 dice worth 7 each
    EXPECT_EQ(f.Unit(81).hp, 58);
}

// Unit 4 of the caster's side stands on the first listed cell and is passed over. The sound then
// moves to the first cell that is really animated, while the delays still count from the first
// listed cell: (5, 5) is 2 cells on and gets 4, (7, 5) is 4 cells on and gets 8.
TEST_F(MagicHandlersTest, ThunderboltNeitherAnimatesNorStrikesTheCastersSide) {
    f.Place(4, kTestPlayerMachine, 3, 5);
    f.Place(80, kTestEnemyMachine, 5, 5);
    // One factor draw and seven dice are scripted for three listed cells, so neither unit 4 nor
    // the empty cell may draw anything.
    ScriptedRandom script{49};
    script.Then(std::vector<std::uint32_t>(7, 0));  // 8 faces, 60 / 10 + 1 dice
    f.Cast(magic::kThunderbolt, 1, {{3, 5}, {5, 5}, {7, 5}});
    EXPECT_TRUE(script.AllUsed());
    EXPECT_EQ(f.Unit(4).hp, 100);
    EXPECT_EQ(f.Unit(80).hp, 100 - 7 * 7);
    const auto animations = f.Animations();
    ASSERT_EQ(animations.size(), 2u);
    // An Event holds a wait flag, the cell, the unit number, the animation, the delay and the
    // sound. The unit number is 0 for an empty cell, as in the next line.
    EXPECT_TRUE((animations[0] == Event{false, 5, 5, 80, 39, 4, 1}));
    EXPECT_TRUE((animations[1] == Event{false, 7, 5, 0, 39, 8, 0}));
}

// The vise is cast at power 35 and then 45 on a cell whose Poison Mist has power 40, so the first
// is too weak to replace it and the second does. The 45 one stays on the cell and is the effect
// that the last part spends on a unit.
TEST_F(MagicHandlersTest, StoneViseLaysItsCellOrCrushesAndGivesWayToAStrongerEffect) {
    f.Spell(magic::kStoneVise, 7).apCost = 6;
    MachineRecord& m = MachineTable[kTestPlayerMachine];
    m.effectBase = 2;
    struct Case {
        int power;
        bool laid;
    };
    for (const Case c : {Case{35, false}, Case{45, true}}) {
        // The 2 set here and the spell's cost of 6 add up to the laid cell's effectCost of 8.
        f.Powers(kTestPlayerMachine, c.power, 0).effectBase = 2;
        CellState& cell = f.State(5, 5);
        // The reference stays bound to the map's cell, so this assignment clears that cell in
        // place before the mist is laid again.
        cell = CellState{};
        cell.effectType = magic::kPoisonMist;
        cell.effectTurns = 3;
        cell.effectPower = 40;
        f.events.clear();
        ScriptedRandom none;
        f.Cast(magic::kStoneVise, 1, {{5, 5}});
        EXPECT_EQ(cell.effectType, c.laid ? magic::kStoneVise : magic::kPoisonMist) << c.power;
        if (c.laid) {
            EXPECT_EQ(cell.effectTurns, 7);
            EXPECT_EQ(cell.effectPower, 45);
            EXPECT_EQ(cell.effectCost, 2 + 6);
            EXPECT_EQ(cell.effectStrength, 0);
        }
        EXPECT_EQ(f.Animations().size(), 1u);  // the empty cell, in the first pass
        EXPECT_EQ(f.Waits(), 2);
    }
    // A unit on the cell takes the vise instead, and the cell's effect is spent.
    UnitRecord& enemy = f.Place(80, kTestEnemyMachine, 5, 5);
    f.events.clear();
    ScriptedRandom script{49};
    // Power 45 gives 45 / 14 + 1 = 4 dice worth 45 / 10 + 1 = 5 each. With faces of 0 that is 20
    // damage.
    script.Then(std::vector<std::uint32_t>(45 / 14 + 1, 0));
    f.Cast(magic::kStoneVise, 1, {{5, 5}});
    EXPECT_TRUE(script.AllUsed());
    EXPECT_EQ(enemy.hp, 100 - 4 * 5);
    EXPECT_EQ(f.State(5, 5).effectType, 0);
    // No animation of the occupied cell in the first pass; the vise's own at the unit's cell.
    EXPECT_EQ(f.events, (std::vector<Event>{{true}, {false, 5, 5, 80, 8, 0, 0}, {true}}));
}

// The dice are summed and compared with the target's strength, and the resistance roll is drawn
// even when that strength is already enough: the case with strength 85 uses all 13 draws too.
// Faces of 0 give 12 x 7 = 84, so strength 84 does not stop the spell and 85 does. A roll of 3
// resists although the target's resistance value is 0.
TEST_F(MagicHandlersTest, DeathSpellRollsItsDiceBeforeTheResistanceRoll) {
    // p 70: 12 dice of 10 counted from 0, each plus 7: 84 to 192, against ValueStrSpi.
    f.Powers(kTestPlayerMachine, 70, 0);
    struct Case {
        int strength;
        int resistRoll;
        int hpAfter;
    };
    for (const Case c : {Case{84, 50, 9}, Case{85, 50, 99}, Case{10, 3, 99}}) {
        UnitRecord& enemy = f.Place(80, kTestEnemyMachine, 5, 5);
        // With 99 HP the tenth is not a whole number, so the 9 that remain also show that it is
        // rounded down.
        enemy.hp = 99;
        f.Powers(kTestEnemyMachine, 0, 0, 0, c.strength);
        ScriptedRandom script;
        script.Then(std::vector<std::uint32_t>(12, 0));
        script.Then({ScriptedRandom::Percent(c.resistRoll)});
        f.Cast(magic::kDeathSpell, 1, {{5, 5}});
        EXPECT_TRUE(script.AllUsed()) << c.strength;
        EXPECT_EQ(enemy.hp, c.hpAfter) << c.strength;
    }
    // A tenth of under 10 HP is none: the unit falls.
    UnitRecord& enemy = f.Place(80, kTestEnemyMachine, 5, 5);
    enemy.hp = 9;
    f.Powers(kTestEnemyMachine, 0, 0, 0, 10);
    ScriptedRandom script;
    script.Then(std::vector<std::uint32_t>(12, 0));
    script.Then({ScriptedRandom::Percent(50)});
    f.Cast(magic::kDeathSpell, 1, {{5, 5}});
    EXPECT_EQ(enemy.destroyed, 1);
}

// The resistance roll is drawn in all four cases, also for a refusing unit, and the gate is asked
// only when that roll fails. The order shows in the credit: a refusing target that rolls 20
// against its 30 still gains Spi 9, while one that rolls 50 is saved by the gate and gains
// nothing.
TEST_F(MagicHandlersTest, DisintegrationResistsFirstThenEmptiesTheSupply) {
    // The target is a player unit of its own knight, so that its resist credit shows.
    constexpr std::uint8_t kTargetKnight = 202;
    // The character table outlives the test, so the row is emptied first to drop whatever another
    // test left in it.
    CharacterTable[kTargetKnight] = CharacterRecord{};
    f.Powers(kTestEnemyMachine, 0, 0, 30).side = 0;
    UnitRecord& target = f.Place(4, kTestEnemyMachine, 5, 5);
    target.knight = kTargetKnight;
    struct Case {
        int roll;
        int refusing;
        int supplyAfter;
        std::uint16_t targetSpi;
        std::uint16_t casterPie;
    };
    const Case cases[] = {
        {50, 0, 0, 0, 3},    // taken: the caster gains Pie 3 and Spi 3
        {20, 0, 100, 9, 0},  // resisted
        {20, 1, 100, 9, 0},  // resisted before the gate is asked
        {50, 1, 100, 0, 0},  // stopped by the gate
    };
    for (const Case& c : cases) {
        target.supply = 100;
        target.refusingMagic = c.refusing;
        // Experience is added to what is pending, so both the target's and the caster's are
        // cleared before the cast. Otherwise a case would show the credit of the ones before it.
        CharacterTable[kTargetKnight].pendingExperience = {};
        f.ClearPending();
        ScriptedRandom script{ScriptedRandom::Percent(c.roll)};
        f.Cast(magic::kDisintegration, 1, {{5, 5}});
        EXPECT_TRUE(script.AllUsed());
        EXPECT_EQ(target.supply, c.supplyAfter) << c.roll << " " << c.refusing;
        EXPECT_EQ(CharacterTable[kTargetKnight].pendingExperience[4], c.targetSpi) << c.roll << " " << c.refusing;
        EXPECT_EQ(f.Pending()[3], c.casterPie) << c.roll << " " << c.refusing;
    }
}

// Rows 242 to 253 are filled as templates, 242 to 247 for the enemy and 248 to 253 for the player.
// The two halves run in the same order, so an enemy template lies six rows below its player
// counterpart: 245 for 251.
class PlacementMagicTest : public MagicHandlersTest {
protected:
    PlacementMagicTest() {
        MachineRecord& elemental = f.Machine(20, 0, 0);
        elemental.hitPoints = 30;
        elemental.hpFactor = 20;
        MachineRecord& enemyElemental = f.Machine(21, 1, 0);
        enemyElemental.hitPoints = 30;
        enemyElemental.hpFactor = 20;
        for (int row = 242; row <= 253; ++row) {
            UnitRecord& t = f.Unit(row);
            t = UnitRecord{};
            t.machineType = row >= 248 ? 20 : 21;
            t.enemyPhaseValues[0] = static_cast<std::uint8_t>(row - 240);  // tells the templates apart
            // A value that placement would not produce by itself, so a summon that still has 7
            // shows that its points were copied and not worked out again.
            t.ap = 7;
        }
    }
};

// The summon goes into the row after its caster, 2 for unit 1. From the second case on, that row
// is taken by the previous summon, which stands on the very cell aimed at, so the loop also covers
// replacement in place.
TEST_F(PlacementMagicTest, ASummonCopiesItsTemplateIntoTheNextRow) {
    struct Case {
        int code;
        int templateRow;
        int kind;
    };
    const Case cases[] = {
        {magic::kSummonEarthElemental, 248, 5}, {magic::kSummonWindElemental, 249, 6},
        {magic::kSummonWaterElemental, 250, 4}, {magic::kSummonFireElemental, 251, 3},
        {magic::kSummonDemonicKnight, 252, 7},
    };
    for (const Case& c : cases) {
        f.ClearPending();
        EXPECT_EQ(f.Cast(c.code, 1, {{4, 4}}), 1);
        const UnitRecord& s = f.Unit(2);
        EXPECT_EQ(s.enemyPhaseValues[0], c.templateRow - 240) << c.code;
        EXPECT_EQ(s.cellX, 4);
        EXPECT_EQ(f.Map().UnitAt(4, 4), 2) << c.code;
        // HP are not copied but worked out from the machine: hitPoints 30 times hpFactor 20,
        // divided by 10, gives 60.
        EXPECT_EQ(s.hp, 30 * 20 / 10);
        EXPECT_EQ(s.maxHp, 60);
        EXPECT_EQ(s.ap, 7);  // the template's points stay
        EXPECT_EQ(Caster().secondMemberKind, c.kind);
        EXPECT_EQ(Caster().secondMemberActive, 1);
        // Casting Wis 3 (Pie 3 for the divine knight) + Spi 3, Pie 3 for the summon and Spi 3
        // once it stands.
        const bool divine = c.code >= magic::kFirstDivineCode;
        // Slots 2, 3 and 4 hold Wis, Pie and Spi. The divine summon moves the casting 3 from Wis
        // to Pie, which makes Pie 6.
        EXPECT_EQ(f.Pending(), (std::array<std::uint16_t, 6>{0, 0, std::uint16_t(divine ? 0 : 3),
                                                             std::uint16_t(divine ? 6 : 3), 6, 0}))
            << c.code;
        EXPECT_EQ(f.IndexFault(), "") << c.code;
    }
    // An enemy caster copies the enemy templates into its own next row.
    f.Place(100, kTestEnemyMachine, 9, 9);
    f.Cast(magic::kSummonFireElemental, 100, {{9, 7}});
    // The caster's side picks the template: the same spell that took row 251 for the player takes
    // 245 here.
    EXPECT_EQ(f.Unit(101).enemyPhaseValues[0], 245 - 240);
    EXPECT_EQ(f.Map().UnitAt(9, 7), 101);
}

// Both summons use row 2, so the first has to leave the map before the row is filled again.
// Otherwise (4, 4) would go on naming a unit that now stands at (6, 6).
TEST_F(PlacementMagicTest, ASecondSummonDestroysTheFirst) {
    f.Cast(magic::kSummonEarthElemental, 1, {{4, 4}});
    ASSERT_EQ(f.Map().UnitAt(4, 4), 2);
    f.Cast(magic::kSummonWindElemental, 1, {{6, 6}});
    EXPECT_EQ(f.Map().UnitAt(4, 4), 0);
    EXPECT_EQ(f.Map().UnitAt(6, 6), 2);
    EXPECT_EQ(f.Unit(2).enemyPhaseValues[0], 249 - 240);
    EXPECT_EQ(f.IndexFault(), "");
}

TEST_F(PlacementMagicTest, AReplacedRowLeavesNoNumberInTheIndex) {
    // The old member fell without its destruction completed yet: still in the index, no longer
    // on the map. The new summon elsewhere must not leave the index naming the row at the old cell.
    UnitRecord& old = f.Place(2, kTestPlayerMachine, 4, 4);
    old.destroyed = 1;
    old.hp = 0;
    f.Cast(magic::kSummonEarthElemental, 1, {{8, 8}});
    EXPECT_EQ(f.Map().UnitAt(4, 4), 0);
    EXPECT_EQ(f.Map().UnitAt(8, 8), 2);
    EXPECT_EQ(f.IndexFault(), "");
}

// The row is filled before the ground is judged, so a failed summon leaves a row marked destroyed
// and no number on the cell.
TEST_F(PlacementMagicTest, ASummonThatCannotStandIsDestroyed) {
    f.Ground(4, 4, 10, 11);  // deep water
    f.Cast(magic::kSummonEarthElemental, 1, {{4, 4}});
    EXPECT_EQ(f.Unit(2).destroyed, 1);
    EXPECT_EQ(f.Map().UnitAt(4, 4), 0);
    EXPECT_EQ(f.IndexFault(), "");
}

// The draws of the fight are not scripted, so either side may win. What must hold is that at least
// one exchange was shown and that exactly one of the two numbers is left on the cell.
TEST_F(PlacementMagicTest, ASummonOntoAnOccupiedCellFightsItsOccupant) {
    f.Place(80, kTestEnemyMachine, 4, 4).hp = 1;
    int exchanges = 0;
    f.Services().showMeleeExchange = [&](UnitRecord&, UnitRecord&, const MeleeResult&, const MeleeResult&) {
        ++exchanges;
    };
    f.Cast(magic::kSummonEarthElemental, 1, {{4, 4}});
    EXPECT_GE(exchanges, 1);
    const int standing = f.Map().UnitAt(4, 4);
    EXPECT_TRUE(standing == 2 || standing == 80) << standing;
    EXPECT_EQ(f.IndexFault(), "");
}

// A summon goes to the caster's row + 1, an Eye or Illusion to row + 2. The callers are chosen so
// that this lands on a template (241 + 1 and 240 + 2 are 242, 252 + 1 and 251 + 2 are 253) or past
// row 255 (255 + 1, 254 + 2, 255 + 2). The cast still reports 1 but places nothing.
TEST_F(PlacementMagicTest, NoSummonEyeOrIllusionIsWrittenIntoATemplateOrPastTheTable) {
    struct Case {
        int caster;
        int code;
    };
    const Case cases[] = {
        {241, magic::kSummonEarthElemental},
        {252, magic::kSummonEarthElemental},
        {255, magic::kSummonEarthElemental},
        {240, magic::kWizardEye},
        {240, magic::kIllusion},
        {251, magic::kWizardEye},
        {254, magic::kIllusion},
        {255, magic::kWizardEye},
    };
    for (const Case& c : cases) {
        // The copy is taken anew for each case, because clearing the caster at the end of the loop
        // also empties rows 251 and 252 when they were casters.
        const BattleUnitRows before = BattleUnitTable;
        UnitRecord& caster = f.Place(c.caster, kTestEnemyMachine, 9, 9);
        const UnitRecord casterBefore = caster;
        EXPECT_EQ(f.Cast(c.code, c.caster, {{7, 7}}), 1);
        for (int row = 242; row <= 253; ++row) {
            // Placing the caster has changed its own row since the copy was taken, so that row
            // cannot be compared.
            if (row == c.caster) continue;
            EXPECT_TRUE(f.Unit(row) == before[static_cast<std::size_t>(row)]) << c.caster << " row " << row;
        }
        EXPECT_EQ(caster.secondMemberKind, casterBefore.secondMemberKind) << c.caster;
        EXPECT_EQ(f.Map().UnitAt(7, 7), 0) << c.caster;
        // The caster is taken off both the map and its row by hand, so the next one can be placed
        // on the same cell.
        f.Map().SetUnitAt(9, 9, 0);
        caster = UnitRecord{};
    }
    // Row 240's summon goes to 241, which is no template.
    f.Place(240, kTestEnemyMachine, 9, 9);
    f.Cast(magic::kSummonEarthElemental, 240, {{7, 7}});
    EXPECT_EQ(f.Map().UnitAt(7, 7), 241);
}

// The Eye is built from template 253 in the third row of the caster's group, 1 + 2 = 3. The 10
// turns of the spell record serve for its life, its invisibility and its detection.
TEST_F(PlacementMagicTest, AWizardEyeStandsInvisibleAndDetects) {
    f.Spell(magic::kWizardEye, 10);
    f.Cast(magic::kWizardEye, 1, {{6, 6}});
    const UnitRecord& eye = f.Unit(3);
    EXPECT_EQ(eye.enemyPhaseValues[0], 253 - 240);
    EXPECT_EQ(f.Map().UnitAt(6, 6), 3);
    EXPECT_EQ(Caster().thirdMemberKind, magic::kThirdWizardEye);
    EXPECT_EQ(Caster().thirdMemberTurns, 10);
    EXPECT_EQ(eye.invisibleTurns, 10);
    EXPECT_EQ(eye.invisiblePower, 15);
    EXPECT_EQ(eye.detectKind, 1);
    EXPECT_EQ(eye.detectTurns, 10);
    EXPECT_EQ(eye.hp, 60);
}

// The copy comes from the caster's own row, not from a template. AP, PP and the held unit are
// cleared in the copy only, which is why the caster starts with values other than 0 and must keep
// its 30 AP.
TEST_F(PlacementMagicTest, AnIllusionIsACopyOfTheCasterThatCannotAct) {
    f.Spell(magic::kIllusion, 5);
    Caster().weapons[0] = {5, 9, 0, 3, 1, 4, 4, 2};
    Caster().ap = 30;
    Caster().heldUnit = 90;
    MachineTable[kTestPlayerMachine].hpFactor = 10;
    f.Powers(kTestPlayerMachine, 60, 70, 0, 40);
    f.Cast(magic::kIllusion, 1, {{6, 6}});
    const UnitRecord& illusion = f.Unit(3);
    EXPECT_EQ(f.Map().UnitAt(6, 6), 3);
    EXPECT_EQ(illusion.machineType, kTestPlayerMachine);
    EXPECT_EQ(illusion.blockMask, 63);
    EXPECT_EQ(illusion.ap, 0);
    EXPECT_EQ(illusion.pp, 0);
    EXPECT_EQ(illusion.heldUnit, 0);
    EXPECT_EQ(illusion.hp, 40);
    // The weapon itself is kept, but its last three values go to 0. The last of them is the slot's
    // spell charges.
    EXPECT_TRUE((illusion.weapons[0] == WeaponSlot{5, 9, 0, 3, 1, 0, 0, 0}));
    EXPECT_EQ(Caster().thirdMemberKind, magic::kThirdIllusion);
    EXPECT_EQ(Caster().thirdMemberTurns, 5);
    EXPECT_EQ(Caster().ap, 30);
    // The animation plays with the Illusion and no wait follows.
    EXPECT_EQ(f.events, (std::vector<Event>{{false, 6, 6, 3, 7, 0, 1}}));
}

// The first listed cell names the unit to move and the last one its destination. HP return to the
// machine's full value, 50 x 30 / 10 = 150. Both ends are animated with sound, the arrival 10
// later.
TEST_F(PlacementMagicTest, DimensionGateMovesAUnitAndRestoresItsHp) {
    MachineRecord& m = MachineTable[kTestEnemyMachine];
    m.hitPoints = 50;
    m.hpFactor = 30;
    UnitRecord& enemy = f.Place(80, kTestEnemyMachine, 4, 4);
    enemy.hp = 3;
    f.Cast(magic::kDimensionGate, 1, {{4, 4}, {8, 8}});
    EXPECT_EQ(f.Map().UnitAt(4, 4), 0);
    EXPECT_EQ(f.Map().UnitAt(8, 8), 80);
    EXPECT_EQ(enemy.cellX, 8);
    EXPECT_EQ(enemy.hp, 150);
    EXPECT_EQ(f.Animations(), (std::vector<Event>{{false, 4, 4, 80, 35, 0, 1}, {false, 8, 8, 80, 35, 10, 1}}));
    // A one-cell list puts the unit back onto its own cell.
    enemy.hp = 3;
    f.Cast(magic::kCallHead, 1, {{8, 8}});
    EXPECT_EQ(f.Map().UnitAt(8, 8), 80);
    EXPECT_EQ(enemy.hp, 150);
    // No unit on the origin: nothing happens.
    f.Cast(magic::kCallHead, 1, {{2, 8}, {3, 8}});
    EXPECT_EQ(f.Map().UnitAt(3, 8), 0);
    EXPECT_EQ(f.IndexFault(), "");
}

// The animation is placed on the listed cell (5, 5) but names unit 1, which stands at (1, 1). The
// spell's own slot is emptied, so one learned Wish can be cast once.
TEST_F(PlacementMagicTest, WishPlaysOnTheCasterWaitsAndRestores) {
    Caster().hp = 1;
    MachineRecord& m = MachineTable[kTestPlayerMachine];
    m.hitPoints = 10;
    m.hpFactor = 10;
    Caster().magic[0] = magic::kWish;
    f.Cast(magic::kWish, 1, {{5, 5}});
    EXPECT_EQ(f.events, (std::vector<Event>{{false, 5, 5, 1, 96, 0, 1}, {true}}));
    EXPECT_EQ(Caster().hp, 10);
    EXPECT_EQ(Caster().magic[0], 0);
}

}  // namespace
