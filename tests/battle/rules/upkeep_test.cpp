// The turn-start upkeep: the countdowns of every unit, the cells' effects and the hold damage.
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
using testsupport::kTestPlayerMachine;
using testsupport::MagicFixture;
using testsupport::ScriptedRandom;

// Ground type under the ice in the sinking test. The neighbouring cell there uses type 7, which
// carries a walker.
constexpr std::uint8_t kDeepWater = 11;

class UpkeepTest : public ::testing::Test {
protected:
    MagicFixture f;
};

// One countdown of the unit pass: its turns field at 1 runs out at this upkeep.
struct Countdown {
    // Label added to the failure messages, since all countdowns run in the same loop.
    const char* name;
    // Puts the state on a freshly placed unit. It sets the fields that the end of the effect must
    // clear as well as the turns.
    std::function<void(UnitRecord&)> set;
    // Tells whether the upkeep left the unit as the end of this effect should, including leftovers
    // such as power or images.
    std::function<bool(const UnitRecord&)> ended;
    const char* notice;  // shown for a player unit, empty for none
};

// Builds the table for the countdown test. The last three entries have no turns field: paralysis
// and frost end because the unit's cell holds no cloud or ice, and regeneration does not end at
// all.
std::vector<Countdown> Countdowns() {
    return {
        {"detect",
         [](UnitRecord& u) {
             u.detectKind = 2;  // from the divine spell, named as the sorcery all the same
             u.detectTurns = 1;
         },
         [](const UnitRecord& u) { return u.detectKind == 0 && u.detectTurns == 0; },
         "ディティクトマジックの効果時間が切れました@$c"},
        {"shield",
         [](UnitRecord& u) {
             u.shieldKind = 1;
             u.shieldTurns = 1;
             u.shieldPower = 5;
         },
         [](const UnitRecord& u) { return u.shieldKind == 0 && u.shieldPower == 0; },
         "シールドの効果時間が切れました@$c"},
        {"gaia",
         [](UnitRecord& u) {
             u.shieldKind = 2;
             u.shieldTurns = 1;
             u.shieldPower = 5;
         },
         [](const UnitRecord& u) { return u.shieldKind == 0 && u.shieldPower == 0; },
         "ガイアの効果時間が切れました@$c"},
        {"web",
         [](UnitRecord& u) {
             u.webTurns = 1;
             u.webPower = 4;
         },
         [](const UnitRecord& u) { return u.webTurns == 0 && u.webPower == 0; }, "ウェブの束縛が解除されました@$c"},
        {"invisibility",
         [](UnitRecord& u) {
             u.invisibleTurns = 1;
             u.invisiblePower = 6;
         },
         [](const UnitRecord& u) { return u.invisibleTurns == 0 && u.invisiblePower == 0; },
         "インビジビリティが消えました@$c"},
        {"enchantment",
         [](UnitRecord& u) {
             // The sixth value is enchantTurns and the seventh enchantPower. Slot 9 runs out while
             // slot 4 goes from 2 turns to 1 and keeps its power of 6, so each slot is counted by
             // itself and only the ended one is told.
             u.weapons[9] = {3, 5, 0, 0, 0, 1, 6, 0};
             u.weapons[4] = {3, 5, 0, 0, 0, 2, 6, 0};
         },
         [](const UnitRecord& u) {
             return u.weapons[9].enchantPower == 0 && u.weapons[4].enchantTurns == 1 && u.weapons[4].enchantPower == 6;
         },
         "エンチャントウェポンの効果時間が切れました@$c"},
        {"mirage",
         [](UnitRecord& u) {
             u.mirageTurns = 1;
             u.miragePower = 3;
             u.mirageImages = 4;
         },
         [](const UnitRecord& u) { return u.miragePower == 0 && u.mirageImages == 0; },
         "ミラージュの効果時間が切れました@$c"},
        {"danger call",
         [](UnitRecord& u) {
             u.dangerCallTurns = 1;
             u.dangerCallPower = 3;
         },
         [](const UnitRecord& u) { return u.dangerCallPower == 0; }, "デンジャーコールの効果時間が切れました@$c"},
        {"resist",
         [](UnitRecord& u) {
             u.resistTurns = 1;
             u.resistPower = 3;
         },
         [](const UnitRecord& u) { return u.resistPower == 0; }, "レジストマジックの効果時間が切れました@$c"},
        {"wind",
         [](UnitRecord& u) {
             u.windTurns = 1;
             u.windPower = 3;
         },
         [](const UnitRecord& u) { return u.windPower == 0; }, "ウィンドプロテクションの効果時間が切れました@$c"},
        {"haste",
         [](UnitRecord& u) {
             u.speed = 1;
             u.speedTurns = 1;
             u.speedPower = 3;
         },
         [](const UnitRecord& u) { return u.speed == 0 && u.speedPower == 0; }, "ヘイストの効果時間が切れました@$c"},
        {"slow",
         [](UnitRecord& u) {
             u.speed = 2;
             u.speedTurns = 1;
         },
         [](const UnitRecord& u) { return u.speed == 0; }, "スロウの効果時間が切れました@$c"},
        {"confusion",
         [](UnitRecord& u) {
             u.confusedTurns = 1;
             // The behaviour before the confusion is kept in savedBehaviour and has to come back
             // when the confusion ends, so the two start out different.
             u.behaviour = 0;
             u.savedBehaviour = 7;
         },
         [](const UnitRecord& u) { return u.confusedTurns == 0 && u.behaviour == 7; }, "平静さを取り戻しました@$c"},
        {"stone", [](UnitRecord& u) { u.petrifiedTurns = 1; },
         [](const UnitRecord& u) { return u.petrifiedTurns == 0; }, "石化を解除しました@$c"},
        {"distortion", [](UnitRecord& u) { u.distortionTurns = 1; },
         [](const UnitRecord& u) { return u.distortionTurns == 0; }, "053の効果時間が切れました@$c"},
        {"white shield",
         [](UnitRecord& u) {
             u.holyShieldKind = 1;
             u.holyShieldTurns = 1;
             u.holyShieldPower = 3;
         },
         [](const UnitRecord& u) { return u.holyShieldKind == 0 && u.holyShieldPower == 0; },
         "063の効果時間が切れました@$c"},
        {"silver shield",
         [](UnitRecord& u) {
             u.holyShieldKind = 2;
             u.holyShieldTurns = 1;
             u.holyShieldPower = 3;
         },
         [](const UnitRecord& u) { return u.holyShieldKind == 0 && u.holyShieldPower == 0; },
         "シルバーシールドの効果時間が切れました@$c"},
        {"silence",
         [](UnitRecord& u) {
             u.silenceTurns = 1;
             u.silencePower = 3;
         },
         [](const UnitRecord& u) { return u.silencePower == 0; }, "065の効果時間が切れました@$c"},
        {"hold",
         [](UnitRecord& u) {
             u.boundTurns = 1;
             u.boundPower = 3;
         },
         [](const UnitRecord& u) { return u.boundPower == 0; }, "束縛から解放されました@$c"},
        {"control",
         [](UnitRecord& u) {
             u.controlTurns = 1;
             u.controlPower = 3;
         },
         [](const UnitRecord& u) { return u.controlPower == 0; }, "敵の支配から解放されました@$c"},
        {"paralysis off its cloud", [](UnitRecord& u) { u.paralysed = 1; },
         [](const UnitRecord& u) { return u.paralysed == 0; }, ""},
        {"ice gone", [](UnitRecord& u) { u.frozen = 1; }, [](const UnitRecord& u) { return u.frozen == 0; }, ""},
        {"regeneration",
         [](UnitRecord& u) {
             u.regenerating = 1;
             // The supply rises from 97 to 100, the supply that the test gives both machines, and
             // the flag stays set for the next turn.
             u.supply = 97;
         },
         [](const UnitRecord& u) { return u.supply == 100 && u.regenerating == 1; }, ""},
    };
}

