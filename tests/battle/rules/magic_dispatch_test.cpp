// The dispatch of the effect codes, the casting credit, the AP cost of a cast and the shared rolls.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "battle/rules/GameControl.h"
#include "battle/rules/MagicCodes.h"
#include "tests/support/battle/MagicFixture.h"
#include "tests/support/battle/ScriptedRandom.h"

namespace {

using testsupport::kTestKnight;
using testsupport::kTestPlayerMachine;
using testsupport::MagicFixture;
using testsupport::ScriptedRandom;
using G = GameControl;

// Every handler by code; a code missing from the map has none.
const std::map<int, G::MagicHandler>& ExpectedHandlers() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A code entered twice would go unnoticed here, because std::map keeps the first entry
    // and drops the second.
    static const std::map<int, G::MagicHandler> handlers = {
        {1, &G::CastWizardArrow},
        {2, &G::CastFragrantSleep},
        {3, &G::CastAwakening},
        {4, &G::CastWizardShield},
        {5, &G::CastDetectMagic},
        {6, &G::CastWizardMagic},
        {7, &G::CastIllusion},
        {8, &G::CastStrangeHaze},
        {9, &G::CastInvisibility},
        {10, &G::CastEnchantWeapon},
        {11, &G::CastMoveIllusion},
        {12, &G::CastMagicMirage},
        {13, &G::CastPoisonMist},
        {15, &G::CastResistMagic},
        {16, &G::CastGaia},
        {17, &G::CastWindProtection},
        {18, &G::CastLightningDance},
        {19, &G::CastFireExplosion},
        {20, &G::CastHaste},
        {21, &G::CastSlow},
        {22, &G::CastDespellMagic},
        {23, &G::CastStoneVise},
        {24, &G::CastColdStorm},
        {26, &G::CastDelayedBlastIntensiveExplosion},
        {27, &G::CastExpedition},
        {28, &G::CastReproducePlants},
        {29, &G::CastWizardEye},
        {30, &G::CastWallOfFlame},
        {31, &G::CastWallOfColdStorm},
        {32, &G::CastParalyzeCloud},
        {33, &G::CastConfusion},
        {34, &G::CastDestruction},
        {35, &G::CastDimensionGate},
        {36, &G::CastStoneCourt},
        {37, &G::CastFrozenOver},
        {38, &G::CastFireRage},
        {39, &G::CastThunderbolt},
        {40, &G::CastAbsoluteZero},
        {41, &G::CastEarthQuake},
        {42, &G::CastRefuseMagic},
        {43, &G::CastStatue},
        {44, &G::CastSummonEarthElemental},
        {45, &G::CastSummonWindElemental},
        {46, &G::CastSummonWaterElemental},
        {47, &G::CastSummonFireElemental},
        {48, &G::CastDisintegration},
        {49, &G::CastDeathSpell},
        {50, &G::CastShootingStar},
        {52, &G::CastCallHead},
        {53, &G::CastDistortion},
        {54, &G::CastCureLight},
        {55, &G::CastHolyLight},
        {56, &G::CastBless},
        {57, &G::CastDivineDetectMagic},
        {58, &G::CastDivineAwakening},
        {59, &G::CastHealLightWounds},
        {60, &G::CastFirstAid},
        {61, &G::CastDemonScream},
        {62, &G::CastStriking},
        {63, &G::CastWhiteShield},
        {64, &G::CastCounteractPoison},
        {65, &G::CastSilence},
        {66, &G::CastCureSerious},
        {67, &G::CastHolyCourt},
        {68, &G::CastRemoveParalysis},
        {69, &G::CastTranquilMind},
        {70, &G::CastRegeneration},
        {71, &G::CastHellFire},
        {73, &G::CastHoldMonster},
        {74, &G::CastHealSeriousWounds},
        {75, &G::CastRemoveStone},
        {76, &G::CastCurse},
        {77, &G::CastRemoveCurse},
        {79, &G::CastSanctuary},
        {80, &G::CastCureCritical},
        {81, &G::CastRegionalSilence},
        {84, &G::CastRefuseMagic},
        {85, &G::CastStatue},
        {86, &G::CastHolyCastle},
        {87, &G::CastMonsterControl},
        {88, &G::CastHealCriticalWounds},
        {89, &G::CastDisaster},
        {91, &G::CastSummonDemonicKnight},
        {92, &G::CastRecover},
        {93, &G::CastSilverShield},
        {94, &G::CastDivinePunishment},
        {96, &G::CastWish},
        {97, &G::CastHolySpirit},
        {98, &G::CastDangerCall},
    };
    return handlers;
}

