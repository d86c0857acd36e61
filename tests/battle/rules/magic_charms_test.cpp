// The one-pass spells of charms, cures, conditions and detection.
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
using Event = MagicFixture::Event;
using Pending = std::array<std::uint16_t, 6>;

// Caster: player unit 1 at (1, 1), powers A 60 and B 70. Ally: player unit 4 at (5, 5). Every
// spell record lasts 4 turns.
class CharmsTest : public ::testing::Test {
protected:
    // Both units share one machine type, so a later Powers call on kTestPlayerMachine changes the
    // caster and the ally alike. The tests below expect strengths of a tenth of a power: 60 / 10 =
    // 6 where A counts and 70 / 10 = 7 where B counts.
    CharmsTest() {
        f.Place(1, kTestPlayerMachine, 1, 1).knight = kTestKnight;
        f.Powers(kTestPlayerMachine, 60, 70);
        f.Place(4, kTestPlayerMachine, 5, 5);
        // A test that needs another duration calls Spell again for that code before it casts, so
        // that the turns it reads back differ from this common 4.
        for (int code = 1; code <= 98; ++code) f.Spell(code, 4);
    }
    UnitRecord& Caster() { return f.Unit(1); }
    UnitRecord& Ally() { return f.Unit(4); }
    MagicFixture f;
};