// Runs each countdown once on a player unit and once on an enemy unit. The effect must end for
// both, but only the player unit may leave a notice.
TEST_F(UpkeepTest, EveryCountdownAtOneEndsWithItsNoticeForPlayerUnitsOnly) {
    f.Machine(kTestPlayerMachine, 0, 0).supply = 100;
    f.Machine(kTestEnemyMachine, 1, 0).supply = 100;
    for (const Countdown& c : Countdowns()) {
        for (std::uint8_t machine : {kTestPlayerMachine, kTestEnemyMachine}) {
            const int n = machine == kTestPlayerMachine ? 4 : 80;
            UnitRecord& u = f.Place(n, machine, 5, 5);
            c.set(u);
            f.notices.clear();
            // The script is never handed to the control. Constructing it is what puts it in place,
            // so it has to exist before the upkeep runs.
            ScriptedRandom none;
            f.Control().TurnUpkeep();
            EXPECT_TRUE(none.AllUsed()) << c.name;
            EXPECT_TRUE(c.ended(u)) << c.name << " " << n;
            // An entry with an empty notice expects silence for the player unit too.
            const bool told = machine == kTestPlayerMachine && std::string(c.notice).size() != 0;
            EXPECT_EQ(f.notices, told ? std::vector<std::string>{c.notice} : std::vector<std::string>{})
                << c.name << " " << n;
            // Both the row and the cell are emptied, so that no state of this countdown reaches
            // the next one and the same cell can be used again.
            u = UnitRecord{};
            f.Map().SetUnitAt(5, 5, 0);
        }
    }
}

