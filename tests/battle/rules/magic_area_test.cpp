// The spells that lay lasting effects on cells, Frozen Over and Despell Magic.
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

using testsupport::kTestEnemyFlyer;
using testsupport::kTestEnemyMachine;
using testsupport::kTestKnight;
using testsupport::kTestPlayerMachine;
using testsupport::MagicFixture;
using testsupport::ScriptedRandom;
using Event = MagicFixture::Event;

// Both kinds of water can freeze over. They differ once the ice is gone: a walking machine on deep
// water is destroyed, while one in shallow water stays on the map.
constexpr std::uint8_t kDeepWater = 11;  // impassable for walking machines
constexpr std::uint8_t kShallowWater = 7;

// Caster: player unit 1 with sorcery (power A) 60 and divine (power B) 70, a cell-effect base of
// 4 and parts bonus 0; the spells cost 9 AP.
class AreaMagicTest : public ::testing::Test {
protected:
    // The spell records cover codes 1 to 98, so a test can cast a spell without setting it up
    // first. This runs before the constructor of a derived fixture, which then only has to add its
    // ground.
    AreaMagicTest() {
        f.Place(1, kTestPlayerMachine, 1, 1).knight = kTestKnight;
        f.Powers(kTestPlayerMachine, 60, 70).effectBase = 4;
        for (int code = 1; code <= 98; ++code) f.Spell(code, 3).apCost = 9;
    }
    UnitRecord& Caster() { return f.Unit(1); }
    MagicFixture f;
};

// The table leaves out two spells that need more set-up and have tests of their own: Wall of Flame
// rolls its strength, and Frozen Over takes hold on water alone.
TEST_F(AreaMagicTest, EachCodeLaysItsEffectWithItsFields) {
    struct Case {
        int code;
        int power;  // A below 54, B for Sanctuary and Regional Silence
        int cost;
        int cover;
    };
    const Case cases[] = {
        {magic::kStrangeHaze, 60, 0, 8},     {magic::kDelayedBlastIntensiveExplosion, 60, 0, 0},
        {magic::kExpedition, 60, 0, 0},      {magic::kParalyzeCloud, 60, 13, 32},
        {magic::kDestruction, 60, 0, 0},     {magic::kSanctuary, 70, 0, 0},
        {magic::kRegionalSilence, 70, 0, 0}, {magic::kPoisonMist, 60, 13, 12},
        {magic::kColdStorm, 60, 13, 0},      {magic::kWallOfColdStorm, 60, 13, 0},
        {magic::kAbsoluteZero, 60, 13, 0},
    };
    for (const Case& c : cases) {
        CellState& cell = f.State(5, 5);
        // The reset is needed between cases, because an effect of greater power blocks a weaker
        // spell. Without it the power 70 of Regional Silence would stay on the cell and Poison
        // Mist, with 60, would not be laid.
        cell = CellState{};
        cell.effectStrength = 77;  // left alone where a code sets no strength
        ScriptedRandom none;
        EXPECT_EQ(f.Cast(c.code, 1, {{5, 5}}), 1);
        EXPECT_TRUE(none.AllUsed()) << c.code;
        EXPECT_EQ(cell.effectType, c.code);
        EXPECT_EQ(cell.effectTurns, 3) << c.code;
        EXPECT_EQ(cell.effectPower, c.power) << c.code;
        EXPECT_EQ(cell.effectOwner, 0) << c.code;
        EXPECT_EQ(cell.effectCost, c.cost) << c.code;
        EXPECT_EQ(cell.coverBonus, c.cover) << c.code;
        // The 77 put in before the cast tells a code that writes strength 0 from one that does not
        // write the field at all. A code of the second group must leave the old number standing.
        const bool keepsStrength = c.code == magic::kParalyzeCloud || c.code == magic::kDestruction ||
                                   c.code == magic::kSanctuary || c.code == magic::kRegionalSilence ||
                                   c.code == magic::kWallOfColdStorm;
        EXPECT_EQ(cell.effectStrength, keepsStrength ? 77 : 0) << c.code;
    }
    // An enemy's effect belongs to the enemy side.
    f.Place(80, kTestEnemyMachine, 8, 8);
    f.Cast(magic::kStrangeHaze, 80, {{6, 6}});
    EXPECT_EQ(f.State(6, 6).effectOwner, 1);
}