// Each row gets a newly built ally, runs its before step, casts once at the ally's cell, then
// checks the after condition, the animation count and the casting credit. Keep the Recover row
// last: the checks after the loop go on with the conditions that row leaves on the ally.
TEST_F(CharmsTest, EachCharmAndCureChangesItsFields) {
    struct Case {
        int code;
        std::function<void(UnitRecord&)> before;
        std::function<bool(const UnitRecord&)> after;
    };
    auto none = [](UnitRecord&) {};
    // The spell records hold 4 turns, yet Gaia and Wind Protection must give 8 and Resist Magic 9.
    // These spells therefore do not copy the record's number straight into the unit, as Haste and
    // Wizard Shield do.
    const Case cases[] = {
        {magic::kAwakening, [](UnitRecord& u) { u.asleep = 1; }, [](const UnitRecord& u) { return u.asleep == 0; }},
        {magic::kDivineAwakening, [](UnitRecord& u) { u.asleep = 1; },
         [](const UnitRecord& u) { return u.asleep == 0; }},
        {magic::kWizardShield, none,
         [](const UnitRecord& u) { return u.shieldKind == 1 && u.shieldTurns == 4 && u.shieldPower == 6; }},
        {magic::kGaia, none,
         [](const UnitRecord& u) { return u.shieldKind == 2 && u.shieldTurns == 8 && u.shieldPower == 6; }},
        {magic::kResistMagic, none, [](const UnitRecord& u) { return u.resistTurns == 9 && u.resistPower == 6; }},
        {magic::kWindProtection, none, [](const UnitRecord& u) { return u.windTurns == 8 && u.windPower == 6; }},
        {magic::kHaste, none,
         [](const UnitRecord& u) { return u.speed == 1 && u.speedTurns == 4 && u.speedPower == 6; }},
        {magic::kBless, none, [](const UnitRecord& u) { return u.blessed == 7 && u.blessBonus == 7; }},
        {magic::kWhiteShield, none,
         [](const UnitRecord& u) { return u.holyShieldKind == 1 && u.holyShieldTurns == 4 && u.holyShieldPower == 7; }},
        {magic::kSilverShield, none,
         [](const UnitRecord& u) { return u.holyShieldKind == 2 && u.holyShieldTurns == 4 && u.holyShieldPower == 7; }},
        {magic::kCounteractPoison,
         [](UnitRecord& u) {
             // The flag and its power are both set, because the cure has to clear the two
             // together.
             u.poisoned = 1;
             u.poisonPower = 5;
         },
         [](const UnitRecord& u) { return u.poisoned == 0 && u.poisonPower == 0; }},
        {magic::kRemoveParalysis, [](UnitRecord& u) { u.paralysed = 1; },
         [](const UnitRecord& u) { return u.paralysed == 0; }},
        {magic::kTranquilMind,
         [](UnitRecord& u) {
             // The saved 9 gives the cure something it could restore. The fresh record's behaviour
             // is 0, so a 0 afterwards shows that the 9 was not copied over.
             u.confusedTurns = 3;
             u.savedBehaviour = 9;
         },
         [](const UnitRecord& u) { return u.confusedTurns == 0 && u.behaviour == 0; }},  // not put back
        {magic::kRemoveStone, [](UnitRecord& u) { u.petrifiedTurns = 2; },
         [](const UnitRecord& u) { return u.petrifiedTurns == 0; }},
        {magic::kRemoveCurse, [](UnitRecord& u) { u.cursed = 1; }, [](const UnitRecord& u) { return u.cursed == 0; }},
        {magic::kRegeneration, none,
         [](const UnitRecord& u) { return u.regenerating == 1 && u.regenerationPower == 7; }},
        {magic::kDangerCall, none,
         [](const UnitRecord& u) { return u.dangerCallTurns == 4 && u.dangerCallPower == 7; }},
        {magic::kRecover,
         [](UnitRecord& u) {
             // All the conditions Recover lifts are laid on at once, but in this row the
             // distortion keeps them in place, so the after step only asks whether the unit still
             // sleeps. The second cast, below the loop, is the one that clears them.
             u.asleep = u.poisoned = u.cursed = 1;
             u.paralysed = u.frozen = u.boundTurns = u.petrifiedTurns = u.confusedTurns = 2;
             u.webTurns = u.silenceTurns = u.controlTurns = 3;
             u.speed = 2;
             u.speedTurns = 3;
             u.distortionTurns = 2;  // not a condition Recover lifts, and the gate stops it
         },
         [](const UnitRecord& u) { return u.asleep == 1; }},
    };
    for (const Case& c : cases) {
        // Replacing the whole record wipes whatever the row before left behind. The fields set
        // here are what the unit still needs to count as a living unit in battle, and the cell
        // must stay (5, 5), where the fixture placed it and where the spell is aimed.
        UnitRecord fresh{};
        fresh.machineType = kTestPlayerMachine;
        fresh.inBattle = fresh.appeared = 1;
        fresh.hp = fresh.maxHp = 100;
        fresh.cellX = fresh.cellY = 5;
        Ally() = fresh;
        c.before(Ally());
        // The fixture lives through the whole loop, so credits and events from the row before
        // would otherwise be counted in this one.
        f.ClearPending();
        f.events.clear();
        // Inside the loop this name hides the empty lambda declared above. The script holds no
        // draws, as these spells need no resistance roll.
        ScriptedRandom none;
        f.Cast(c.code, 1, {{5, 5}});
        EXPECT_TRUE(none.AllUsed()) << c.code;
        EXPECT_TRUE(c.after(Ally())) << c.code;
        // One animation is expected even for Recover, which the distortion turns away: being
        // refused does not silence the spell.
        EXPECT_EQ(f.Animations().size(), 1u) << c.code;
        const bool taken = c.code != magic::kRecover;
        // The 3 points for casting go to the third slot for codes below kFirstDivineCode and to
        // the fourth slot for the others.
        const std::uint16_t casting = c.code < magic::kFirstDivineCode ? 3 : 0;
        // The fifth slot gets 3 for the cast, and a spell that takes effect adds 3 more to both
        // the fourth and the fifth. A sorcery that works gives 0, 0, 3, 3, 6, 0; a divine spell
        // that works gives 0, 0, 0, 6, 6, 0; the stopped Recover gives 0, 0, 0, 3, 3, 0.
        EXPECT_EQ(f.Pending(), (Pending{0, 0, casting, std::uint16_t(3 - casting + (taken ? 3 : 0)),
                                        std::uint16_t(taken ? 6 : 3), 0}))
            << c.code;
    }
    // Recover on a unit the gate lets through.
    Ally().distortionTurns = 0;
    // With the distortion gone, the same cast meets the conditions left over from the last row.
    // Speed was 2, a slow, and counts as one of them.
    f.Cast(magic::kRecover, 1, {{5, 5}});
    EXPECT_EQ(Ally().asleep, 0);
    EXPECT_EQ(Ally().poisoned, 0);
    EXPECT_EQ(Ally().cursed, 0);
    EXPECT_EQ(Ally().frozen, 0);
    EXPECT_EQ(Ally().controlTurns, 0);
    EXPECT_EQ(Ally().speed, 0);
    Ally().speed = 1;  // a haste stays
    f.Cast(magic::kRecover, 1, {{5, 5}});
    EXPECT_EQ(Ally().speed, 1);
}