// The expected table is compared in both directions: a listed code must give its own handler, and
// an unlisted one must give null.
TEST(MagicDispatchTest, EveryCodeFrom0To99SelectsItsHandlerOrNone) {
    const auto& expected = ExpectedHandlers();
    int withHandler = 0;
    for (int code = 0; code <= 99; ++code) {
        const auto it = expected.find(code);
        const G::MagicHandler want = it != expected.end() ? it->second : nullptr;
        EXPECT_TRUE(G::HandlerOf(code) == want) << "code " << code;
        withHandler += G::HandlerOf(code) != nullptr ? 1 : 0;
    }
    // Codes 1 to 98 less the nine without a handler make 89; codes 0 and 99 add nothing.
    EXPECT_EQ(withHandler, 89);
    // Numbers outside the range of codes must also give null, since a caller can pass a value that
    // matches no spell.
    EXPECT_TRUE(G::HandlerOf(-1) == nullptr);
    EXPECT_TRUE(G::HandlerOf(255) == nullptr);
}

// Compares each pair of codes once, with the lower code first, and collects the pairs that share a
// handler.
TEST(MagicDispatchTest, OnlyRefusalAndStatueShareAHandler) {
    std::vector<int> sharers;
    for (int a = 1; a <= 98; ++a) {
        for (int b = a + 1; b <= 98; ++b) {
            // A pair is packed into one number, which is unambiguous because codes stay below 100:
            // 42 and 84 become 4284. Without the null check, the nine codes that have no handler
            // would match one another and add 36 false pairs.
            if (G::HandlerOf(a) != nullptr && G::HandlerOf(a) == G::HandlerOf(b)) sharers.push_back(a * 100 + b);
        }
    }
    EXPECT_EQ(sharers, (std::vector<int>{4284, 4385}));
    const std::set<int> none = {14, 25, 51, 72, 78, 82, 83, 90, 95};
    for (int code : none) EXPECT_TRUE(G::HandlerOf(code) == nullptr) << code;
}

class CastMagicTest : public ::testing::Test {
protected:
    // Only the caster is set up here. Tests that need powers, a spell record or a target add their
    // own.
    CastMagicTest() {
        UnitRecord& caster = f.Place(1, kTestPlayerMachine, 3, 3);
        caster.knight = kTestKnight;
    }
    MagicFixture f;
};

// A code without a handler still counts as a completed cast: it returns 1, credits the caster and
// rebuilds the markers once, but draws nothing, plays nothing and leaves the caster's record as it
// was.
TEST_F(CastMagicTest, CodesWithoutAnEffectCreditTheCasterAndReturnOne) {
    // code, Wis, Pie, Spi credited
    struct Case {
        int code;
        std::uint16_t wis, pie, spi;
    };
    // The codes up to 51 credit Wis and those from 72 on credit Pie, while Spi gets 3 either way.
    // The rows with 99 and 200 show that numbers past the last spell are credited like divine
    // ones.
    const Case cases[] = {
        {0, 3, 0, 3},  {14, 3, 0, 3}, {25, 3, 0, 3}, {51, 3, 0, 3}, {72, 0, 3, 3}, {78, 0, 3, 3},
        {82, 0, 3, 3}, {83, 0, 3, 3}, {90, 0, 3, 3}, {95, 0, 3, 3}, {99, 0, 3, 3}, {200, 0, 3, 3},
    };
    for (const Case& c : cases) {
        // The fixture is shared by the rows, so the credits and the rebuild count have to start
        // from zero for each.
        f.ClearPending();
        f.markerRebuilds = 0;
        const UnitRecord before = f.Unit(1);
        ScriptedRandom noDraws;
        EXPECT_EQ(f.Cast(c.code, 1, {{5, 5}}), 1) << c.code;
        EXPECT_EQ(f.Pending(), (std::array<std::uint16_t, 6>{0, 0, c.wis, c.pie, c.spi, 0})) << c.code;
        EXPECT_TRUE(f.Unit(1) == before) << c.code;
        EXPECT_TRUE(f.events.empty()) << c.code;
        EXPECT_EQ(f.markerRebuilds, 1) << c.code;
        EXPECT_TRUE(noDraws.AllUsed()) << c.code;
    }
}