// Counts from 3 and from 2, so neither shield reaches 0: power and kind have to stay, and nothing
// is told.
TEST_F(UpkeepTest, ACountdownAboveOneOnlyCountsDown) {
    UnitRecord& u = f.Place(4, kTestPlayerMachine, 5, 5);
    u.shieldKind = 1;
    u.shieldTurns = 3;
    u.shieldPower = 5;
    u.holyShieldKind = 2;
    u.holyShieldTurns = 2;
    f.Control().TurnUpkeep();
    EXPECT_EQ(u.shieldTurns, 2);
    EXPECT_EQ(u.shieldPower, 5);
    EXPECT_EQ(u.holyShieldTurns, 1);
    EXPECT_EQ(u.holyShieldKind, 2);
    EXPECT_TRUE(f.notices.empty());
}

TEST_F(UpkeepTest, SleepAndPoisonRoll) {
    // The 30 is the chance to shake off sleep. A roll of 30 still succeeds and 31 fails, so the
    // limit itself counts as resisted.
    f.Powers(kTestPlayerMachine, 0, 0, 30);
    UnitRecord& u = f.Place(4, kTestPlayerMachine, 5, 5);
    struct Case {
        const char* what;
        int asleep, poisoned;
        std::vector<std::uint32_t> draws;
        int asleepAfter, poisonedAfter, hpAfter;
        std::vector<std::string> notices;
    };
    // The draws are taken in a fixed order: the sleep roll, then the poison roll, then the damage
    // roll if the poison holds. Damage is the low three bits of the last draw plus the poison
    // power plus 1. A draw of 13 gives 5 + 4 + 1 = 10, and a draw of 8 gives 0 + 4 + 1 = 5.
    const Case cases[] = {
        {"sleep resisted", 1, 0, {ScriptedRandom::Percent(30)}, 0, 0, 100, {"睡魔を打ち破りました@$c"}},
        {"sleep goes on", 1, 0, {ScriptedRandom::Percent(31)}, 1, 0, 100, {}},
        {"poison resisted", 0, 1, {ScriptedRandom::Percent(2)}, 0, 0, 100, {"自力で解毒しました@$c"}},
        {"poison bites",
         0,
         1,
         {ScriptedRandom::Percent(50), 13},
         0,
         1,
         100 - (5 + 4 + 1),
         {"毒によって損害を10被りました@$c"}},
        {"both",
         1,
         1,
         {ScriptedRandom::Percent(50), ScriptedRandom::Percent(50), 8},
         1,
         1,
         100 - (0 + 4 + 1),
         {"毒によって損害を5被りました@$c"}},
    };
    for (const Case& c : cases) {
        // The same unit serves all cases, so each field that an earlier case may have changed is
        // set again here.
        u.hp = 100;
        u.asleep = c.asleep;
        u.poisoned = c.poisoned;
        u.poisonPower = 4;
        f.notices.clear();
        ScriptedRandom script;
        script.Then(c.draws);
        f.Control().TurnUpkeep();
        EXPECT_TRUE(script.AllUsed()) << c.what;
        EXPECT_EQ(u.asleep, c.asleepAfter) << c.what;
        EXPECT_EQ(u.poisoned, c.poisonedAfter) << c.what;
        EXPECT_EQ(u.hp, c.hpAfter) << c.what;
        EXPECT_EQ(f.notices, c.notices) << c.what;
    }
    // Poison that takes the last HP destroys the unit, with no notice.
    u.asleep = 0;
    // The poison power is still 4 from the loop, so even the lowest draw does 0 + 4 + 1 = 5
    // damage, more than the 3 HP left.
    u.hp = 3;
    u.poisoned = 1;
    f.notices.clear();
    ScriptedRandom script{ScriptedRandom::Percent(50), 0};
    f.Control().TurnUpkeep();
    EXPECT_EQ(u.destroyed, 1);
    EXPECT_TRUE(f.notices.empty());
    EXPECT_EQ(f.IndexFault(), "");
}

