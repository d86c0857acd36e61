// Reaction fire: who may react, the defender's reaction choice, the AI's reaction rounds on
// scripted draws, the player's reactions through the dialogs, the reach tests and the cells of a
// reaction spell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/rules/AttackerList.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexGeometry.h"
#include "battle/rules/HitTable.h"
#include "tests/support/battle/AttackFixture.h"
#include "tests/support/battle/ScriptedRandom.h"

namespace {

using testsupport::AnimationEvent;
using testsupport::AttackFixture;
using testsupport::DrawsBetween;
using testsupport::DrawsFrom;
using testsupport::Played;
using testsupport::ScriptedRandom;
using testsupport::SeedWhere;
using testsupport::Waited;

constexpr std::uint8_t kPlayerMachine = testsupport::kTestPlayerMachine;
constexpr std::uint8_t kEnemyMachine = testsupport::kTestEnemyMachine;
// These numbers are rows of the shared tables: the weapons index WeaponTable and the spells index
// MagicTable, and the same values go into the weapon and magic slots of a unit. A clash between
// two of them would make one setup overwrite another.
constexpr std::uint8_t kBow = 10;
constexpr std::uint8_t kSword = 11;
constexpr std::uint8_t kWand = 12;  // carries spell 40
constexpr std::uint8_t kSpell = 30;
constexpr std::uint8_t kWandSpell = 40;

// A mover on (5, 5) that no reaction can hurt (close-combat armour 60) and reactors around it
// with bows of range 1-6 and attack cost 2 (hit value 50 against the mover), 40 PP each.
struct Skirmish {
    AttackFixture f;

    // The rows are written here, so a test that wants another armour, target kind or reliability
    // must change the table after it has built its Skirmish. A change made earlier would be
    // overwritten by these values.
    Skirmish() {
        WeaponRecord& bow = f.Weapon(kBow, kWeaponBow, 56, 2, 0);
        bow.minRange = 1;
        bow.maxRange = 6;
        // With cost 2 a reaction shot takes 5 x 2 = 10 PP, which leaves 30 of the 40 a reactor
        // starts with. Many expectations below rest on this number.
        bow.cost = 2;
        f.Weapon(kSword, kWeaponMelee, 50, 2, 0).maxRange = 1;
        // No die and no bonus: the wand is no weapon, only its spell counts.
        WeaponRecord& wand = f.Weapon(kWand, kWeaponThrown, 0, 0, 0);
        wand.spell = kWandSpell;
        wand.spellPower = 3;
        // Target kind 3, range 10 and AP cost 2, so a reaction cast takes 5 x 2 = 10 PP and 6
        // supply. The wand's spell costs 3, hence 15 PP, and its supply cost of 50 is large so
        // that a wrong charge against the supply of 100 would show.
        f.Spell(kSpell, 3, 10, 2).supplyCost = 6;
        f.Spell(kWandSpell, 3, 10, 3).supplyCost = 50;
        // Both spells carry no effect of their own (code 0): a cast still credits and counts,
        // but draws nothing, so that the draws the tests count are the reactions' own.
        MagicTable[kSpell].effectCode = 0;
        MagicTable[kWandSpell].effectCode = 0;
        // Both machines get the armour because the mover is a player unit in some tests and an
        // enemy in others. With it a test can count costs and draws without the mover losing hit
        // points on the way.
        MachineTable[kPlayerMachine].armour = 60;
        MachineTable[kEnemyMachine].armour = 60;
    }

    UnitRecord& Mover(int n, std::uint8_t machine) {
        UnitRecord& u = f.Place(n, machine, 5, 5);
        u.ap = 40;
        return u;
    }
    // Pass weapon 0 for a reactor without a weapon, as the spell tests do. Otherwise the weapon
    // goes into slot 0 with 10 rounds, so one shot leaves 9. Both pp and maxPp are set because the
    // weapon search checks the cost against the two of them.
    UnitRecord& Reactor(int n, std::uint8_t machine, int x, int y, std::uint8_t weapon = kBow) {
        UnitRecord& u = f.Place(n, machine, x, y);
        u.pp = 40;
        u.maxPp = 40;
        u.supply = 100;
        if (weapon != 0) f.Arm(u, 0, weapon).ammunition = 10;
        return u;
    }
};

TEST(CanUnitActTest, ConditionsIllusionsAndArmedOptionsKeepAUnitStill) {
    struct Case {
        const char* name;
        std::function<void(AttackFixture&, UnitRecord&)> change;
        int result;
    };
    // Ten conditions, an armed option and being an Illusion give 0. The last two rows are the
    // counterpart: sleep and poison must not be added to the list of what keeps a unit still.
    const Case cases[] = {
        {"free", [](AttackFixture&, UnitRecord&) {}, 1},
        {"paralysed", [](AttackFixture&, UnitRecord& u) { u.paralysed = 1; }, 0},
        {"bound", [](AttackFixture&, UnitRecord& u) { u.boundTurns = 1; }, 0},
        {"webbed", [](AttackFixture&, UnitRecord& u) { u.webTurns = 1; }, 0},
        {"petrified", [](AttackFixture&, UnitRecord& u) { u.petrifiedTurns = 1; }, 0},
        {"frozen", [](AttackFixture&, UnitRecord& u) { u.frozen = 1; }, 0},
        {"confused", [](AttackFixture&, UnitRecord& u) { u.confusedTurns = 1; }, 0},
        {"cursed", [](AttackFixture&, UnitRecord& u) { u.cursed = 1; }, 0},
        {"punished", [](AttackFixture&, UnitRecord& u) { u.punished = 1; }, 0},
        {"a statue", [](AttackFixture&, UnitRecord& u) { u.statue = 1; }, 0},
        {"distorted", [](AttackFixture&, UnitRecord& u) { u.distortionTurns = 1; }, 0},
        {"under Monster Control", [](AttackFixture&, UnitRecord& u) { u.controlTurns = 1; }, 0},
        {"an armed option", [](AttackFixture&, UnitRecord& u) { u.options[5].armed = 1; }, 0},
        {"an Illusion", [](AttackFixture& f, UnitRecord&) { f.Unit(1).thirdMemberKind = 1; }, 0},
        {"asleep (it may still react)", [](AttackFixture&, UnitRecord& u) { u.asleep = 1; }, 1},
        {"poisoned", [](AttackFixture&, UnitRecord& u) { u.poisoned = 1; }, 1},
    };
    for (const Case& c : cases) {
        AttackFixture f;
        // Unit 1 is there for the Illusion case: the kind of a triple's third member is kept in
        // the record of its first, so marking unit 1 changes the answer for unit 3.
        f.Place(1, kPlayerMachine, 2, 2);
        UnitRecord& u = f.Place(3, kPlayerMachine, 4, 4);
        c.change(f, u);
        EXPECT_EQ(CanUnitAct(u), c.result) << c.name;
    }
}

// ---- the defender's reaction

// An AI defender (unit 90) in the player's turn with reaction options of the given types in its
// slots, each of category 2, cost 2 and 4 pool points a use.
struct Ambush {
    // The Skirmish must stay declared before the two references. Members are initialised in the
    // order of declaration, and both references are bound to units that this fixture places.
    Skirmish s;
    UnitRecord& attacker;
    UnitRecord& defender;