TEST_F(CastMagicTest, TheIllusionRecordCarriesNoCodeAndOnlyCredits) {
    f.Spell(magic::kIllusion).effectCode = 0;
    // What is passed on is the effect code from the record, not the spell's index in the table.
    // With that code at 0 the cast follows the path of the first row in the test above, and no
    // illusion appears.
    EXPECT_EQ(f.Cast(MagicTable[magic::kIllusion].effectCode, 1, {{5, 5}}), 1);
    EXPECT_EQ(f.Pending(), (std::array<std::uint16_t, 6>{0, 0, 3, 0, 3, 0}));
    EXPECT_EQ(f.Unit(3).machineType, 0);  // no Illusion in the caster's third row
    EXPECT_EQ(f.Unit(1).thirdMemberKind, 0);
}

// The punishment is checked before anything else takes effect, so even the casting credit and the
// marker rebuild, which a code without a handler still gets, do not happen. The ally stands on the
// target cell so that a blessing would show.
TEST_F(CastMagicTest, APunishedCasterCastsNothingAndGainsNothing) {
    f.Spell(magic::kBless);
    f.Place(4, kTestPlayerMachine, 5, 5);
    f.Unit(1).punished = 1;
    EXPECT_EQ(f.Cast(magic::kBless, 1, {{5, 5}}), 0);
    EXPECT_EQ(f.Pending(), (std::array<std::uint16_t, 6>{}));
    EXPECT_EQ(f.Unit(4).blessed, 0);
    EXPECT_TRUE(f.events.empty());
    EXPECT_EQ(f.markerRebuilds, 0);
}

// Here the spell's own result becomes the result of the cast, unlike the fixed 1 of codes without
// a handler.
TEST_F(CastMagicTest, EnchantWeaponAnswersForItsCast) {
    f.Spell(magic::kEnchantWeapon, 4);
    UnitRecord& ally = f.Place(4, kTestPlayerMachine, 5, 5);
    ally.weapons[2].weapon = 7;
    f.enchantChoice = -1;  // the player cancels
    EXPECT_EQ(f.Cast(magic::kEnchantWeapon, 1, {{5, 5}}), 0);
    f.enchantChoice = 2;
    EXPECT_EQ(f.Cast(magic::kEnchantWeapon, 1, {{5, 5}}), 1);
    EXPECT_EQ(ally.weapons[2].enchantTurns, 4);
    // The choice is still 2, so the 0 comes from the empty cell list and not from a cancel.
    EXPECT_EQ(f.Cast(magic::kEnchantWeapon, 1, {}), 0);  // no cell: nothing enchanted
}

// The cost depends on the effect lying on the caster's own cell, (3, 3), and other effects, such
// as 8, leave it alone. Halving drops the remainder: 25 / 2 gives 12.
TEST_F(CastMagicTest, ACostIsDoubledOnADelayedBlastAndHalvedOnAnExpedition) {
    MagicRecord record;
    record.apCost = 25;
    struct Case {
        int effect;
        int cost;
    };
    for (const Case c : {Case{0, 25}, Case{8, 25}, Case{26, 50}, Case{27, 12}}) {
        f.State(3, 3).effectType = static_cast<std::int16_t>(c.effect);
        EXPECT_EQ(f.Control().GetMagicCost(f.Unit(1), record), c.cost) << c.effect;
    }
    record.apCost = 200;
    f.State(3, 3).effectType = 26;
    // Doubling 200 gives 400, and 400 - 256 = 144 is what remains in a byte.
    EXPECT_EQ(f.Control().GetMagicCost(f.Unit(1), record), 144);  // kept to 8 bits
}