TEST_F(UpkeepTest, TheThirdRowsMemberEndsByItsKind) {
    UnitRecord& main = f.Place(1, kTestPlayerMachine, 2, 2);
    // The member sits two rows after its main unit, 1 and 3 here.
    UnitRecord& third = f.Place(3, kTestPlayerMachine, 4, 4);
    // An Illusion: the main unit's own Invisibility is left as it is.
    main.thirdMemberKind = magic::kThirdIllusion;
    main.thirdMemberTurns = 2;
    // At 1 this would run out in the first upkeep if the Illusion did not hold it. It also
    // outlasts the second upkeep, in which the Illusion ends, because the Invisibility countdown
    // comes earlier in the pass. That is why it is still there for the Wizard Eye below.
    main.invisibleTurns = 1;
    f.Control().TurnUpkeep();
    EXPECT_EQ(main.thirdMemberTurns, 1);
    EXPECT_EQ(main.invisibleTurns, 1);
    EXPECT_EQ(third.destroyed, 0);
    f.Control().TurnUpkeep();
    EXPECT_EQ(third.destroyed, 1);
    EXPECT_EQ(main.thirdMemberKind, 0);
    EXPECT_EQ(f.notices, (std::vector<std::string>{"007が消えました@$c"}));
    EXPECT_EQ(f.Map().UnitAt(4, 4), 0);
    // A Wizard Eye at 1 is destroyed; the main unit's Invisibility counts down again.
    f.notices.clear();
    UnitRecord& eye = f.Place(3, kTestPlayerMachine, 4, 4);
    // Row 3 was destroyed with the Illusion above, so the flag is cleared to let the same row
    // serve as the eye.
    eye.destroyed = 0;
    main.thirdMemberKind = magic::kThirdWizardEye;
    main.thirdMemberTurns = 1;
    f.Control().TurnUpkeep();
    EXPECT_EQ(eye.destroyed, 1);
    EXPECT_EQ(main.thirdMemberKind, 0);
    EXPECT_EQ(main.invisibleTurns, 0);
    // The order matters: the unit's own Invisibility is counted before its third member.
    EXPECT_EQ(f.notices, (std::vector<std::string>{"インビジビリティが消えました@$c", "029の効果時間が切れました@$c"}));
    EXPECT_EQ(f.IndexFault(), "");
}

TEST_F(UpkeepTest, AnEnemysThirdRowIsNeverATemplate) {
    // Enemy 251's member row would be 253, a summon template: it is left alone.
    UnitRecord& caster = f.Place(251, kTestEnemyMachine, 2, 2);
    // Makes row 253 look like a living unit in battle, so that destroying it by mistake would be
    // visible. The caster's own fields still have to be cleared.
    f.Unit(253).machineType = kTestEnemyMachine;
    f.Unit(253).inBattle = 1;
    f.Unit(253).hp = 40;
    caster.thirdMemberKind = magic::kThirdWizardEye;
    caster.thirdMemberTurns = 1;
    f.Control().TurnUpkeep();
    EXPECT_EQ(f.Unit(253).destroyed, 0);
    EXPECT_EQ(f.Unit(253).hp, 40);
    EXPECT_EQ(caster.thirdMemberKind, 0);
}

TEST_F(UpkeepTest, CarriedPlayerUnitsCountDownCarriedEnemiesDoNot) {
    UnitRecord& carrier = f.Place(4, kTestPlayerMachine, 2, 2);
    // A waiting unit is given no cell. It takes part in the upkeep only through the carriedUnit
    // field of its carrier.
    UnitRecord& carried = f.Waiting(76, kTestPlayerMachine);
    carried.shieldKind = 1;
    // Starts at 2 rather than 1, so a counted unit is left at 1 and can be told apart both from
    // one that was skipped and from one that was counted twice.
    carried.shieldTurns = 2;
    carrier.carriedUnit = 76;
    UnitRecord& enemyCarrier = f.Place(80, kTestEnemyMachine, 6, 6);
    UnitRecord& enemyCarried = f.Waiting(81, kTestEnemyMachine);
    enemyCarried.shieldTurns = 2;
    enemyCarrier.carriedUnit = 81;
    // A player unit carried by a main unit past 34 is not counted either.
    UnitRecord& farCarrier = f.Place(37, kTestPlayerMachine, 8, 8);
    UnitRecord& farCarried = f.Waiting(77, kTestPlayerMachine);
    farCarried.shieldTurns = 2;
    farCarrier.carriedUnit = 77;
    f.Control().TurnUpkeep();
    EXPECT_EQ(carried.shieldTurns, 1);
    EXPECT_EQ(enemyCarried.shieldTurns, 2);
    EXPECT_EQ(farCarried.shieldTurns, 2);
}