// The old effect holds out only if its power is strictly greater than the caster's 60. At 61
// Sanctuary keeps its 9 turns; at 60 the tie goes to the new spell, which brings its own 3 turns.
// The animation is shown in both outcomes.
TEST_F(AreaMagicTest, AWeakerSpellLeavesTheCellButStillAnimates) {
    struct Case {
        int oldPower;
        bool replaced;
    };
    for (const Case c : {Case{61, false}, Case{60, true}, Case{10, true}}) {
        CellState& cell = f.State(5, 5);
        cell = CellState{};
        cell.effectType = magic::kSanctuary;
        cell.effectTurns = 9;
        cell.effectPower = static_cast<std::uint8_t>(c.oldPower);
        // The recorded events pile up over several casts, so they are emptied here to let the
        // count of one animation hold for each case.
        f.events.clear();
        f.Cast(magic::kStrangeHaze, 1, {{5, 5}});
        EXPECT_EQ(cell.effectType, c.replaced ? magic::kStrangeHaze : magic::kSanctuary) << c.oldPower;
        EXPECT_EQ(cell.effectTurns, c.replaced ? 3 : 9) << c.oldPower;
        EXPECT_EQ(f.Animations().size(), 1u) << c.oldPower;
    }
}

TEST_F(AreaMagicTest, TheWallOfFlamesStrengthIsRolledPerCell) {
    // p 60: 13 dice of 6 plus 7; two walls on empty cells, two passes with 2 x k delays.
    ScriptedRandom script;
    // Each wall takes thirteen draws of its own, in the order of the target cells. A draw of 0
    // adds 7 and a draw of 1 adds 8, so the first wall gets 13 x 7 = 91 and the second 13 x 8 =
    // 104. Both fit in the byte, and the mask changes neither.
    script.Then(std::vector<std::uint32_t>(13, 0));
    script.Then(std::vector<std::uint32_t>(13, 1));
    f.Cast(magic::kWallOfFlame, 1, {{4, 4}, {5, 4}});
    EXPECT_TRUE(script.AllUsed());
    EXPECT_EQ(f.State(4, 4).effectStrength, (13 * 7) & 0xFF);
    EXPECT_EQ(f.State(5, 4).effectStrength, (13 * 8) & 0xFF);
    // The delay grows with the index of the cell in the target list, 2 x 0 and then 2 x 1. The
    // last field is the sound, which goes with the first wall alone.
    EXPECT_EQ(f.events, (std::vector<Event>{{false, 4, 4, 0, 30, 0, 1}, {false, 5, 4, 0, 30, 2, 0}, {true}, {true}}));
}

TEST_F(AreaMagicTest, PoisonMistSoundsOnceAndPoisonsAUnitAlreadyInside) {
    UnitRecord& enemy = f.Place(80, kTestEnemyMachine, 6, 5);
    // With a resistance of 0 the roll of 50 does not save the unit, so the second scripted draw is
    // used for the damage.
    f.Powers(kTestEnemyMachine, 0, 0, 0);
    // Two passes, delays 5 x d from the first cell; the unit's resist roll of 50, then r & 7 = 3.
    ScriptedRandom script{ScriptedRandom::Percent(50), 3};
    f.Cast(magic::kPoisonMist, 1, {{4, 5}, {6, 5}, {8, 5}});
    EXPECT_TRUE(script.AllUsed());
    EXPECT_EQ(
        f.events,
        (std::vector<Event>{
            {false, 4, 5, 0, 13, 0, 1}, {false, 6, 5, 80, 13, 10, 0}, {false, 8, 5, 0, 13, 20, 0}, {true}, {true}}));
    EXPECT_EQ(enemy.poisoned, 1);
    // The draw of 3 is unchanged by the & 7, so the unit loses 6 + 3 + 1 = 10 of its 100 points
    // and is left with 90.
    EXPECT_EQ(enemy.hp, 100 - (6 + 3 + 1));
}

TEST_F(AreaMagicTest, ExpeditionSoundsAtEveryCell) {
    f.Cast(magic::kExpedition, 1, {{4, 5}, {5, 5}, {6, 5}});
    const auto animations = f.Animations();
    ASSERT_EQ(animations.size(), 3u);
    for (const Event& e : animations) EXPECT_EQ(e.sound, 1);
    // Without this, index 1 below would still be Expedition's second cell, whose sound is 1, and
    // not the second cell of Destruction, which stays silent.
    f.events.clear();
    f.Cast(magic::kDestruction, 1, {{4, 6}, {5, 6}});
    EXPECT_EQ(f.Animations()[1].sound, 0);
}