// The steps run on one ally without a reset, so each expected speed depends on the step before: 0
// to 1 by haste, 1 to 0 by slow, 0 to 2 by slow, 2 to 0 by haste, 0 to 1 by haste. An opposite
// spell only cancels, and it takes a second cast to turn the unit the other way.
TEST_F(CharmsTest, HasteAndSlowCancelEachOther) {
    // This call sets the ally's resistance to 0 as well, since the ally has the caster's machine
    // type. A roll of 50 then fails to resist, and Slow gets through.
    f.Powers(kTestPlayerMachine, 0, 0, 0).sorcery = 60;
    struct Step {
        int code;
        int speed;
    };
    const Step steps[] = {
        {magic::kHaste, 1}, {magic::kSlow, 0}, {magic::kSlow, 2}, {magic::kHaste, 0}, {magic::kHaste, 1},
    };
    for (const Step& s : steps) {
        ScriptedRandom script;
        if (s.code == magic::kSlow) script.Then({ScriptedRandom::Percent(50)});  // Slow's resistance roll
        f.Cast(s.code, 1, {{5, 5}});
        EXPECT_TRUE(script.AllUsed());
        EXPECT_EQ(Ally().speed, s.speed) << s.code;
        // A cancelled spell must take its turns with it; otherwise a unit of normal speed would
        // keep a running count.
        EXPECT_EQ(Ally().speedTurns, s.speed != 0 ? 4 : 0);
    }
}