// ---- the cells

TEST_F(UpkeepTest, CellEffectsRunOutDisperseOrLast) {
    struct Case {
        const char* what;
        int type;
        int turns;
        std::vector<std::uint32_t> draws;
        int typeAfter;
        int turnsAfter;
    };
    // The turns are counted down first and the roll uses what is left. Haze at 4 has 3 left, (6 -
    // 3) x 20 = 60, so a roll of 59 disperses it and 60 does not. The cloud at 4 has (10 - 3) x 10
    // = 70, and there a roll of 70 still disperses it. An effect whose turns reach 0 ends without
    // a draw.
    const Case cases[] = {
        {"ends", magic::kSanctuary, 1, {}, 0, 0},
        {"counts down", magic::kSanctuary, 4, {}, magic::kSanctuary, 3},
        {"a bomb never runs out", magic::kDestruction, 1, {}, magic::kDestruction, 1},
        {"a bomb never runs out 2", magic::kDestruction, 7, {}, magic::kDestruction, 7},
        // Haze with t left disperses when (6 - t) x 20 > roll (0-99).
        {"haze stays", magic::kStrangeHaze, 4, {ScriptedRandom::Below100(60)}, magic::kStrangeHaze, 3},
        {"haze disperses", magic::kStrangeHaze, 4, {ScriptedRandom::Below100(59)}, 0, 0},
        {"haze strong", magic::kStrangeHaze, 9, {ScriptedRandom::Below100(0)}, magic::kStrangeHaze, 8},
        // Mist: 6 left before (5 after) disperses at a roll of 10 or less.
        {"mist disperses", magic::kPoisonMist, 6, {ScriptedRandom::Below100(10)}, 0, 0},
        {"mist stays", magic::kPoisonMist, 6, {ScriptedRandom::Below100(11)}, magic::kPoisonMist, 5},
        {"mist last turn", magic::kPoisonMist, 1, {}, 0, 0},
        {"old mist", magic::kPoisonMist, 2, {ScriptedRandom::Below100(80)}, 0, 0},
        {"fresh mist", magic::kPoisonMist, 9, {ScriptedRandom::Below100(6)}, magic::kPoisonMist, 8},
        // Cloud: disperses at a roll of (10 - t) x 10 or less.
        {"cloud disperses", magic::kParalyzeCloud, 4, {ScriptedRandom::Below100(70)}, 0, 0},
        {"cloud stays", magic::kParalyzeCloud, 4, {ScriptedRandom::Below100(71)}, magic::kParalyzeCloud, 3},
        {"storm on empty cell", magic::kColdStorm, 3, {}, magic::kColdStorm, 2},
    };
    for (const Case& c : cases) {
        CellState& cell = f.State(5, 5);
        cell = CellState{};
        cell.effectType = static_cast<std::int16_t>(c.type);
        cell.effectTurns = static_cast<std::int16_t>(c.turns);
        // Power and cover are filled so that the check below can see whether the end of an effect
        // clears them too.
        cell.effectPower = 30;
        cell.coverBonus = 8;
        ScriptedRandom script;
        script.Then(c.draws);
        f.Control().TurnUpkeep();
        EXPECT_TRUE(script.AllUsed()) << c.what;
        EXPECT_EQ(cell.effectType, c.typeAfter) << c.what;
        EXPECT_EQ(cell.effectTurns, c.turnsAfter) << c.what;
        if (c.typeAfter == 0) {
            // The end of an effect resets the whole cell, not only its type and turns. The power
            // of 30 and the cover bonus of 8 must be gone as well.
            EXPECT_TRUE(cell == CellState{}) << c.what;
        }
    }
}