TEST_F(AreaMagicTest, TheParalysingCloudSparesTheImmuneTheRefusingTheDistortedAndTheSilverWarded) {
    struct Case {
        const char* what;
        int machineClass;
        int refusing;
        int distortion;
        int ward;
        bool paralysed;
    };
    const Case cases[] = {
        {"open", 0, 0, 0, 0, true},       {"immune", 5, 0, 0, 0, false}, {"refusing", 0, 1, 0, 0, false},
        {"distorted", 0, 0, 2, 0, false}, {"silver", 0, 0, 0, 2, false}, {"white ward", 0, 0, 0, 1, true},
    };
    // The immunity is a bit mask indexed by machine class. Bit 5 therefore shields the case with
    // class 5, while class 0 in the other cases is not covered.
    MagicTable[magic::kParalyzeCloud].immunity = 1 << 5;
    for (const Case& c : cases) {
        f.State(6, 6) = CellState{};
        UnitRecord& enemy = f.Place(80, kTestEnemyMachine, 6, 6);
        f.Machine(kTestEnemyMachine, 1, 0).machineClass = static_cast<std::uint8_t>(c.machineClass);
        enemy.paralysed = 0;
        enemy.refusingMagic = c.refusing;
        enemy.distortionTurns = static_cast<std::uint8_t>(c.distortion);
        enemy.holyShieldKind = static_cast<std::uint8_t>(c.ward);
        ScriptedRandom script{ScriptedRandom::Percent(50)};  // InflictParalysis's own resistance roll
        f.Cast(magic::kParalyzeCloud, 1, {{6, 6}});
        EXPECT_EQ(enemy.paralysed, c.paralysed ? 1 : 0) << c.what;
        // The number of draws shows where the spell stops. Immunity, refusal, distortion and the
        // silver ward are decided before the resistance roll, so the scripted value stays unused;
        // a white ward does not stop the roll.
        EXPECT_EQ(script.Used(), c.paralysed ? 1u : 0u) << c.what;
    }
}

class FrozenOverTest : public AreaMagicTest {
protected:
    FrozenOverTest() {
        // Row 5 is deep water from x 4 to 7 and shallow at 8. Its neighbour (3, 5) stays dry,
        // which gives the tests a target that cannot freeze right beside one that can.
        for (int x = 4; x <= 7; ++x) f.Ground(x, 5, 10, kDeepWater);
        f.Ground(8, 5, 10, kShallowWater);
    }
};

TEST_F(FrozenOverTest, OnlyWaterCellsFreeze) {
    ScriptedRandom none;
    // The first target is dry, yet distances are still measured from it: (4, 5) is 1 away and
    // waits 5, (8, 5) is 5 away and waits 25. The sound moves on to the first cell that really
    // freezes.
    f.Cast(magic::kFrozenOver, 1, {{3, 5}, {4, 5}, {8, 5}});
    EXPECT_EQ(f.State(3, 5).effectType, 0);
    EXPECT_EQ(f.State(4, 5).effectType, magic::kFrozenOver);
    EXPECT_EQ(f.State(8, 5).effectType, magic::kFrozenOver);
    EXPECT_EQ(f.State(4, 5).effectPower, 60);
    EXPECT_EQ(f.State(4, 5).coverBonus, 0);
    // Only the water cells are animated, by 5 x their distance from the first cell.
    EXPECT_EQ(f.Animations(), (std::vector<Event>{{false, 4, 5, 0, 37, 5, 1}, {false, 8, 5, 0, 37, 25, 0}}));
    EXPECT_TRUE(f.notices.empty());
}

TEST_F(FrozenOverTest, OverDryLandOnlyTheNoticeIsShown) {
    f.Cast(magic::kFrozenOver, 1, {{2, 2}, {3, 3}});
    EXPECT_EQ(f.notices, (std::vector<std::string>{"何も起こりませんでした@$c"}));
    // The events also record the passes, so an empty list means that the spell ends before its
    // animation starts, not merely that no cell was drawn.
    EXPECT_TRUE(f.events.empty());
    EXPECT_EQ(f.State(2, 2).effectType, 0);
}