// One enemy goes through rows that differ in ward kind, ward turns and spell. The silver ward (2)
// stops confusion, stone and control while the white one (1) lets them pass; against sleep, either
// kind helps as long as it has turns left.
TEST_F(CharmsTest, WardsKeepConditionsOff) {
    UnitRecord& enemy = f.Place(80, kTestEnemyMachine, 6, 6);
    struct Case {
        const char* what;
        int code;
        int ward;
        int wardTurns;
        std::function<bool(const UnitRecord&)> taken;
    };
    auto confused = [](const UnitRecord& u) { return u.confusedTurns != 0; };
    auto stone = [](const UnitRecord& u) { return u.petrifiedTurns != 0; };
    auto controlled = [](const UnitRecord& u) { return u.controlTurns != 0; };
    auto asleep = [](const UnitRecord& u) { return u.asleep != 0; };
    const Case cases[] = {
        {"silver confusion", magic::kConfusion, 2, 3, confused},
        {"white confusion", magic::kConfusion, 1, 3, confused},
        {"silver stone", magic::kStoneCourt, 2, 3, stone},
        {"white stone", magic::kStoneCourt, 1, 3, stone},
        {"silver control", magic::kMonsterControl, 2, 3, controlled},
        {"white control", magic::kMonsterControl, 1, 3, controlled},
        {"no ward sleep", magic::kFragrantSleep, 0, 0, asleep},
        {"white sleep", magic::kFragrantSleep, 1, 1, asleep},
        {"kind without turns", magic::kFragrantSleep, 2, 0, asleep},
    };
    for (const Case& c : cases) {
        // The enemy is reused, so a condition taken in one row would look like a success in the
        // next.
        enemy.confusedTurns = enemy.petrifiedTurns = enemy.controlTurns = 0;
        enemy.asleep = 0;
        enemy.holyShieldKind = static_cast<std::uint8_t>(c.ward);
        enemy.holyShieldTurns = static_cast<std::uint8_t>(c.wardTurns);
        // Two draws are offered although no row should use more than one. The number used then
        // shows both that a blocked spell drew nothing and that an unblocked one drew exactly
        // once.
        ScriptedRandom script{ScriptedRandom::Percent(50), ScriptedRandom::Percent(50)};
        f.Cast(c.code, 1, {{6, 6}});
        // For example, "white confusion" has ward 1 and meets neither half, so the spell lands
        // after one roll. "Kind without turns" has ward 2 but 0 turns against sleep, so it lands
        // as well.
        const bool blocked =
            (c.ward == 2 && c.code != magic::kFragrantSleep) || (c.code == magic::kFragrantSleep && c.wardTurns != 0);
        EXPECT_EQ(c.taken(enemy), !blocked) << c.what;
        EXPECT_EQ(script.Used(), blocked ? 0u : 1u) << c.what;
    }
    // Disaster stops at the silver ward with no roll at all.
    enemy.holyShieldKind = 2;
    // The last row left holyShieldTurns at 0, so here it is the kind alone that stops Disaster.
    // Supply is given a value above 0 because its loss is the first step of that spell.
    enemy.supply = 50;
    ScriptedRandom none;
    f.Cast(magic::kDisaster, 1, {{6, 6}});
    EXPECT_TRUE(none.AllUsed());
    EXPECT_EQ(enemy.supply, 50);
}

// A distorted unit turns away the listed spells, but a new Distortion still reaches it and
// replaces the turns left. Refusing magic is the stronger bar, as it stops Distortion too.
TEST_F(CharmsTest, OnlyDistortionReachesADistortedUnit) {
    Ally().distortionTurns = 2;
    for (int code : {magic::kBless, magic::kHaste, magic::kWizardShield, magic::kRegeneration, magic::kInvisibility}) {
        // Comparing the whole record catches a change in a field that belongs to none of these
        // spells.
        const UnitRecord before = Ally();
        f.Cast(code, 1, {{5, 5}});
        EXPECT_TRUE(Ally() == before) << code;
    }
    // The 7 differs from the 2 turns already on the unit and from the fixture's 4, so it can only
    // come from this cast.
    f.Spell(magic::kDistortion, 7);
    f.Cast(magic::kDistortion, 1, {{5, 5}});
    EXPECT_EQ(Ally().distortionTurns, 7);
    Ally().refusingMagic = 1;
    Ally().distortionTurns = 1;
    f.Cast(magic::kDistortion, 1, {{5, 5}});
    EXPECT_EQ(Ally().distortionTurns, 1);
}