    // Each type serves as the option's row in CombatOptionTable and as the number in the
    // defender's slot, so slot i holds types[i] and a test can alter the option through the table
    // afterwards. The phase is the player's turn because an AI defender gets no reaction in the
    // enemy's.
    explicit Ambush(std::vector<int> types)
        : attacker(s.Reactor(1, kPlayerMachine, 4, 5)), defender(s.Reactor(90, kEnemyMachine, 5, 5)) {
        s.f.Control().phase = GameControl::kPhasePlayerTurn;
        for (std::size_t i = 0; i < types.size(); ++i) {
            CombatOptionRecord& o = s.f.Option(static_cast<std::uint8_t>(types[i]), kOptionDefence, kOptionReaction, 2);
            o.valueFactor = 4;
            defender.options[i].option = static_cast<std::uint8_t>(types[i]);
        }
        // The third pool is the one reactions are paid from. The other two are empty, so a payment
        // of 4 points has to turn this 20 into 16.
        defender.optionPoints = {0, 0, 20};
    }
};

TEST(ChooseReactionTest, TheAiTakesItsOptionsByChanceInTheirOrder) {
    // Rolls below 60 take the option considered; "-" marks a candidate not considered (no draw).
    struct Case {
        std::vector<int> types;
        // One entry stands for one expected draw, not for one option. {19, 22} with {true} has a
        // single entry because the second option is passed over without a draw once the first is
        // taken.
        std::vector<bool> takes;  // the chance of each draw, in order
        int armedSlot;            // -1: none
    };
    const Case cases[] = {
        {{19}, {true}, 0},
        {{19}, {false}, -1},
        {{19, 22}, {true}, 0},             // 22 is not considered once 19 is chosen
        {{19, 22}, {false, true}, 1},      //
        {{19, 20}, {true, true}, 1},       // 20 over 19
        {{21, 20}, {true}, 0},             // 20 is not considered over 21
        {{20, 21}, {true, false}, 0},      //
        {{20, 21}, {true, true}, 1},       // 21 over 20
        {{26, 21}, {true}, 0},             // nothing over 26
        {{26, 19}, {true}, 0},             //
        {{19, 26}, {true, true}, 1},       // 26 over anything
        {{27, 26}, {true, true}, 1},       // 26 and 27 over each other
        {{25, 19}, {true}, 1},             // 25 is never taken, and draws nothing
        {{24, 23, 22}, {false, true}, 1},  // 22 is considered only while nothing is chosen
    };
    for (const Case& c : cases) {
        std::string name;
        for (const int t : c.types) name += std::to_string(t) + " ";
        SCOPED_TRACE(name);
        // Building the Ambush comes before the script, so the scripted values are there for the
        // choice itself and the setup cannot be mistaken for a part of it.
        Ambush a(c.types);
        // 59 takes, 60 does not.
        ScriptedRandom script;
        for (const bool take : c.takes) script.Then({ScriptedRandom::Below100(take ? 59 : 60)});
        EXPECT_EQ(a.s.f.Control().ChooseReaction(a.attacker, a.defender), c.armedSlot >= 0 ? 1 : 0);
        EXPECT_TRUE(script.AllUsed()) << script.Used() << " draws, " << script.Overdrawn() << " past the script";
        // Checking all the slots matters where a later option displaces an earlier one: with {19,
        // 20} and two taking rolls, slot 1 must be armed and slot 0 must be left unarmed.
        for (std::size_t i = 0; i < c.types.size(); ++i) {
            EXPECT_EQ(a.defender.options[i].armed, static_cast<int>(i) == c.armedSlot ? 1 : 0) << "slot " << i;
        }
        if (c.armedSlot >= 0) {
            const int type = c.types[static_cast<std::size_t>(c.armedSlot)];
            // Payment follows the final choice. With {19, 20} both rolls take, yet the PP go from
            // 40 to 38 and not to 36, and the pool from 20 to 16 and not to 12, so the displaced
            // option costs nothing.
            EXPECT_EQ(a.defender.pp, 38) << "the option's cost";
            EXPECT_EQ(a.defender.optionPoints[2], 16) << "its pool points";
            // The animation number is 100 plus the option's type, so option 19 plays 119 on the
            // defender's cell (5,5). The wait has to follow the animation, since the events are
            // compared in order.
            EXPECT_EQ(a.s.f.animations, (std::vector<AnimationEvent>{Played(5, 5, 90, 100 + type, 1, 1), Waited()}));
        } else {
            EXPECT_EQ(a.defender.pp, 40);
            EXPECT_TRUE(a.s.f.animations.empty());
        }
    }
}

TEST(ChooseReactionTest, WhoMayReactWhen) {
    struct Case {
        const char* name;
        int phase;
        bool playerDefender;
        std::function<void(Ambush&)> change;
    };
    // In each case nothing is asked, drawn or armed.
    const Case cases[] = {
        {"an AI defender in the enemy's arrivals", GameControl::kPhaseEnemyArrivals, false, nullptr},
        {"an AI defender in the enemy's turn", GameControl::kPhaseEnemyTurn, false, nullptr},
        {"a player defender in the player's turn", GameControl::kPhasePlayerTurn, true, nullptr},
        {"the same side", GameControl::kPhasePlayerTurn, false,
         [](Ambush& a) { a.attacker.machineType = kEnemyMachine; }},
        {"a defender that cannot act", GameControl::kPhasePlayerTurn, false, [](Ambush& a) { a.defender.frozen = 1; }},
        {"no option the defender can pay", GameControl::kPhasePlayerTurn, false, [](Ambush& a) { a.defender.pp = 1; }},
        {"an own-turn option only", GameControl::kPhasePlayerTurn, false,
         [](Ambush&) { CombatOptionTable[19].timing = kOptionOwnPhase; }},
    };
    for (const Case& c : cases) {
        Ambush a({19});
        int asked = 0;
        // The handler counts its calls and answers 6, the answer that asks for an option. A dialog
        // opened by mistake therefore shows in the count.
        a.s.f.Services().chooseDefenderReaction = [&](UnitRecord&, int, int) {
            ++asked;
            return 6;
        };
        // The side follows machineType, so swapping the two types turns the enemy's ambush into
        // one against a player's unit while the unit numbers and cells stay as they were.
        if (c.playerDefender) {
            a.defender.machineType = kPlayerMachine;
            a.attacker.machineType = kEnemyMachine;
        }
        a.s.f.Control().phase = static_cast<std::uint8_t>(c.phase);
        // The change runs last so that it can override the sides and the phase set above. The null
        // test is needed because calling an empty std::function throws.
        if (c.change) c.change(a);
        // The state is set just before the call and compared after it: a single draw would move it
        // away from 1, even when the roll had no other effect.
        g_randomState = 1;
        EXPECT_EQ(a.s.f.Control().ChooseReaction(a.attacker, a.defender), 0) << c.name;
        EXPECT_EQ(g_randomState, 1) << c.name;
        EXPECT_EQ(asked, 0) << c.name;
        EXPECT_EQ(a.defender.options[0].armed, 0) << c.name;
    }
}

// A player defender (unit 4) in the enemy's turn, with reaction option 22 in slot 1 and an
// own-turn option 4 in slot 0.
struct PlayerAmbush {
    // Slot 0 gets option 4 and slot 1 option 22. The dialog counts its rows from 1, so row 2 names
    // slot 1, and the default answers below arm the reaction option.
    Ambush a{{4, 22}};
    std::vector<std::string> asked;
    // Answer 6 leads on to the option dialog, 2 passes and 1 stands for a concealment made by the
    // dialog. A row of 0 cancels the second dialog.
    int answer = 6;
    int row = 2;