// A roll of 1 to 5 or of 96 to 100 resists whatever the value. In between, the unit resists when
// the roll is at most its value, so with 50 a roll of 50 resists and 51 does not.
TEST_F(CastMagicTest, ResistanceRollsResistAtTheEndsWhateverTheValue) {
    struct Case {
        int value;
        int roll;
        bool resists;
    };
    const Case cases[] = {
        {0, 1, true},   {0, 5, true},    {0, 6, false},  {0, 95, false},  {0, 96, true},   {0, 100, true},
        {50, 50, true}, {50, 51, false}, {100, 6, true}, {100, 95, true}, {120, 60, true},
    };
    for (const Case& c : cases) {
        f.Powers(kTestPlayerMachine, 0, 0, c.value);
        ScriptedRandom script{ScriptedRandom::Percent(c.roll)};
        EXPECT_EQ(f.Control().ResistRoll(f.Unit(1), 1), c.resists) << c.value << " " << c.roll;
        EXPECT_TRUE(script.AllUsed());
    }
    // Resist Magic adds 20 to the value when the flag asks for it.
    f.Powers(kTestPlayerMachine, 0, 0, 40);
    f.Unit(1).resistTurns = 2;
    // With the flag the value is 40 + 20 = 60, and a roll of 60 just resists; without it the same
    // roll is compared with 40 and fails.
    ScriptedRandom script{ScriptedRandom::Percent(60), ScriptedRandom::Percent(60)};
    EXPECT_TRUE(f.Control().ResistRoll(f.Unit(1), 1));
    EXPECT_FALSE(f.Control().ResistRoll(f.Unit(1), 0));
}

// This roll differs from ResistRoll at two points. The high end gives no automatic success, so 96
// against a value of 0 yields 100, and the roll must be below the value, so with 20 a 19 yields 50
// but a 20 yields 100. Rolls of 1 to 5 yield 50 even at a value of 0.
TEST_F(CastMagicTest, TheDamageFactorIsFiftyOrAHundred) {
    // The test knight's pair Spi/Pie value is 0; Resist Magic adds 20.
    struct Case {
        int resistTurns;
        int roll;
        int factor;
    };
    const Case cases[] = {
        {0, 1, 50},  {0, 5, 50},   {0, 6, 100},   {0, 95, 100}, {0, 96, 100},
        {2, 19, 50}, {2, 20, 100}, {2, 100, 100}, {2, 3, 50},
    };
    for (const Case& c : cases) {
        f.Unit(1).resistTurns = static_cast<std::uint8_t>(c.resistTurns);
        ScriptedRandom script{ScriptedRandom::Percent(c.roll)};
        EXPECT_EQ(f.Control().RollDamageFactor(f.Unit(1)), c.factor) << c.resistTurns << " " << c.roll;
        EXPECT_TRUE(script.AllUsed());
    }
}

// The difference is b minus a, so a higher first value makes success harder. For 80 against 50 the
// limit is 50 - 80 + 75 = 45: a 44 succeeds and a 45 does not. For 0 against 50 it is 125, and
// even a roll of 100 succeeds.
TEST_F(CastMagicTest, AnOpposedRollSucceedsBelowTheDifferencePlus75) {
    struct Case {
        int a, b, roll;
        bool succeeds;
    };
    const Case cases[] = {
        {50, 50, 1, true},   {50, 50, 74, true}, {50, 50, 75, false},  {80, 50, 44, true},
        {80, 50, 45, false}, {0, 50, 100, true}, {10, 200, 100, true},
    };
    for (const Case& c : cases) {
        ScriptedRandom script{ScriptedRandom::Percent(c.roll)};
        EXPECT_EQ(f.Control().OpposedRoll(c.a, c.b), c.succeeds) << c.a << " " << c.b << " " << c.roll;
    }
}

TEST_F(CastMagicTest, DelaysAreBytes) {
    // Bless staggers its cells by 5 x k: the 53rd cell (k = 52) starts at 260 mod 256.
    f.Spell(magic::kBless);
    std::vector<plat::POINT> cells;
    // Fills rows of 12 cells, so the 53 targets are distinct and k is also the position in the
    // list of animations.
    for (int k = 0; k < 53; ++k) cells.push_back({k % 12, k / 12});
    f.Cast(magic::kBless, 1, cells);
    const auto animations = f.Animations();
    ASSERT_EQ(animations.size(), 53u);
    // Cell 51 has 51 x 5 = 255, the largest delay that fits, and the next one wraps to 260 - 256 =
    // 4.
    EXPECT_EQ(animations[51].delay, 255);
    EXPECT_EQ(animations[52].delay, 4);
    // The sound goes with the first cell's animation, and the second stays silent.
    EXPECT_EQ(animations[0].sound, 1);
    EXPECT_EQ(animations[1].sound, 0);
}

}  // namespace