// Each row scripts exactly the draws its spell should make and checks that they are used up. This
// fixes where the roll stands among the other checks, as well as the result.
TEST_F(CharmsTest, ConditionsRollAsEachSpellSays) {
    // The enemy's resistance is 30: a roll of 30 or less resists.
    UnitRecord& enemy = f.Place(80, kTestEnemyMachine, 6, 6);
    // The third number is the resistance and the fourth the ValueStrSpi value, which Fragrant
    // Sleep and Hold Monster test. At 40 the unit is within Hold's reach, since 40 / 10 = 4; at 70
    // it is not, since 70 / 10 = 7.
    f.Powers(kTestEnemyMachine, 0, 0, 30, 40);
    enemy.knight = 0;
    struct Case {
        const char* what;
        int code;
        std::vector<std::uint32_t> draws;
        std::function<bool(const UnitRecord&)> taken;
        std::function<void(UnitRecord&)> before;
    };
    auto none = [](UnitRecord&) {};
    // The two "too strong" rows differ in their draws: Fragrant Sleep gives up before rolling,
    // while Hold Monster rolls first and then finds the unit out of reach.
    const Case cases[] = {
        {"web",
         magic::kWizardMagic,
         {ScriptedRandom::Percent(50)},
         [](const UnitRecord& u) { return u.webTurns == 4 && u.webPower == 6; },
         none},
        {"web resisted",
         magic::kWizardMagic,
         {ScriptedRandom::Percent(30)},
         [](const UnitRecord& u) { return u.webTurns == 0; },
         none},
        // Slow rolls before the gate, so an immune-by-refusal unit still rolls.
        {"slow refused",
         magic::kSlow,
         {ScriptedRandom::Percent(50)},
         [](const UnitRecord& u) { return u.speed == 0; },
         [](UnitRecord& u) { u.refusingMagic = 1; }},
        {"silence",
         magic::kSilence,
         {ScriptedRandom::Percent(50)},
         [](const UnitRecord& u) { return u.silenceTurns == 4 && u.silencePower == 7; },
         none},
        // Hold reaches only units of ValueStrSpi / 10 at most 6.
        {"hold",
         magic::kHoldMonster,
         {ScriptedRandom::Percent(50)},
         [](const UnitRecord& u) { return u.boundTurns == 4; },
         none},
        {"punishment",
         magic::kDivinePunishment,
         {ScriptedRandom::Percent(50)},
         [](const UnitRecord& u) { return u.punished == 1; },
         none},
        {"sleep too strong",
         magic::kFragrantSleep,
         {},
         [](const UnitRecord& u) { return u.asleep == 0; },
         [this](UnitRecord&) { f.Powers(kTestEnemyMachine, 0, 0, 30, 70); }},
        {"hold too strong",
         magic::kHoldMonster,
         {ScriptedRandom::Percent(50)},
         [](const UnitRecord& u) { return u.boundTurns == 0; },
         [this](UnitRecord&) { f.Powers(kTestEnemyMachine, 0, 0, 30, 70); }},
    };
    for (const Case& c : cases) {
        // Some rows change the machine's powers and not the unit's fields, so both have to be put
        // back, and before the row's own before step runs.
        f.Powers(kTestEnemyMachine, 0, 0, 30, 40);
        enemy.webTurns = enemy.silenceTurns = enemy.boundTurns = 0;
        enemy.speed = 0;
        enemy.punished = enemy.refusingMagic = enemy.asleep = 0;
        c.before(enemy);
        ScriptedRandom script;
        script.Then(c.draws);
        f.Cast(c.code, 1, {{6, 6}});
        EXPECT_TRUE(script.AllUsed()) << c.what;
        EXPECT_TRUE(c.taken(enemy)) << c.what;
    }
    // A punished unit's casts fail at once.
    enemy.punished = 1;
    // The target cell is the caster's own and Bless needs no roll, so the 0 comes from the
    // punishment.
    EXPECT_EQ(f.Cast(magic::kBless, 80, {{6, 6}}), 0);
}

// The Sanctuary is written straight into the cell state, so no spell has to be cast to set it up,
// and its power is compared with the caster's.
TEST_F(CharmsTest, CurseNeedsNoRollWhereAStrongerSanctuaryStands) {
    UnitRecord& enemy = f.Place(80, kTestEnemyMachine, 6, 6);
    CellState& cell = f.State(6, 6);
    cell.effectType = magic::kSanctuary;
    cell.effectPower = 80;
    // A Sanctuary of 80 against a curse of 60: not even the resistance roll is drawn.
    f.Powers(kTestPlayerMachine, 60, 60);
    // No script is in place here; an unchanged generator state is the proof that nothing was
    // drawn.
    const std::uint16_t state = g_randomState;
    f.Cast(magic::kCurse, 1, {{6, 6}});
    EXPECT_EQ(g_randomState, state);
    EXPECT_EQ(enemy.cursed, 0);
    // With 80 the curse is tried.
    f.Powers(kTestPlayerMachine, 80, 80);
    // Equal powers are enough for the curse to be tried: 80 against 80 goes on to the resistance
    // roll, so only a Sanctuary above the caster's power stops it.
    ScriptedRandom script{ScriptedRandom::Percent(50)};
    f.Cast(magic::kCurse, 1, {{6, 6}});
    EXPECT_TRUE(script.AllUsed());
    EXPECT_EQ(enemy.cursed, 1);
}