    PlayerAmbush() {
        CombatOptionTable[4].timing = kOptionOwnPhase;
        // Changing machineType is enough to move the defender to the player's side. It keeps unit
        // number 90 and its cell, and the phase then has to be the enemy's turn for it to be
        // asked.
        a.defender.machineType = kPlayerMachine;
        a.attacker.machineType = kEnemyMachine;
        a.s.f.Control().phase = GameControl::kPhaseEnemyTurn;
        // Both handlers capture this and read answer and row when they are called, so a test may
        // set those after construction. For the same reason a PlayerAmbush must not be copied: the
        // copied handlers would still use the first object.
        a.s.f.Services().chooseDefenderReaction = [this](UnitRecord&, int optionEnabled, int concealEnabled) {
            asked.push_back("reaction " + std::to_string(optionEnabled) + " " + std::to_string(concealEnabled));
            return answer;
        };
        a.s.f.Services().chooseCombatOption = [this](UnitRecord&) {
            asked.push_back("option");
            return row;
        };
    }
    int Choose() { return a.s.f.Control().ChooseReaction(a.attacker, a.defender); }
};

TEST(ChooseReactionTest, ThePlayerChoosesOnlyAmongTheOptionsOffered) {
    struct Case {
        const char* name;
        int answer;
        int row;
        int armedSlot;
    };
    // Row 2 is the one row that arms something. Row 1 is slot 0 with the own-turn option, row 3 is
    // the empty slot 2 and 101 lies outside the option slots, so the dialog's answer has to be
    // checked again before a slot is armed.
    const Case cases[] = {
        {"the reaction option", 6, 2, 1},       {"passing", 2, 2, -1},
        {"concealed by the dialog", 1, 2, -1},  {"cancelled", 6, 0, -1},
        {"an own-turn option's row", 6, 1, -1}, {"an empty slot's row", 6, 3, -1},
        {"a weapon special's row", 6, 101, -1},
    };
    for (const Case& c : cases) {
        PlayerAmbush p;
        p.answer = c.answer;
        p.row = c.row;
        EXPECT_EQ(p.Choose(), c.armedSlot >= 0 ? 1 : 0) << c.name;
        EXPECT_EQ(p.a.defender.options[0].armed, 0) << c.name;
        EXPECT_EQ(p.a.defender.options[1].armed, c.armedSlot == 1 ? 1 : 0) << c.name;
        EXPECT_EQ(p.asked.front(), "reaction 1 1") << c.name;
        // The log tells how far the choice went: answer 6 opens the option dialog and gives two
        // entries, while 1 and 2 end after the first.
        EXPECT_EQ(p.asked.size(), c.answer == 6 ? 2u : 1u) << c.name;
    }
}

TEST(ChooseReactionTest, TheConcealmentCostAndThePoolsFloor) {
    // Concealing costs max(9 - pair / 10, 3): 9 here, twice on effect 26, half on effect 27.
    struct Case {
        int pp;
        int effect;
        const char* asked;
    };
    // At the usual cost 9 PP suffice and 8 do not. Effect 26 needs 2 x 9 = 18, so 17 fail, and
    // effect 27 needs 9 / 2 = 4 after truncation, so 4 pass and 3 fail.
    const Case cases[] = {
        {9, 0, "reaction 0 1"},   {8, 0, "reaction 0 0"},  {17, 26, "reaction 0 0"},
        {18, 26, "reaction 0 1"}, {4, 27, "reaction 0 1"}, {3, 27, "reaction 0 0"},
    };
    for (const Case& c : cases) {
        PlayerAmbush p;
        // Without options the first flag is 0 throughout, so concealment alone decides whether
        // there is anything to ask.
        p.a.defender.options = {};
        p.a.defender.pp = static_cast<std::uint8_t>(c.pp);
        p.a.s.f.State(5, 5).effectType = static_cast<std::int16_t>(c.effect);
        p.answer = 2;
        p.Choose();
        // The text "reaction 0 0" is never logged. It marks the cases where neither choice is
        // open, and there the dialog must not appear at all, so the expected log is empty.
        const std::vector<std::string> expected =
            std::string(c.asked) == "reaction 0 0" ? std::vector<std::string>{} : std::vector<std::string>{c.asked};
        EXPECT_EQ(p.asked, expected) << "pp " << c.pp << " effect " << c.effect;
    }
}

TEST(ChooseReactionTest, TheReactionPoolStopsAtZeroInsteadOfWrapping) {
    {
        // A reaction option of the close-combat category passes on its own pool but is paid from
        // the reaction pool: 2 - 4 would wrap to 254.
        PlayerAmbush p;
        CombatOptionRecord& o = CombatOptionTable[22];
        o.category = kOptionMelee;
        o.cost = 15;  // all the PP
        // The first pool holds 10, which covers the 4 points and lets the option be offered. The
        // third holds 2, so paying 4 from it must stop at 0.
        p.a.defender.optionPoints = {10, 0, 2};
        EXPECT_EQ(p.Choose(), 1);
        EXPECT_EQ(p.a.defender.optionPoints[2], 0);
        EXPECT_EQ(p.a.defender.pp, 0);
    }
    {
        // The same for the AI.
        Ambush a({19});
        CombatOptionTable[19].category = kOptionMelee;
        a.defender.optionPoints = {10, 0, 3};
        ScriptedRandom script({ScriptedRandom::Below100(0)});
        EXPECT_EQ(a.s.f.Control().ChooseReaction(a.attacker, a.defender), 1);
        EXPECT_EQ(a.defender.optionPoints[2], 0);
        // The option's own pool is a test of entry and nothing is taken from it: it stays at 10
        // while the reaction pool goes from 3 to 0.
        EXPECT_EQ(a.defender.optionPoints[0], 10);
    }
}

// ---- reaction rounds

// A model of the AI's rounds over the reactors with bows only: each waiting reactor fires on a
// draw below 50, its shot drawing its die, its roll and, past a miss, the wear roll of its first
// cell; the draws the whole reaction takes.
int ModelDraws(std::uint16_t seed, int reactors, int hitValue, int& rounds) {
    // The walk below reads this list without a bounds test, so it has to be longer than the
    // longest run. Three reactors need at most 3 x 3 draws for their shots, and the rest is left
    // for chances.
    const std::vector<std::uint32_t> d = DrawsFrom(seed, 2000);
    std::size_t at = 0;
    int waiting = reactors;
    rounds = 0;
    std::vector<bool> used(static_cast<std::size_t>(reactors), false);
    while (waiting > 0) {
        ++rounds;
        for (int i = 0; i < reactors; ++i) {
            // A reactor that has fired takes no more draws in later rounds. Skipping it before the
            // index moves on keeps the model in step.
            if (used[static_cast<std::size_t>(i)]) continue;
            if (d[at++] % 100 >= 50) continue;
            ++at;  // the die
            // The remainder 0 to 99 becomes a roll of 1 to 100. The die is drawn before this roll,
            // also for a shot that then misses.
            const HitOutcome outcome = RollOutcome(hitValue, static_cast<int>(d[at++] % 100) + 1);
            if (outcome != HitOutcome::Miss) ++at;  // wear: a fumble, or a hit the armour stops
            used[static_cast<std::size_t>(i)] = true;
            --waiting;
        }
    }
    return static_cast<int>(at);
}

TEST(ReactionFireTest, EveryListedEnemyReactsOnceInRandomRoundsAndTheMoverPays) {
    int severalRounds = 0;
    for (int i = 0; i < 60; ++i) {
        const std::uint16_t seed = testsupport::SpreadSeed(i);
        Skirmish s;
        s.f.Control().phase = GameControl::kPhasePlayerTurn;
        UnitRecord& mover = s.Mover(1, kPlayerMachine);
        UnitRecord& a = s.Reactor(90, kEnemyMachine, 5, 8);
        UnitRecord& b = s.Reactor(95, kEnemyMachine, 8, 5);
        UnitRecord& c = s.Reactor(120, kEnemyMachine, 2, 5);
        s.Reactor(130, kEnemyMachine, 11, 11);  // out of range: never listed
        int rounds = 0;
        // The model runs on its own list of draws, and g_randomState is set to the seed after it
        // and after the setup, so the reaction starts from the very first draw that the model
        // used.
        const int draws = ModelDraws(seed, 3, 50, rounds);
        severalRounds += rounds > 1;
        g_randomState = seed;
        ASSERT_EQ(s.f.Control().ReactionFire(mover, 1), 1) << "seed " << seed;
        ASSERT_EQ(DrawsBetween(seed, g_randomState, 3000), draws) << "seed " << seed;
        // However many rounds a reactor waited and whether or not it hit, it pays once: 40 - 10 =
        // 30 PP and one round of ammunition.
        for (UnitRecord* r : {&a, &b, &c}) {
            ASSERT_EQ(r->pp, 40 - 5 * 2) << "seed " << seed << ": 5 x the attack cost, once";
            ASSERT_EQ(r->weapons[0].ammunition, 9) << "seed " << seed;
        }
        ASSERT_EQ(s.f.Unit(130).pp, 40);
        ASSERT_EQ(mover.ap, 40 - 3 * 4) << "seed " << seed << ": 4 AP per reaction to a combat move";
    }
    EXPECT_GT(severalRounds, 0) << "some seeds let a reactor wait a round";
}

TEST(ReactionFireTest, TheMoverPaysByTheKindOfItsMove) {
    // Indexed by the move type handed to ReactionFire. Types 0 and 5 cost the mover nothing, and
    // type 2 with two reactors costs 2 x 2, leaving 36 of 40 AP.
    const int perReaction[] = {0, 4, 2, 1, 4, 0};
    for (int type = 0; type <= 5; ++type) {
        Skirmish s;
        s.f.Control().phase = GameControl::kPhasePlayerTurn;
        UnitRecord& mover = s.Mover(1, kPlayerMachine);
        s.Reactor(90, kEnemyMachine, 5, 8);
        s.Reactor(91, kEnemyMachine, 8, 5);
        // The seed has no bearing on the result: the rounds go on until both archers have fired,
        // so the number of reactions is 2 whatever is drawn.
        g_randomState = 7;
        EXPECT_EQ(s.f.Control().ReactionFire(mover, type), 1);
        EXPECT_EQ(mover.ap, 40 - 2 * perReaction[type]) << "type " << type;
    }
    {
        // The mover's AP stop at 0.
        Skirmish s;
        s.f.Control().phase = GameControl::kPhasePlayerTurn;
        UnitRecord& mover = s.Mover(1, kPlayerMachine);
        // Two reactions to a combat move cost 2 x 4 = 8 AP, more than the 5 the mover has.
        mover.ap = 5;
        s.Reactor(90, kEnemyMachine, 5, 8);
        s.Reactor(91, kEnemyMachine, 8, 5);
        s.f.Control().ReactionFire(mover, 1);
        EXPECT_EQ(mover.ap, 0);
    }
}

TEST(ReactionFireTest, NoReactionToAnUnseenUnitOrOneThePlayerStoppedReactingTo) {
    for (const bool unseen : {true, false}) {
        Skirmish s;
        s.f.Control().phase = GameControl::kPhasePlayerTurn;
        UnitRecord& mover = s.Mover(1, kPlayerMachine);
        if (unseen) {
            mover.findState = 0;
        } else {
            mover.turnFlag = 1;
        }
        // An archer 3 cells away that could well fire, so the return value of 0 comes from the
        // state of the mover and not from a lack of reactors.
        UnitRecord& r = s.Reactor(90, kEnemyMachine, 5, 8);
        g_randomState = 1;
        EXPECT_EQ(s.f.Control().ReactionFire(mover, 1), 0);
        EXPECT_EQ(g_randomState, 1);
        EXPECT_EQ(r.pp, 40);
        EXPECT_EQ(mover.ap, 40);
    }
    {
        // Nobody in reach: nothing happens either.
        Skirmish s;
        UnitRecord& mover = s.Mover(1, kPlayerMachine);
        s.Reactor(90, kEnemyMachine, 11, 11);
        EXPECT_EQ(s.f.Control().ReactionFire(mover, 1), 0);
        EXPECT_EQ(mover.ap, 40);
    }
}

TEST(ReactionFireTest, AReactorWithoutAWeaponDrawsOnlyItsMagicChance) {
    // The first draw below 50: the spell goes at once, one draw in all. A weapon chance drawn
    // first would have spent it.
    for (const bool first : {true, false}) {
        Skirmish s;
        s.f.Control().phase = GameControl::kPhasePlayerTurn;
        UnitRecord& mover = s.Mover(1, kPlayerMachine);
        UnitRecord& caster = s.Reactor(90, kEnemyMachine, 5, 8, 0);
        caster.magic[3] = kSpell;
        // 49 reacts, 50 waits.
        ScriptedRandom script;
        if (!first) script.Then({ScriptedRandom::Below100(50)});
        // If the first draw is 50, the caster waits and is asked again in the next round, so the
        // script has two values. Either way the reaction ends with the same single payment.
        script.Then({ScriptedRandom::Below100(49)});
        EXPECT_EQ(s.f.Control().ReactionFire(mover, 3), 1);
        EXPECT_TRUE(script.AllUsed()) << script.Used() << " draws, " << script.Overdrawn() << " past the script";
        EXPECT_EQ(caster.pp, 40 - 5 * 2) << "5 x the spell's AP cost";
        EXPECT_EQ(caster.supply, 100 - 6);
        EXPECT_EQ(mover.ap, 40 - 1);
    }
}

// A reaction spell of a target kind that reaches the unit but has no cells to be cast on (4) is
// listed; when its reactor's turn comes it is not cast and costs nothing, and the entry is
// done, so the rounds end instead of waiting for it for ever.
TEST(ReactionFireTest, AReactionSpellWithNoCellsToGoToEndsItsEntryWithoutACast) {
    Skirmish s;
    s.f.Control().phase = GameControl::kPhasePlayerTurn;
    UnitRecord& mover = s.Mover(1, kPlayerMachine);
    UnitRecord& caster = s.Reactor(90, kEnemyMachine, 5, 8, 0);
    MagicTable[kSpell].targetKind = 4;
    caster.magic[0] = kSpell;
    AttackerList list{};
    // Being listed is the precondition of this test. Without the check, a result of 0 from
    // ReactionFire could just as well mean that the caster was never considered.
    ASSERT_EQ(s.f.Control().ListAttackersOf(mover, list), 1);
    // One value for one chance: were the entry left open after the failed cast, the next round
    // would ask for a draw past the script.
    ScriptedRandom script({ScriptedRandom::Below100(0)});  // the magic chance, taken
    EXPECT_EQ(s.f.Control().ReactionFire(mover, 1), 0) << "nobody reacted";
    EXPECT_TRUE(script.AllUsed()) << script.Used() << " draws, " << script.Overdrawn() << " past the script";
    EXPECT_EQ(caster.pp, 40);
    EXPECT_EQ(caster.supply, 100);
    EXPECT_EQ(mover.ap, 40);
}

// Bows whose shots strike every cell around the unit: the first archer's shot brings down a
// fragile archer standing next to the unit before that one's turn comes. A fallen archer does not
// shoot; the rounds end all the same. Every draw is 0: each chance is taken and each shot is a
// critical.
TEST(ReactionFireTest, AReactorThatFallsBeforeItsTurnDoesNotReact) {
    Skirmish s;
    s.f.Control().phase = GameControl::kPhasePlayerTurn;
    WeaponTable[kBow].areaRadius = 1;
    // Only the archers lose their armour. The mover is a player's machine and keeps its 60, so the
    // same critical brings down the neighbour and leaves the mover standing.
    MachineTable[kEnemyMachine].armour = 0;
    UnitRecord& mover = s.Mover(1, kPlayerMachine);
    UnitRecord& first = s.Reactor(90, kEnemyMachine, 5, 8);
    UnitRecord& fragile = s.Reactor(91, kEnemyMachine, 6, 5);
    // The bow's area has radius 1 around the mover's cell, so the fragile archer has to stand at
    // distance 1 to be struck.
    ASSERT_EQ(hex::Distance({5, 5}, {6, 5}), 1);
    fragile.hp = 1;
    AttackerList list{};
    // Both archers are on the list when the reaction begins. The list alone therefore does not
    // tell who may still fire, and a reactor's state must be looked at again when its turn comes.
    ASSERT_EQ(s.f.Control().ListAttackersOf(mover, list), 2);
    ScriptedRandom zeros;
    EXPECT_EQ(s.f.Control().ReactionFire(mover, 1), 1);
    EXPECT_EQ(first.pp, 40 - 5 * 2) << "the first archer shot";
    EXPECT_EQ(fragile.hp, 0);
    EXPECT_EQ(fragile.pp, 40) << "a fallen archer does not shoot";
    EXPECT_EQ(fragile.weapons[0].ammunition, 10);
    EXPECT_EQ(mover.ap, 40 - 4) << "one reaction paid";
}

// The reaction's PP are 5 x the attack cost of the weapon that fired, also when the shot wore
// that weapon away (an emptied slot would cost nothing). Every draw is 0: the chance is taken,
// the shot is a critical the mover's armour stops, and the wear roll of 1 beats reliability 0.
TEST(ReactionFireTest, AShotThatWearsItsWeaponAwayIsStillPaidFor) {
    Skirmish s;
    s.f.Control().phase = GameControl::kPhasePlayerTurn;
    WeaponTable[kBow].reliability = 0;
    UnitRecord& mover = s.Mover(1, kPlayerMachine);
    UnitRecord& archer = s.Reactor(90, kEnemyMachine, 5, 8);
    // A single point of durability is left, so one failed wear roll empties the slot. The price of
    // the shot must be known before the shot is carried out.
    archer.weapons[0].durability = 1;
    ScriptedRandom zeros;
    EXPECT_EQ(s.f.Control().ReactionFire(mover, 1), 1);
    EXPECT_EQ(archer.weapons[0].weapon, 0) << "the bow was lost";
    EXPECT_EQ(archer.pp, 40 - 5 * 2);
    EXPECT_EQ(mover.hp, 100);
}

TEST(ReactionFireTest, ASpellFromAWeaponSpendsAChargeAndNeedsOne) {
    for (const int charges : {2, 1, 0}) {
        Skirmish s;
        s.f.Control().phase = GameControl::kPhasePlayerTurn;
        UnitRecord& mover = s.Mover(1, kPlayerMachine);
        // The wand has neither a die nor a bonus, so it is no weapon to react with, and the caster
        // has no spells in its own slots. What remains is the wand's spell, and that depends on
        // the charges set here.
        UnitRecord& caster = s.Reactor(90, kEnemyMachine, 5, 8, kWand);
        caster.weapons[0].spellCharges = static_cast<std::uint8_t>(charges);
        AttackerRecord record;
        // The search on its own must not use up a charge: starting from 2, the count after the
        // search and the reaction together is 1.
        EXPECT_EQ(s.f.Control().FindMagicAgainst(caster, mover, record), charges > 0 ? 1 : 0) << charges;
        const int reacted = s.f.Control().ReactionFire(mover, 1);
        EXPECT_EQ(reacted, charges > 0 ? 1 : 0) << charges;
        EXPECT_EQ(caster.weapons[0].spellCharges, charges > 0 ? charges - 1 : 0) << charges;
        EXPECT_EQ(caster.supply, 100) << "a weapon's spell takes no supply";
        EXPECT_EQ(caster.pp, charges > 0 ? 40 - 5 * 3 : 40) << charges;
    }
}

TEST(ReactionFireTest, ThePlayerPicksTheReactorsThroughTheDialogs) {
    Skirmish s;
    s.f.Control().phase = GameControl::kPhaseEnemyTurn;
    UnitRecord& mover = s.Mover(90, kEnemyMachine);
    UnitRecord& archer = s.Reactor(4, kPlayerMachine, 5, 8);
    UnitRecord& caster = s.Reactor(7, kPlayerMachine, 8, 5, 0);
    caster.magic[0] = kSpell;
    std::vector<std::string> log;
    // A pick is 100 plus the unit number and a way is 1 for the weapon or 6 for magic. The last
    // two picks are spares, and finding them still there at the end proves that no further dialog
    // was opened.
    std::vector<int> picks = {100 + 4, 100 + 7, 100 + 4, 1};
    std::vector<int> ways = {1, 6};
    s.f.Services().chooseReactor = [&](UnitRecord& actor, const AttackerRecord* list, int count) {
        EXPECT_EQ(&actor, &mover);
        log.push_back("pick of " + std::to_string(count));
        // The list is indexed by unit number. These checks run at both calls, so the entry of unit
        // 4 still carries its weapon flag after it has reacted; what falls is the count, from 2 to
        // 1.
        EXPECT_EQ(list[4].hasWeapon, 1);
        EXPECT_EQ(list[7].hasMagic, 1);
        const int pick = picks.front();
        picks.erase(picks.begin());
        return pick;
    };
    s.f.Services().chooseWeaponOrMagic = [&](const AttackerRecord& r) {
        log.push_back("way of " + std::to_string(r.unit));
        const int way = ways.front();
        ways.erase(ways.begin());
        return way;
    };
    // Weapon and spell choices count from 1 as well: 1 is the archer's bow in slot 0 and the
    // caster's spell in magic slot 0.
    s.f.Services().chooseWeapon = [&](UnitRecord&, UnitRecord&) { return 1; };
    s.f.Services().chooseMagic = [&](UnitRecord&, UnitRecord&) { return 1; };
    g_randomState = 1;
    EXPECT_EQ(s.f.Control().ReactionFire(mover, 2), 1);
    // Once both have reacted the list is spent and nobody is asked again.
    EXPECT_EQ(log, (std::vector<std::string>{"pick of 2", "way of 4", "pick of 1", "way of 7"}));
    EXPECT_EQ(picks, (std::vector<int>{104, 1}));
    EXPECT_EQ(archer.pp, 30);
    EXPECT_EQ(archer.weapons[0].ammunition, 9);
    EXPECT_EQ(caster.pp, 30);
    EXPECT_EQ(mover.ap, 40 - 2 * 2);
}

TEST(ReactionFireTest, ThePlayersStopAndCancelsEndOrSkip) {
    struct Case {
        const char* name;
        std::vector<int> picks;
        std::vector<int> ways;
        int weaponRow;
        int magicId;
        int reacted;
    };
    // The picks end with 1 where the player is expected to be asked again after a cancel or a
    // useless choice. In the last row unit 4 is picked twice but there is one way only, since a
    // unit that has reacted must not be offered its weapon again.
    const Case cases[] = {
        {"stop at once", {1}, {}, 1, 0, 0},
        {"stop with 2", {2}, {}, 1, 0, 0},
        {"another answer below 100", {50}, {}, 1, 0, 0},
        {"a pick past the list", {100 + 256}, {}, 1, 0, 0},
        {"a pick of a unit not listed", {100 + 6}, {}, 1, 0, 0},
        {"cancel, then stop", {104, 1}, {2}, 1, 0, 0},
        {"no weapon chosen", {104, 1}, {1}, 0, 0, 0},
        {"a weapon that cannot fire chosen", {104, 1}, {1}, 2, 0, 0},
        {"an empty spell slot chosen", {104, 1}, {6}, 1, 5, 0},
        {"a weapon's spell without charges chosen", {104, 1}, {6}, 1, 102, 0},
        {"the weapon", {104, 1}, {1}, 1, 0, 1},
        {"then a unit that has reacted", {104, 104}, {1}, 1, 0, 1},
    };
    for (const Case& c : cases) {
        Skirmish s;
        s.f.Control().phase = GameControl::kPhaseEnemyTurn;
        UnitRecord& mover = s.Mover(90, kEnemyMachine);
        UnitRecord& archer = s.Reactor(4, kPlayerMachine, 5, 8);
        // This second weapon serves two cases: weapon row 2 chooses it although it has no
        // ammunition, and magic choice 102 names its spell although it has no charges. Both must
        // be refused without any cost.
        s.f.Arm(archer, 1, kWand, 0).ammunition = 0;
        s.Reactor(5, kPlayerMachine, 8, 5);  // a second archer keeps the list from running out
        std::vector<int> picks = c.picks;
        std::vector<int> ways = c.ways;
        s.f.Services().chooseReactor = [&](UnitRecord&, const AttackerRecord*, int) {
            // Once the script is used up the player stops, so a case that is asked once more than
            // planned ends instead of reading from an empty vector.
            if (picks.empty()) return 1;
            const int p = picks.front();
            picks.erase(picks.begin());
            return p;
        };
        s.f.Services().chooseWeaponOrMagic = [&](const AttackerRecord&) {
            // There is no such fallback here: front on an empty vector is undefined behaviour, so
            // a case must list a way for each pick that gets as far as this dialog.
            const int w = ways.front();
            ways.erase(ways.begin());
            return w;
        };
        s.f.Services().chooseWeapon = [&](UnitRecord&, UnitRecord&) { return c.weaponRow; };
        s.f.Services().chooseMagic = [&](UnitRecord&, UnitRecord&) { return c.magicId; };
        EXPECT_EQ(s.f.Control().ReactionFire(mover, 1), c.reacted) << c.name;
        EXPECT_EQ(archer.pp, c.reacted ? 30 : 40) << c.name;
        EXPECT_EQ(mover.ap, c.reacted ? 36 : 40) << c.name;
        // Empty picks show that a cancel leads back to the choice of a reactor. If it ended the
        // reaction, the closing 1 would be left over.
        EXPECT_TRUE(picks.empty()) << c.name;
    }
}

// ---- who is listed, with what

TEST(ListAttackersOfTest, TheOtherSidesFreeUnitsThatReach) {
    Skirmish s;
    s.f.Control().phase = GameControl::kPhasePlayerTurn;
    UnitRecord& target = s.Mover(1, kPlayerMachine);
    s.Reactor(90, kEnemyMachine, 5, 8);
    s.Reactor(91, kEnemyMachine, 8, 5).frozen = 1;            // cannot act
    s.Reactor(92, kEnemyMachine, 11, 11);                     // out of reach
    s.Reactor(4, kPlayerMachine, 5, 7);                       // the same side
    s.Reactor(93, kEnemyMachine, 2, 5, 0).magic[0] = kSpell;  // a spell only
    UnitRecord& both = s.Reactor(94, kEnemyMachine, 6, 6);
    both.magic[21] = kSpell;
    AttackerList list{};
    EXPECT_EQ(s.f.Control().ListAttackersOf(target, list), 3);
    // The fields compared are the unit, the weapon flag, the magic flag, the weapon slot and the
    // magic slot, then one that stays 0 here. Unit 94 has both flags and its spell in slot 21.
    EXPECT_EQ(list[90], (AttackerRecord{90, 1, 0, 0, 0, 0}));
    EXPECT_EQ(list[93], (AttackerRecord{93, 0, 1, 0, 0, 0}));
    EXPECT_EQ(list[94], (AttackerRecord{94, 1, 1, 0, 21, 0}));
    // A unit that is passed over leaves its entry blank. As the list is indexed by unit number,
    // the entries in use are not packed together at the front.
    for (const int n : {91, 92, 4}) EXPECT_EQ(list[static_cast<std::size_t>(n)], AttackerRecord{}) << n;

    // An enemy under Monster Control draws no reaction in the player's turn.
    UnitRecord& controlled = s.f.Place(100, kEnemyMachine, 3, 3);
    controlled.controlTurns = 2;
    AttackerList none{};
    EXPECT_EQ(s.f.Control().ListAttackersOf(controlled, none), 0);
    s.f.Control().phase = GameControl::kPhaseEnemyTurn;
    // The one reactor is the archer on (5, 7), 4 cells from (3, 3). The enemy's archers do not
    // count, because the controlled unit is still of their side by its machine, and unit 1 has no
    // weapon.
    EXPECT_EQ(s.f.Control().ListAttackersOf(controlled, none), 1) << "outside the player's turn unit 4 reacts";
    EXPECT_EQ(none[4].hasWeapon, 1);
}

TEST(FindWeaponAgainstTest, TheFirstSlotInRangeThatCanFireAndBePaid) {
    struct Case {
        const char* name;
        std::function<void(Skirmish&, UnitRecord&)> change;
        int found;
        int slot;
    };
    // The reactor on (5, 8) stands 3 cells from the target. That is beyond the sword's range of 1,
    // below a minimum of 4 and above a maximum of 2. The bow's reaction price is 5 x 2 = 10, so 9
    // PP fail and 10 pass, and maxPp is held to the same limit.
    const Case cases[] = {
        {"the bow in slot 0", [](Skirmish&, UnitRecord&) {}, 1, 0},
        {"a sword before it, out of range",
         [](Skirmish& s, UnitRecord& u) {
             s.f.Arm(u, 0, kSword);
             s.f.Arm(u, 1, kBow, 2);
         },
         1, 1},
        {"PP below 5 x the cost", [](Skirmish&, UnitRecord& u) { u.pp = 9; }, 0, 0},
        {"maxPp below 5 x the cost", [](Skirmish&, UnitRecord& u) { u.maxPp = 9; }, 0, 0},
        {"PP of exactly 5 x the cost", [](Skirmish&, UnitRecord& u) { u.pp = u.maxPp = 10; }, 1, 0},
        {"a stowed bow", [](Skirmish&, UnitRecord& u) { u.weapons[0].hand = 0; }, 0, 0},
        {"too close", [](Skirmish&, UnitRecord&) { WeaponTable[kBow].minRange = 4; }, 0, 0},
        {"too far", [](Skirmish&, UnitRecord&) { WeaponTable[kBow].maxRange = 2; }, 0, 0},
    };
    for (const Case& c : cases) {
        Skirmish s;
        UnitRecord& target = s.Mover(1, kPlayerMachine);
        UnitRecord& u = s.Reactor(90, kEnemyMachine, 5, 8);
        c.change(s, u);
        AttackerRecord record;
        EXPECT_EQ(s.f.Control().FindWeaponAgainst(u, target, record), c.found) << c.name;
        EXPECT_EQ(record.hasWeapon, c.found) << c.name;
        // The slot stays 0 when nothing is found, which is also the number of a real slot. A
        // caller has to look at the return value or at hasWeapon before using it.
        EXPECT_EQ(record.weaponSlot, c.slot) << c.name;
    }
}

TEST(FindMagicAgainstTest, ReactionSpellsTheUnitCanPayFor) {
    struct Case {
        const char* name;
        std::function<void(Skirmish&, UnitRecord&)> change;
        int magicSlot;  // -1 none
    };
    // Slots of the unit's own magic are numbered as they are, and a spell in a weapon is 100 plus
    // the weapon slot, so slot 2 gives 102. The failing rows miss by one where they can: 5 supply
    // against 6, 9 PP against 10, and 19 PP against 5 x 4 = 20 on effect 26.
    const Case cases[] = {
        {"a spell slot", [](Skirmish&, UnitRecord& u) { u.magic[4] = kSpell; }, 4},
        {"spell slots before weapons",
         [](Skirmish& s, UnitRecord& u) {
             u.magic[20] = kSpell;
             s.f.Arm(u, 1, kWand, 0).spellCharges = 3;
         },
         20},
        {"a weapon's spell", [](Skirmish& s, UnitRecord& u) { s.f.Arm(u, 2, kWand, 0).spellCharges = 3; }, 102},
        {"a weapon's spell without charges", [](Skirmish& s, UnitRecord& u) { s.f.Arm(u, 2, kWand, 0); }, -1},
        {"refusing magic",
         [](Skirmish&, UnitRecord& u) {
             u.magic[4] = kSpell;
             u.refusingMagic = 1;
         },
         -1},
        {"no reaction flag",
         [](Skirmish&, UnitRecord& u) {
             u.magic[4] = kSpell;
             MagicTable[kSpell].reaction = 0;
         },
         -1},
        {"short of supply",
         [](Skirmish&, UnitRecord& u) {
             u.magic[4] = kSpell;
             u.supply = 5;
         },
         -1},
        {"short of PP (5 x the AP cost)",
         [](Skirmish&, UnitRecord& u) {
             u.magic[4] = kSpell;
             u.pp = 9;
         },
         -1},
        {"a doubled cost on effect 26",
         [](Skirmish& s, UnitRecord& u) {
             u.magic[4] = kSpell;
             u.pp = 19;
             s.f.State(u.cellX, u.cellY).effectType = 26;
         },
         -1},
        {"out of range",
         [](Skirmish&, UnitRecord& u) {
             u.magic[4] = kSpell;
             MagicTable[kSpell].range = 2;
         },
         -1},
    };
    for (const Case& c : cases) {
        Skirmish s;
        UnitRecord& target = s.Mover(1, kPlayerMachine);
        UnitRecord& u = s.Reactor(90, kEnemyMachine, 5, 8, 0);
        c.change(s, u);
        AttackerRecord record;
        EXPECT_EQ(s.f.Control().FindMagicAgainst(u, target, record), c.magicSlot >= 0 ? 1 : 0) << c.name;
        // With no spell found the record keeps magicSlot 0, so the -1 of the table is raised to 0
        // for this comparison. The return value is what tells "none" from slot 0.
        EXPECT_EQ(record.magicSlot, std::max(c.magicSlot, 0)) << c.name;
    }
}

TEST(CanWeaponReachTest, RangesAndTheHeightStepOfCloseWeapons) {
    struct Case {
        const char* name;
        std::uint8_t weapon;
        int targetX;
        std::uint8_t targetGround;
        int reach;
    };
    // The unit stands at (4, 4) on ground 10.
    const Case cases[] = {
        {"a sword next door", kSword, 5, 10, 1},     {"a sword one step up", kSword, 5, 11, 1},
        {"a sword one step down", kSword, 5, 9, 1},  {"a sword two steps up", kSword, 5, 12, 0},
        {"a sword two steps down", kSword, 5, 8, 0}, {"a sword two cells away", kSword, 6, 10, 0},
        {"a bow two steps up", kBow, 6, 12, 1},      {"a bow too close", kBow, 4, 10, 0},
    };
    for (const Case& c : cases) {
        Skirmish s;
        UnitRecord& u = s.Reactor(1, kPlayerMachine, 4, 4, c.weapon);
        s.f.Ground(c.targetX, 4, c.targetGround);
        UnitRecord& t = s.f.Place(90, kEnemyMachine, c.targetX, 4);
        EXPECT_EQ(s.f.Control().CanWeaponReach(u, &t, 0), c.reach) << c.name;
        // Without a target there is no distance, height or line to test, and the answer is 1 even
        // for the weapons that could not reach the unit placed above.
        EXPECT_EQ(s.f.Control().CanWeaponReach(u, nullptr, 0), 1) << c.name;
    }
    {
        // A wall between the two blocks the line of fire.
        Skirmish s;
        UnitRecord& u = s.Reactor(1, kPlayerMachine, 4, 4);
        UnitRecord& t = s.f.Place(90, kEnemyMachine, 8, 4);
        // The same shot is tested before the wall goes up. The distance of 4 is within the bow's 1
        // to 6, so the 0 that follows can come from the wall alone.
        EXPECT_EQ(s.f.Control().CanWeaponReach(u, &t, 0), 1);
        for (int y = 2; y <= 6; ++y) testsupport::PutObstacle(s.f.Map(), 6, y, 40, kIndestructible, kObstacleSolid);
        EXPECT_EQ(s.f.Control().CanWeaponReach(u, &t, 0), 0);
    }
}

TEST(CanMagicReachTest, RangeLinesAndTargetKinds) {
    struct Case {
        int kind;
        int range;
        bool unseen;  // the target is an enemy the caster's side has not found
        bool walled;  // a wall stands between
        int reach;
    };
    // The target is 4 cells away, so range 2 falls short. Range 31 lets kinds 1 and 3 reach past a
    // wall, and kind 3 an unseen enemy too, but kind 8 stays blocked by the wall at the same
    // range. Kinds 0 and 6 do not reach even a target in plain view.
    const Case cases[] = {
        {1, 10, false, false, 1}, {1, 10, false, true, 0},  {1, 31, false, true, 1},  {1, 2, false, false, 0},
        {4, 10, false, true, 0},  {5, 31, true, true, 1},   {8, 31, false, true, 0},  {8, 10, true, false, 1},
        {2, 10, false, false, 1}, {2, 10, true, false, 0},  {3, 10, true, false, 0},  {3, 31, true, true, 1},
        {3, 10, false, true, 0},  {6, 10, false, false, 0}, {0, 31, false, false, 0},
    };
    for (const Case& c : cases) {
        Skirmish s;
        UnitRecord& u = s.Reactor(1, kPlayerMachine, 4, 4, 0);
        UnitRecord& t = s.f.Place(90, kEnemyMachine, 8, 4);
        if (c.unseen) t.findState = 0;
        if (c.walled) {
            // The wall covers five rows of column 6, not just row 4, so that the line from (4, 4)
            // to (8, 4) cannot pass beside it.
            for (int y = 2; y <= 6; ++y) testsupport::PutObstacle(s.f.Map(), 6, y, 40, kIndestructible, kObstacleSolid);
        }
        MagicRecord& m = s.f.Spell(50, static_cast<std::uint8_t>(c.kind), static_cast<std::uint8_t>(c.range));
        EXPECT_EQ(s.f.Control().CanMagicReach(u, &t, m, -1), c.reach)
            << "kind " << c.kind << " range " << c.range << (c.unseen ? " unseen" : "") << (c.walled ? " walled" : "");
    }
    {
        // Kinds 2 and 3 reach an unseen unit of the caster's own side.
        Skirmish s;
        UnitRecord& u = s.Reactor(1, kPlayerMachine, 4, 4, 0);
        UnitRecord& friendUnit = s.f.Place(4, kPlayerMachine, 8, 4);
        friendUnit.findState = 0;
        EXPECT_EQ(s.f.Control().CanMagicReach(u, &friendUnit, s.f.Spell(50, 3, 10), -1), 1);
    }
}

TEST(MakeMagicAreaTest, TheCellsOfEachTargetKind) {
    Skirmish s;
    UnitRecord& caster = s.Reactor(1, kPlayerMachine, 4, 4, 0);
    UnitRecord& target = s.f.Place(90, kEnemyMachine, 7, 7);
    MachineTable[kPlayerMachine].sorcery = 45;  // reach code 16: 45 / 15 = 3 targets
    struct Case {
        int kind;
        int reachCode;
        int cells;  // -1: no list
    };
    // Kinds 1 and 8 with code 1 give the target's cell and its six neighbours, 7 in all, and code
    // 0 gives the cell alone. Kind 2 turns code 16 into a number of targets, 3 here, while kind 3
    // stays at one cell with the same code.
    const Case cases[] = {{1, 1, 7}, {1, 0, 1}, {2, 16, 3}, {2, 1, 1}, {3, 16, 1}, {8, 1, 7}, {4, 1, -1}, {0, 1, -1}};
    for (const Case& c : cases) {
        MagicRecord& m = s.f.Spell(50, static_cast<std::uint8_t>(c.kind), 10);
        m.reachCode = static_cast<std::uint8_t>(c.reachCode);
        const std::unique_ptr<CCellList> cells = s.f.Control().MakeMagicArea(caster, target, m, -1);
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " code " << c.reachCode);
        if (c.cells < 0) {
            EXPECT_EQ(cells, nullptr);
            // For kinds 4 and 0 a null list is the right result, and the checks below would
            // dereference it. ReactionFire meets the same null when it ends an entry without a
            // cast.
            continue;
        }
        ASSERT_NE(cells, nullptr);
        EXPECT_EQ(cells->GetSize(), c.cells);
        EXPECT_NE(cells->Find(7, 7), nullptr);
        // For kind 2 the size is a number of targets, not of different cells: with code 16 the
        // cell (7, 7) is in the list three times, so the list must not drop duplicates.
        if (c.kind == 2) {
            for (const CellRecord* r : cells->Records()) EXPECT_EQ(r->Point(), (plat::POINT{7, 7}));
        }
    }
    {
        // Kind 2 with no count from its reach code (0 / 15) still names the target's cell once.
        MachineTable[kPlayerMachine].sorcery = 10;
        MagicRecord& m = s.f.Spell(50, 2, 10);
        m.reachCode = 16;
        EXPECT_EQ(s.f.Control().MakeMagicArea(caster, target, m, -1)->GetSize(), 1);
    }
}

}  // namespace