TEST_F(FrozenOverTest, UnitsOnTheIceFreezeUnlessTheyFlyOrResist) {
    f.Powers(kTestEnemyMachine, 0, 0, 30);
    f.Powers(kTestEnemyFlyer, 0, 0, 30);
    struct Case {
        const char* what;
        std::uint8_t machine;
        int resistRoll;  // 0: no roll drawn
        int frozen;
    };
    const Case cases[] = {
        {"walker", kTestEnemyMachine, 50, 1},
        {"resists", kTestEnemyMachine, 30, 0},
        {"flyer", kTestEnemyFlyer, 0, 0},
    };
    for (const Case& c : cases) {
        f.State(6, 5) = CellState{};
        UnitRecord& enemy = f.Place(80, c.machine, 6, 5);
        enemy.frozen = 0;
        enemy.mirageImages = 3;
        ScriptedRandom script;
        // A resistRoll of 0 leaves the script empty, because a flyer is passed over before
        // resistance is tested. For walkers the resistance is 30: a roll of 30 still resists, a
        // roll of 50 does not.
        if (c.resistRoll != 0) script.Then({ScriptedRandom::Percent(c.resistRoll)});
        f.Cast(magic::kFrozenOver, 1, {{6, 5}});
        EXPECT_TRUE(script.AllUsed()) << c.what;
        EXPECT_EQ(enemy.frozen, c.frozen) << c.what;
        // A walker loses its mirage images even when it resists the freezing, so this does not
        // depend on the roll. The flyer is not touched by the ice and keeps all 3.
        EXPECT_EQ(enemy.mirageImages, c.machine == kTestEnemyFlyer ? 3 : 0) << c.what;
    }
}

TEST_F(FrozenOverTest, ReplacingTheIceSinksAWalkerThatCannotStayThere) {
    struct Case {
        const char* what;
        std::uint8_t machine;
        int knightEnemyWord;
        std::uint8_t kind;
        bool sinks;
    };
    const Case cases[] = {
        {"walker on deep water", kTestEnemyMachine, 0, kDeepWater, true},
        {"flyer", kTestEnemyFlyer, 0, kDeepWater, false},
        {"walker in shallow water", kTestEnemyMachine, 0, kShallowWater, false},
        {"keeps its mask", kTestEnemyMachine, 1, kShallowWater, false},
    };
    for (const Case& c : cases) {
        f.Ground(6, 5, 10, c.kind);
        CellState& cell = f.State(6, 5);
        cell = CellState{};
        cell.effectType = magic::kFrozenOver;
        cell.effectTurns = 2;
        // The ice must not be stronger than the caster's 60, or Strange Haze would be turned away
        // and the ice would never be replaced.
        cell.effectPower = 20;
        UnitRecord& enemy = f.Place(80, c.machine, 6, 5);
        enemy.destroyed = 0;
        enemy.knight = 201;
        CharacterTable[201].enemy = c.knightEnemyWord;
        // 200 is a marker. A unit that survives the change of ground normally gets a new mask,
        // which overwrites it; one whose knight has a nonzero enemy word keeps the marker.
        enemy.blockMask = 200;
        f.Cast(magic::kStrangeHaze, 1, {{6, 5}});
        EXPECT_EQ(enemy.destroyed != 0, c.sinks) << c.what;
        EXPECT_EQ(cell.effectType, magic::kStrangeHaze) << c.what;
        if (!c.sinks) {
            EXPECT_EQ(enemy.blockMask == 200, c.knightEnemyWord != 0) << c.what;
            EXPECT_EQ(f.Map().UnitAt(6, 5), 80) << c.what;
        }
    }
    EXPECT_EQ(f.IndexFault(), "");
}

class DespellTest : public AreaMagicTest {};

// The roll must be below caster power - effect power + 75. Against power 60 that is 60 - 60 + 75 =
// 75, so 74 clears and 75 fails; against power 80 it is 55, so 54 clears and 55 fails. The
// caster's credit is the same either way.
TEST_F(DespellTest, AnEffectOfEqualPowerGoesOnRollsBelow75) {
    struct Case {
        int effectPower;
        int roll;
        bool cleared;
    };
    for (const Case c :
         {Case{60, 1, true}, Case{60, 74, true}, Case{60, 75, false}, Case{80, 54, true}, Case{80, 55, false}}) {
        CellState& cell = f.State(5, 5);
        cell = CellState{};
        cell.effectType = magic::kPoisonMist;
        cell.effectTurns = 3;
        cell.effectPower = static_cast<std::uint8_t>(c.effectPower);
        // Credits of the previous case are dropped, so the comparison below sees the gains of a
        // single cast.
        f.ClearPending();
        ScriptedRandom script{ScriptedRandom::Percent(c.roll)};
        f.Cast(magic::kDespellMagic, 1, {{5, 5}});
        EXPECT_TRUE(script.AllUsed());
        EXPECT_EQ(cell.effectType == 0, c.cleared) << c.effectPower << " " << c.roll;
        // Casting 3 + 3, and Pie 3 + Spi 3 for the cell.
        EXPECT_EQ(f.Pending(), (std::array<std::uint16_t, 6>{0, 0, 3, 3, 6, 0}));
    }
}