TEST_F(UpkeepTest, EffectsActOnTheUnitStandingInThem) {
    UnitRecord& u = f.Place(4, kTestPlayerMachine, 5, 5);
    f.Powers(kTestPlayerMachine, 0, 0, 30);
    struct Case {
        const char* what;
        int type;
        std::vector<std::uint32_t> draws;
        int hpAfter;
        std::vector<std::string> notices;
    };
    // The wall of flame throws seven dice worth 4 each, 28 in all, but the cell has only 20
    // strength left, so the unit loses 20.
    const Case cases[] = {
        // Mist stays (roll 50), the unit does not resist (roll 50), r & 7 = 2: 3 + 2 + 1.
        {"mist", magic::kPoisonMist, {50, ScriptedRandom::Percent(50), 2}, 94, {"毒によって損害を6被りました@$c"}},
        // Cold Storm of 30: factor 100, 3 dice of 6 worth 4 each.
        {"cold storm", magic::kColdStorm, {49, 0, 0, 0}, 88, {"氷嵐によって損害を12被りました@$c"}},
        {"wall of cold", magic::kWallOfColdStorm, {49, 0, 0}, 92, {"氷嵐によって損害を8被りました@$c"}},
        {"absolute zero", magic::kAbsoluteZero, {49, 0, 0, 0}, 88, {"極度の低温によって損害を12被りました@$c"}},
        {"wall of flame",
         magic::kWallOfFlame,
         {49, 0, 0, 0, 0, 0, 0, 0},
         100 - 20,
         {"火炎によって損害を20被りました@$c"}},
    };
    for (const Case& c : cases) {
        CellState& cell = f.State(5, 5);
        cell = CellState{};
        cell.effectType = static_cast<std::int16_t>(c.type);
        cell.effectTurns = 5;
        cell.effectPower = 30;
        // Caps the damage of the wall of flame. The mist and the cold effects do not depend on it
        // here.
        cell.effectStrength = 20;
        u.hp = 100;
        // A unit left poisoned by the mist case would roll in the unit pass, ahead of the cells,
        // and use up draws meant for the next effect.
        u.poisoned = 0;
        f.notices.clear();
        ScriptedRandom script;
        script.Then(c.draws);
        f.Control().TurnUpkeep();
        EXPECT_TRUE(script.AllUsed()) << c.what;
        EXPECT_EQ(u.hp, c.hpAfter) << c.what;
        EXPECT_EQ(f.notices, c.notices) << c.what;
    }
}

TEST_F(UpkeepTest, AWallOfFlameMarksItsCellWhileItBurns) {
    UnitRecord& u = f.Place(4, kTestPlayerMachine, 5, 5);
    CellState& cell = f.State(5, 5);
    cell.effectType = magic::kWallOfFlame;
    cell.effectTurns = 5;
    cell.effectPower = 30;
    // Well above the 28 damage of the dice, so here the strength does not limit the damage and the
    // amount used up can be read off the cell.
    cell.effectStrength = 200;
    std::vector<int> marks;
    // Reads the mark at the moment the notice is shown. After the upkeep it is already back at 0,
    // so a check at the end alone could not see it.
    f.Services().showNotice = [&](const char*) { marks.push_back(f.State(5, 5).mark); };
    std::vector<plat::POINT> scrolled;
    // Records each cell the view is moved to, which gives the number of moves during one upkeep.
    f.Services().scrollToCell = [&](int x, int y) { scrolled.push_back({x, y}); };
    ScriptedRandom script{49, 0, 0, 0, 0, 0, 0, 0};
    f.Control().TurnUpkeep();
    EXPECT_EQ(marks, (std::vector<int>{1}));
    EXPECT_EQ(cell.mark, 0);
    EXPECT_EQ(u.hp, 100 - 7 * 4);  // p 30: 7 dice of 6 worth 4 each
    EXPECT_EQ(cell.effectStrength, 200 - 7 * 4);
    ASSERT_EQ(scrolled.size(), 2u);  // the burning cell, then the unit for its notice
}