// The spells are aimed at (5, 5), where the ally stands, yet the results are read from the caster
// at (1, 1). The steps share one caster, so fields are cleared by hand wherever an earlier cast
// would hide the next result.
TEST_F(CharmsTest, SpellsOnTheCasterAlone) {
    f.Spell(magic::kDetectMagic, 8);
    f.Spell(magic::kDivineDetectMagic, 10);
    f.Spell(magic::kMagicMirage, 5);
    // Mirage images: p / 10 + 3, at most 9.
    for (const auto& [power, images] : {std::pair{40, 7}, std::pair{60, 9}, std::pair{90, 9}}) {
        // A power of 40 gives 4 + 3 = 7 images, 60 gives 6 + 3 = 9 and just meets the limit, and
        // 90 would give 12 but is cut to 9.
        f.Powers(kTestPlayerMachine, power, 70);
        f.Cast(magic::kMagicMirage, 1, {{5, 5}});
        EXPECT_EQ(Caster().mirageImages, images) << power;
        EXPECT_EQ(Caster().mirageTurns, 5);
    }
    f.events.clear();
    f.Cast(magic::kDetectMagic, 1, {{5, 5}});
    EXPECT_EQ(Caster().detectKind, 1);
    EXPECT_EQ(Caster().detectTurns, 8);
    // Every spell on the caster alone plays at the caster's cell, not at the target cell.
    EXPECT_EQ(f.events, (std::vector<Event>{{false, 1, 1, 1, 5, 0, 1}}));

    // The divine detection: nothing at all, not even the animation, for an immune caster.
    f.Machine(kTestPlayerMachine, 0, 0).machineClass = 2;
    // Immunity is a bit mask indexed by machine class, so 1 << 2 shuts out the class 2 given to
    // the caster's machine.
    MagicTable[magic::kDivineDetectMagic].immunity = 1 << 2;
    MagicTable[magic::kDetectMagic].immunity = 1 << 2;
    // The earlier Detect Magic left a 1 here, which would hide whether the next casts did
    // anything.
    Caster().detectKind = 0;
    f.events.clear();
    f.Cast(magic::kDivineDetectMagic, 1, {{5, 5}});
    EXPECT_TRUE(f.events.empty());
    EXPECT_EQ(Caster().detectKind, 0);
    f.Cast(magic::kDetectMagic, 1, {{5, 5}});
    EXPECT_EQ(f.events.size(), 1u);  // the sorcery's animation plays whatever happens
    EXPECT_EQ(Caster().detectKind, 0);
    // Only the divine spell's mask is lifted, and the same cast then works with kind 2 and its own
    // 10 turns.
    MagicTable[magic::kDivineDetectMagic].immunity = 0;
    f.Cast(magic::kDivineDetectMagic, 1, {{5, 5}});
    EXPECT_EQ(Caster().detectKind, 2);
    EXPECT_EQ(Caster().detectTurns, 10);

    // Refusing magic may be cast again; a refusing unit's Statue has no effect.
    f.Cast(magic::kRefuseMagic, 1, {{5, 5}});
    EXPECT_EQ(Caster().refusingMagic, 1);
    // The caster already refuses magic at this point, and the cast still reports 1.
    EXPECT_EQ(f.Cast(magic::kRefuseSpell, 1, {{5, 5}}), 1);
    EXPECT_EQ(Caster().refusingMagic, 1);
    f.Cast(magic::kStatueDivine, 1, {{5, 5}});
    EXPECT_EQ(Caster().statue, 0);
    // The refusal has to be lifted by hand, or the second Statue would be stopped like the first.
    Caster().refusingMagic = 0;
    f.Cast(magic::kStatue, 1, {{5, 5}});
    EXPECT_EQ(Caster().statue, 1);
}