// The credit for casting comes once and the credit for a cell comes per target, even if there is
// nothing to remove. Two cells give 3 once, 3 + 3 = 6, and 3 + 3 + 3 = 9 in the field that both
// kinds of credit share.
TEST_F(DespellTest, AnEmptyCellStillCreditsTheCaster) {
    ScriptedRandom none;
    f.Cast(magic::kDespellMagic, 1, {{5, 5}, {6, 6}});
    EXPECT_TRUE(none.AllUsed());
    EXPECT_EQ(f.Pending(), (std::array<std::uint16_t, 6>{0, 0, 3, 6, 9, 0}));
    EXPECT_EQ(f.Animations().size(), 2u);
}

// Neighbouring states get opposite rolls, 1 to remove and 100 to keep, so two neighbours handled
// in the wrong order would change the results. The order is bless, weapon enchantment, shield,
// speed, detection.
TEST_F(DespellTest, EachMagicStateOfAUnitRollsOnItsOwnInOrder) {
    UnitRecord& enemy = f.Place(80, kTestEnemyMachine, 5, 5);
    enemy.blessed = 5;
    enemy.blessBonus = 5;
    enemy.weapons[3].weapon = 2;
    enemy.weapons[3].enchantTurns = 4;
    enemy.weapons[3].enchantPower = 90;  // 60 - 90 + 75: rolls below 45 remove it
    enemy.shieldKind = 1;
    enemy.shieldTurns = 3;
    enemy.speed = 1;
    enemy.speedTurns = 2;
    enemy.speedPower = 90;
    enemy.detectKind = 1;
    enemy.detectTurns = 4;
    // Bless removed, the enchantment kept, the shield removed, the speed kept, detection removed.
    ScriptedRandom script{ScriptedRandom::Percent(1), ScriptedRandom::Percent(100), ScriptedRandom::Percent(1),
                          ScriptedRandom::Percent(100), ScriptedRandom::Percent(1)};
    // The cell itself holds no effect and takes no roll, which leaves all five draws to the unit.
    f.Cast(magic::kDespellMagic, 1, {{5, 5}});
    EXPECT_TRUE(script.AllUsed());
    EXPECT_EQ(enemy.blessBonus, 0);
    EXPECT_EQ(enemy.weapons[3].enchantTurns, 4);
    EXPECT_EQ(enemy.shieldKind, 0);
    EXPECT_EQ(enemy.speed, 1);
    EXPECT_EQ(enemy.detectKind, 0);
    // A unit that refuses magic keeps every state and draws no roll.
    enemy.refusingMagic = 1;
    // The enchantment and the speed survived the first cast, so there are still states that a roll
    // could be drawn for if the refusal were ignored.
    ScriptedRandom none;
    f.Cast(magic::kDespellMagic, 1, {{5, 5}});
    EXPECT_TRUE(none.AllUsed());
    EXPECT_EQ(enemy.speed, 1);
}

TEST_F(DespellTest, ClearingTheIceThawsAndSinksAFrozenWalker) {
    f.Ground(5, 5, 10, kDeepWater);
    CellState& cell = f.State(5, 5);
    cell.effectType = magic::kFrozenOver;
    cell.effectTurns = 3;
    // Power 10 puts the limit at 60 - 10 + 75 = 125, so the roll of 1 clears the ice. Losing it
    // has two results for the walker: frozen and paralysed are both reset, and the deep water then
    // destroys it.
    cell.effectPower = 10;
    UnitRecord& enemy = f.Place(80, kTestEnemyMachine, 5, 5);
    enemy.frozen = 1;
    enemy.paralysed = 1;
    ScriptedRandom script{ScriptedRandom::Percent(1)};
    f.Cast(magic::kDespellMagic, 1, {{5, 5}});
    EXPECT_EQ(enemy.frozen, 0);
    EXPECT_EQ(enemy.paralysed, 0);
    EXPECT_EQ(enemy.destroyed, 1);
}

TEST_F(DespellTest, IllusionsEyesAndSummonsVanishByOneRoll) {
    // The kind of the third member is stored on the main row, unit 1, while the eye itself is unit
    // 3 of the same triple. Both must be set for the despell to treat row 3 as an eye.
    Caster().thirdMemberKind = magic::kThirdWizardEye;
    UnitRecord& eye = f.Place(3, kTestPlayerMachine, 5, 5);
    f.Place(80, kTestEnemyMachine, 9, 9).knight = 0;  // an enemy casts the despell
    f.Powers(kTestEnemyMachine, 60, 0);
    ScriptedRandom script{ScriptedRandom::Percent(74)};  // eye value 0 vs p 60: below 135
    f.Cast(magic::kDespellMagic, 80, {{5, 5}});
    EXPECT_TRUE(script.AllUsed());
    EXPECT_EQ(eye.destroyed, 1);
}

}  // namespace