// Two kinds of deception meet the same storm. The Illusion is a unit of its own and is destroyed
// outright. The mirage images belong to a real unit, which loses them and takes the damage as
// well.
TEST_F(UpkeepTest, ImagesAndIllusionsInAStorm) {
    UnitRecord& main = f.Place(1, kTestPlayerMachine, 2, 2);
    main.thirdMemberKind = magic::kThirdIllusion;
    main.thirdMemberTurns = 5;
    UnitRecord& illusion = f.Place(3, kTestPlayerMachine, 5, 5);
    CellState& cell = f.State(5, 5);
    cell.effectType = magic::kAbsoluteZero;
    cell.effectTurns = 5;
    cell.effectPower = 30;
    // The script is empty because an Illusion is removed without any damage dice.
    ScriptedRandom none;
    f.Control().TurnUpkeep();
    EXPECT_TRUE(none.AllUsed());
    EXPECT_EQ(illusion.destroyed, 1);
    EXPECT_EQ(f.Map().UnitAt(5, 5), 0);
    // A mirage ends, and the storm still strikes.
    UnitRecord& u = f.Place(80, kTestEnemyMachine, 5, 5);
    u.mirageTurns = 3;
    u.mirageImages = 4;
    // Constructed while the first script still exists. The newer one supplies the draws from here
    // on.
    ScriptedRandom script{49, 0, 0, 0};
    f.Control().TurnUpkeep();
    EXPECT_TRUE(script.AllUsed());
    EXPECT_EQ(u.mirageImages, 0);
    EXPECT_EQ(u.hp, 100 - 12);
    // The list was not cleared in between, so this also covers the first upkeep: the player's
    // Illusion vanishes without a notice.
    EXPECT_TRUE(f.notices.empty());  // an enemy: no notice
}

TEST_F(UpkeepTest, TheCloudParalysesTheUnitInItUnlessItResists) {
    f.Powers(kTestEnemyMachine, 0, 0, 30);
    UnitRecord& u = f.Place(80, kTestEnemyMachine, 5, 5);
    struct Case {
        const char* what;
        std::vector<std::uint32_t> draws;
        int refusing;
        int paralysedAfter;
    };
    // The first draw belongs to the cloud. With 5 turns it has 4 left and disperses at (10 - 4) x
    // 10 = 60 or less, so 99 keeps it and 0 removes it. The second draw is the unit's resistance
    // against 30, and it is taken only if the cloud stays and the unit does not refuse magic.
    const Case cases[] = {
        {"paralysed", {99, ScriptedRandom::Percent(50)}, 0, 1},
        {"resists", {99, ScriptedRandom::Percent(30)}, 0, 0},
        {"refuses without a roll", {99}, 1, 0},
        {"disperses and frees", {0}, 0, 0},
    };
    for (const Case& c : cases) {
        CellState& cell = f.State(5, 5);
        // Type and turns are set again each time, because the previous case counted the cloud down
        // or removed it.
        cell.effectType = magic::kParalyzeCloud;
        cell.effectTurns = 5;
        // The comparison goes through std::string so that the text is compared and not the two
        // pointers.
        u.paralysed = c.what == std::string("disperses and frees") ? 1 : 0;
        u.refusingMagic = c.refusing;
        ScriptedRandom script;
        script.Then(c.draws);
        f.Control().TurnUpkeep();
        EXPECT_TRUE(script.AllUsed()) << c.what;
        EXPECT_EQ(u.paralysed, c.paralysedAfter) << c.what;
    }
}

// Two units stand on ice that ends in this upkeep. What lies beneath decides: the one over deep
// water is lost, the other is merely no longer frozen.
TEST_F(UpkeepTest, MeltingIceSinksAWalkerOnDeepWater) {
    f.Ground(5, 5, 10, kDeepWater);
    f.Ground(6, 5, 10, 7);  // shallow water a walker can stand in
    for (int x : {5, 6}) {
        CellState& cell = f.State(x, 5);
        cell.effectType = magic::kFrozenOver;
        // At 1 turn the ice is gone within this upkeep, so the ground below counts again at once.
        cell.effectTurns = 1;
    }
    UnitRecord& sinking = f.Place(80, kTestEnemyMachine, 5, 5);
    sinking.frozen = 1;
    UnitRecord& standing = f.Place(81, kTestEnemyMachine, 6, 5);
    standing.frozen = 1;
    f.Control().TurnUpkeep();
    EXPECT_EQ(sinking.destroyed, 1);
    EXPECT_EQ(standing.destroyed, 0);
    EXPECT_EQ(standing.frozen, 0);
    EXPECT_EQ(f.State(5, 5).effectType, 0);
    EXPECT_EQ(f.IndexFault(), "");
}