// The animation service is wrapped to note the ally's turns at the moment each animation starts.
// If the spell hid the unit only afterwards, the first entry would be 0.
TEST_F(CharmsTest, InvisibilityHidesBeforeItsAnimation) {
    f.Spell(magic::kInvisibility, 6);
    int minimapRedraws = 0;
    f.Services().redrawMinimapUnits = [&] { ++minimapRedraws; };
    std::vector<int> turnsAtEachAnimation;
    // This is a copy, taken before the service is replaced, so the wrapper can pass the call on to
    // the fixture's recorder without calling itself. The wrapper holds references to locals and
    // may run only while this test body does.
    auto record = f.Services().playAnimation;
    f.Services().playAnimation = [&](int x, int y, UnitRecord* u, int id, int delay, int sound) {
        turnsAtEachAnimation.push_back(Ally().invisibleTurns);
        record(x, y, u, id, delay, sound);
    };
    f.Cast(magic::kInvisibility, 1, {{5, 5}, {7, 7}});
    // The second cell, (7, 7), is empty and still gets an animation, while the minimap is redrawn
    // once for the whole cast.
    EXPECT_EQ(turnsAtEachAnimation, (std::vector<int>{6, 6}));
    EXPECT_EQ(Ally().invisibleTurns, 6);
    EXPECT_EQ(Ally().invisiblePower, 6);
    EXPECT_EQ(minimapRedraws, 1);
    const auto animations = f.Animations();
    ASSERT_EQ(animations.size(), 2u);
    EXPECT_EQ(animations[1].delay, 2);
}