TEST_F(UpkeepTest, CellsAreVisitedInIndexOrderAfterTheUnits) {
    // Two hazes that each draw one roll: the first cell by index draws first.
    for (plat::POINT c : {plat::POINT{7, 2}, plat::POINT{3, 6}}) {
        CellState& cell = f.State(c.x, c.y);
        cell.effectType = magic::kStrangeHaze;
        // One turn is taken off before the roll, so a haze disperses below (6 - 4) x 20 = 40. 99
        // and 0 lie clearly on either side.
        cell.effectTurns = 5;
    }
    UnitRecord& u = f.Place(80, kTestEnemyMachine, 9, 9);
    // The sleeper adds a draw to the unit pass. If the cells came first, the first haze would take
    // that draw and the later ones would shift.
    u.asleep = 1;
    // The sleeper's roll (unit pass), then (7, 2) stays (roll 99), then (3, 6) disperses (0).
    ScriptedRandom script{ScriptedRandom::Percent(50), 99, 0};
    f.Control().TurnUpkeep();
    EXPECT_TRUE(script.AllUsed());
    EXPECT_EQ(f.State(7, 2).effectType, magic::kStrangeHaze);
    EXPECT_EQ(f.State(3, 6).effectType, 0);
}

// ---- held units

TEST_F(UpkeepTest, HoldDamage) {
    struct Case {
        int heldStrength;  // resistance, held within 0-80
        int holderBonus;   // ValueStrAgiTenth: the machine's close-combat bonus
        std::uint32_t draw;
        int damage;
    };
    // Damage is (draw mod dice + bonus + 1) x (100 - resistance) / 100, rounded down, with the
    // resistance limited to 80. At 80 a sum of 4 gives 80 / 100 = 0 and a sum of 5 gives exactly
    // 1, the smallest sum that still hurts.
    const Case cases[] = {
        {0, 2, 5, 8},    // (5 + 2 + 1) x 100 / 100
        {50, 2, 5, 4},   // x 50 / 100
        {80, 0, 3, 0},   // 4 x 20 / 100 = 0: nothing happens
        {200, 0, 3, 0},  // a resistance above 80 counts as 80
        {80, 0, 4, 1},   // 5 x 20 / 100
        {0, 0, 13, 4},   // roll mod 10
    };
    for (const Case& c : cases) {
        f.Powers(kTestPlayerMachine, 0, 0, 0, c.heldStrength);
        // Ten sides, so a draw of 13 counts as 3 and makes 3 + 0 + 1 = 4.
        f.Machine(kTestEnemyMachine, 1, 0).meleeDice = 10;
        MachineTable[kTestEnemyMachine].meleeBonus = static_cast<std::uint8_t>(c.holderBonus);
        UnitRecord& holder = f.Place(80, kTestEnemyMachine, 5, 5);
        // The held unit stands on no cell. The holder reaches it by its row number in heldUnit.
        UnitRecord& held = f.Waiting(4, kTestPlayerMachine);
        held.hp = 50;
        holder.heldUnit = 4;
        ScriptedRandom script{c.draw};
        // Hold damage is a step of its own, called here directly and not through TurnUpkeep.
        f.Control().ProcessHeldUnits();
        EXPECT_TRUE(script.AllUsed());
        EXPECT_EQ(held.hp, 50 - c.damage) << c.heldStrength << " " << c.draw;
    }
    // A held unit that falls is let go.
    UnitRecord& holder = f.Unit(80);
    UnitRecord& held = f.Unit(4);
    // With the bonus of 0 left from the last case and no resistance, a draw of 9 does (9 + 0 + 1)
    // x 100 / 100 = 10 damage, enough for the 2 HP.
    held.hp = 2;
    f.Powers(kTestPlayerMachine, 0, 0, 0, 0);
    ScriptedRandom script{9};
    f.Control().ProcessHeldUnits();
    EXPECT_EQ(held.destroyed, 1);
    // The holder's field must go back to 0 when its victim falls, or it would keep naming a
    // destroyed row.
    EXPECT_EQ(holder.heldUnit, 0);
    // A dice of 0 or 1 counts as 2.
    f.Machine(kTestEnemyMachine, 1, 0).meleeDice = 0;
    // A new victim is needed because unit 4 has just been destroyed. It uses the same machine, so
    // its resistance is still 0.
    UnitRecord& next = f.Waiting(5, kTestPlayerMachine);
    next.hp = 50;
    holder.heldUnit = 5;
    ScriptedRandom odd{3};
    f.Control().ProcessHeldUnits();
    // With two sides the draw of 3 counts as 3 mod 2 = 1, which makes 2 damage.
    EXPECT_EQ(next.hp, 50 - (1 + 0 + 1));
}

}  // namespace