// The return value counts only what happens to the player's own units, so a 0 can mean an enemy's
// weapon enchanted, nothing free or a cancel. The weapon fields and the events tell these apart.
TEST_F(CharmsTest, EnchantWeaponTakesTheFirstFreeHandOfAnEnemyOrThePlayersChoice) {
    UnitRecord& enemy = f.Place(80, kTestEnemyMachine, 6, 6);
    // The values follow the member order of the weapon record, so a new member in the middle would
    // shift them. The search should pass slots 0 and 1 and settle on slot 2.
    enemy.weapons[0] = {3, 5, 0, 0, 0, 0, 0, 0};  // stowed
    enemy.weapons[1] = {4, 5, 0, 0, 1, 2, 2, 0};  // enchanted already
    enemy.weapons[2] = {5, 5, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(f.Cast(magic::kEnchantWeapon, 1, {{6, 6}}), 0);  // an enemy's weapon counts for nothing
    EXPECT_EQ(enemy.weapons[2].enchantTurns, 4);
    EXPECT_EQ(enemy.weapons[2].enchantPower, 6);
    EXPECT_EQ(f.Animations().size(), 1u);
    // Every weapon in a hand enchanted: nothing, and no animation.
    f.events.clear();
    // The first cast used up slot 2, the last free weapon in a hand.
    EXPECT_EQ(f.Cast(magic::kEnchantWeapon, 1, {{6, 6}}), 0);
    EXPECT_TRUE(f.events.empty());
    // The player's own unit: the choice, or a cancel.
    Ally().weapons[5].weapon = 9;
    f.enchantChoice = -1;
    EXPECT_EQ(f.Cast(magic::kEnchantWeapon, 1, {{5, 5}}), 0);
    EXPECT_EQ(Ally().weapons[5].enchantTurns, 0);
    f.enchantChoice = 5;
    // The enemy cell in second place has nothing left to enchant and does not undo the 1 earned by
    // the ally.
    EXPECT_EQ(f.Cast(magic::kEnchantWeapon, 1, {{5, 5}, {6, 6}}), 1);
    EXPECT_EQ(Ally().weapons[5].enchantTurns, 4);
}

// The illusion is unit 3, the third member of the group led by unit 1, and the caster's
// thirdMemberKind has to mark it as an illusion. Standing on the target cell is not enough: the
// ally, on the same side, is turned down.
TEST_F(CharmsTest, MoveIllusionStrengthensOnlyTheSidesOwnIllusion) {
    Caster().thirdMemberKind = magic::kThirdIllusion;
    UnitRecord& illusion = f.Place(3, kTestPlayerMachine, 3, 3);
    f.Cast(magic::kMoveIllusion, 1, {{3, 3}});
    EXPECT_EQ(illusion.blockMask, 191);
    EXPECT_EQ(illusion.maxAp, 60 / 10 + 10);
    EXPECT_TRUE(f.notices.empty());
    // A main unit, an empty cell: the notice and nothing else.
    for (plat::POINT cell : {plat::POINT{5, 5}, plat::POINT{8, 8}}) {
        f.notices.clear();
        const UnitRecord before = Ally();
        f.Cast(magic::kMoveIllusion, 1, {cell});
        EXPECT_EQ(f.notices, (std::vector<std::string>{"このユニットには効果がありませんでした@$c"}));
        EXPECT_TRUE(Ally() == before);
    }
}

// Disaster runs through the single conditions one after another, each with its own resistance
// roll. The script lists the draws in that order, so a step moved, added or dropped shifts the
// ones after it.
TEST_F(CharmsTest, DisasterSuffersEveryStepInOrder) {
    // The enemy: resistance 30 (rolls of 31-95 fail), ValueStrSpi 40, machine class 6, 200 HP.
    UnitRecord& enemy = f.Place(80, kTestEnemyMachine, 6, 6);
    f.Powers(kTestEnemyMachine, 0, 0, 30, 40).machineClass = 6;
    enemy.hp = 200;
    enemy.supply = 80;
    // Four different durations show that Disaster takes the turns of each condition from that
    // condition's own spell record, not from its own.
    f.Spell(magic::kConfusion, 3);
    f.Spell(magic::kStoneCourt, 2);
    f.Spell(magic::kHoldMonster, 5);
    f.Spell(magic::kMonsterControl, 6);
    // A 50 lies above the resistance of 30 and below 96, where rolls resist whatever the value, so
    // the unit fails to resist.
    const std::uint32_t fail = ScriptedRandom::Percent(50);
    ScriptedRandom script{fail,                              // supply
                          fail,                              // sleep
                          fail,                              // poison: its damage 70 / 10 + 8 - 40 is below 0
                          fail,                              // paralysis
                          fail,                              // confusion
                          fail,                              // stone
                          fail};                             // hold
    // The count is 70 / 7 + 2 = 12 draws, one per die, and they come before the resistance roll of
    // the same step.
    script.Then(std::vector<std::uint32_t>(70 / 7 + 2, 9));  // death: 12 dice of 10 worth 7 + 9
    script.Then({fail,                                       // death's resistance
                 fail,                                       // curse
                 fail});                                     // control
    f.Cast(magic::kDisaster, 1, {{6, 6}});
    EXPECT_TRUE(script.AllUsed());
    EXPECT_EQ(enemy.supply, 0);
    EXPECT_EQ(enemy.asleep, 1);
    // The poison takes hold although its damage, 7 + 8 - 40 = -25, is negative.
    EXPECT_EQ(enemy.poisoned, 1);
    EXPECT_EQ(enemy.paralysed, 1);
    EXPECT_EQ(enemy.confusedTurns, 3);
    EXPECT_EQ(enemy.petrifiedTurns, 2);
    EXPECT_EQ(enemy.boundTurns, 5);
    // The spell takes 180 of the 200 HP, which leaves the unit alive for the curse and control
    // steps that follow.
    EXPECT_EQ(enemy.hp, 20);
    EXPECT_EQ(enemy.cursed, 1);
    EXPECT_EQ(enemy.controlTurns, 6);
}

}  // namespace
