// The enemy AI's spells on small battles with scripted draws: a spell from a slot before an item,
// the 40 % draw of every holder tried, the targets of each kind with the rule for a unit picked
// twice, the dispel's score, the healing's need and the summons that only the party's triples
// cast.
#include <gtest/gtest.h>

#include "battle/rules/UnitTables.h"
#include "battle/turns/AiDecisions.h"
#include "battle/turns/AiMagicTargets.h"
#include "battle/turns/AiServices.h"
#include "tests/support/battle/AttackFixture.h"
#include "tests/support/battle/ScriptedRandom.h"

namespace {

using testsupport::AttackFixture;
using testsupport::kTestEnemyMachine;
using testsupport::kTestPlayerMachine;
using testsupport::ScriptedRandom;

constexpr std::uint8_t kWizardArrow = 1;  // first of the attack list's spells on hand here
constexpr std::uint8_t kDispel = 22;
constexpr std::uint8_t kHealLight = 59;
constexpr std::uint8_t kCureLight = 54;
constexpr std::uint8_t kSummonEarth = 44;
constexpr std::uint8_t kShield = 4;
constexpr std::uint8_t kWand = 9;

class AiMagicBattle : public AttackFixture {
public:
    AiMagicBattle() : AttackFixture(16, 16) { SetAiControl(&Control()); }
    ~AiMagicBattle() { SetAiControl(nullptr); }
    AiMagicBattle(const AiMagicBattle&) = delete;
    AiMagicBattle& operator=(const AiMagicBattle&) = delete;

    // An enemy caster at (4, 6) with Wizard Arrow (target kind 2, range 6, 2 AP, 10 supply) in
    // magic slot 0 and a wand carrying it in weapon slot 2, and a found enemy at (7, 6).
    UnitRecord& Caster() {
        MagicRecord& arrow = Spell(kWizardArrow, 2, 6, 2);
        arrow.supplyCost = 10;
        Weapon(kWand, kWeaponThrown).spell = kWizardArrow;
        UnitRecord& u = Place(80, kTestEnemyMachine, 4, 6);
        u.ap = 30;
        u.supply = 100;
        u.magic[0] = kWizardArrow;
        Arm(u, 2, kWand, 0).spellCharges = 3;
        Place(1, kTestPlayerMachine, 7, 6);
        return u;
    }
};

// Which holder casts the attack spell: the slot when its draw comes and it can be paid, else a
// charged item (whose supply is not asked); every holder tried makes one 40 % draw.
TEST(AiMagicTest, ASlotBeforeAnItem) {
    struct Case {
        const char* what;
        int ap;
        int supply;
        std::vector<std::uint32_t> draws;
        int choice;
    };
    const Case cases[] = {
        {"the slot", 30, 100, {0}, 0},
        {"the slot's draw fails: the item", 30, 100, {40, 39}, 102},
        {"the slot cannot pay the supply: the item", 30, 5, {0, 0}, 102},
        {"both draws fail", 30, 100, {99, 40}, -1},
        {"too few AP for either", 2, 100, {0, 0}, -1},
    };
    for (const Case& c : cases) {
        AiMagicBattle f;
        UnitRecord& u = f.Caster();
        u.ap = static_cast<std::uint8_t>(c.ap);
        u.supply = static_cast<std::uint16_t>(c.supply);
        ScriptedRandom random;
        random.Then(c.draws);
        int choice = -1;
        int seen = -1;
        const auto targets = AiChooseMagic(u, 1, choice, seen);
        EXPECT_EQ(targets != nullptr, c.choice >= 0) << c.what;
        if (targets) {
            EXPECT_EQ(choice, c.choice) << c.what;
            EXPECT_EQ(seen, 1) << c.what;
            ASSERT_EQ(targets->GetSize(), 1) << c.what;
            EXPECT_EQ(targets->GetAt(0)->x, 7) << c.what;
        }
        EXPECT_TRUE(random.AllUsed()) << c.what << ": " << random.Used() << " of " << c.draws.size();
    }
}

// Held by magic, refusing magic or under distortion, a unit casts nothing and draws nothing.
TEST(AiMagicTest, UnitsThatCannotCast) {
    struct Case {
        const char* what;
        void (*set)(UnitRecord&);
    };
    const Case cases[] = {
        {"refusing magic", [](UnitRecord& u) { u.refusingMagic = 1; }},
        {"distorted", [](UnitRecord& u) { u.distortionTurns = 2; }},
        {"punished", [](UnitRecord& u) { u.punished = 1; }},
        {"paralysed", [](UnitRecord& u) { u.paralysed = 1; }},
    };
    for (const Case& c : cases) {
        AiMagicBattle f;
        UnitRecord& u = f.Caster();
        c.set(u);
        ScriptedRandom random;
        int choice = -1;
        int seen = 0;
        EXPECT_EQ(AiChooseMagic(u, 1, choice, seen), nullptr) << c.what;
        EXPECT_EQ(random.Used(), 0u) << c.what;
    }
}

// A unit picked in an earlier pass: for an attack spell of kind 2 a 50 % draw lets it be picked
// again when it fails, any other kind leaves it out without a draw; support spells reverse it.
TEST(AiMagicTest, AUnitPickedTwice) {
    struct Case {
        int kind;
        std::vector<std::uint32_t> draws;
        int picks;
    };
    const Case cases[] = {{2, {49}, 1}, {2, {50}, 2}, {3, {}, 1}, {5, {}, 1}};
    for (const Case& c : cases) {
        AiMagicBattle f;
        UnitRecord& u = f.Caster();
        MagicRecord& spell = f.Spell(kWizardArrow, static_cast<std::uint8_t>(c.kind), 6);
        CCellList list;
        list.Add(7, 6);
        list.Add(5, 6);  // empty
        ScriptedRandom random;
        random.Then(c.draws);
        const auto targets = AiAttackMagicTargets(list, u, spell, nullptr, 2);
        ASSERT_NE(targets, nullptr) << c.kind;
        EXPECT_EQ(targets->GetSize(), c.picks) << "kind " << c.kind;
        EXPECT_TRUE(random.AllUsed()) << "kind " << c.kind;
    }
    for (const Case& c : {Case{2, {49}, 1}, Case{2, {50}, 2}, Case{3, {}, 1}}) {
        AiMagicBattle f;
        UnitRecord& u = f.Caster();
        UnitRecord& friendly = f.Place(81, kTestEnemyMachine, 5, 5);
        (void)friendly;
        MagicRecord& spell = f.Spell(kShield, static_cast<std::uint8_t>(c.kind), 6);
        CCellList list;
        list.Add(5, 5);
        ScriptedRandom random;
        random.Then(c.draws);
        const auto targets = AiSupportMagicTargets(list, u, spell, kShield, nullptr, 2);
        ASSERT_NE(targets, nullptr) << c.kind;
        EXPECT_EQ(targets->GetSize(), c.picks) << "support, kind " << c.kind;
        EXPECT_TRUE(random.AllUsed()) << "support, kind " << c.kind;
    }
}

// The attack's pick is the found enemy of lowest HP; an unfound one is never picked.
TEST(AiMagicTest, AttackPicksTheWeakestFoundEnemy) {
    AiMagicBattle f;
    UnitRecord& u = f.Caster();
    f.Place(4, kTestPlayerMachine, 8, 8).hp = 40;
    f.Place(7, kTestPlayerMachine, 9, 8).hp = 30;
    f.Unit(7).findState = 0;
    CCellList list;
    for (const plat::POINT p : {plat::POINT{7, 6}, plat::POINT{8, 8}, plat::POINT{9, 8}}) list.Add(p.x, p.y);
    const auto targets = AiAttackMagicTargets(list, u, MagicTable[kWizardArrow], nullptr, 1);
    ASSERT_NE(targets, nullptr);
    ASSERT_EQ(targets->GetSize(), 1);
    EXPECT_EQ(targets->GetAt(0)->x, 8);
}

// The dispel scores lasting effects laid by the player's side (owner 0) and units that gain from
// losing their states; an area with only effects of another owner scores 0 and is not cast.
TEST(AiMagicTest, DispelScores) {
    struct Case {
        const char* what;
        int owner;
        bool cursedFriend;
        bool cast;
    };
    const Case cases[] = {
        {"an effect of the enemy's own", 1, false, false},
        {"an effect of the player's side", 0, false, true},
        {"a friend better off without its states", 1, true, true},
    };
    for (const Case& c : cases) {
        AiMagicBattle f;
        UnitRecord& u = f.Caster();
        BattleUnitTable[1] = {};
        f.Map().SetUnitAt(7, 6, 0);
        MagicRecord& dispel = f.Spell(kDispel, 3, 6);
        dispel.reachCode = 1;
        f.State(10, 10).effectType = 13;
        f.State(10, 10).effectOwner = static_cast<std::int16_t>(c.owner);
        if (c.cursedFriend) {
            UnitRecord& friendly = f.Place(81, kTestEnemyMachine, 11, 10);
            friendly.poisoned = 3;
        }
        CCellList list;
        list.Add(10, 10);
        ScriptedRandom random;
        const auto targets = AiHindranceMagicTargets(list, u, dispel, kDispel, nullptr, 1);
        EXPECT_EQ(targets != nullptr, c.cast) << c.what;
        EXPECT_EQ(random.Used(), 0u) << c.what;
    }
}

// Healing goes to a unit of the AI side that needs it: wounds at or below half the HP, supply at
// or below 150; the last such unit in the list wins.
TEST(AiMagicTest, HealingNeeds) {
    struct Case {
        std::uint8_t magic;
        int hp;
        int supply;
        bool healed;
    };
    const Case cases[] = {
        {kHealLight, 50, 500, true},
        {kHealLight, 51, 500, false},
        {kCureLight, 100, 150, true},
        {kCureLight, 100, 151, false},
    };
    for (const Case& c : cases) {
        AiMagicBattle f;
        UnitRecord& u = f.Caster();
        UnitRecord& friendly = f.Place(81, kTestEnemyMachine, 5, 5);
        friendly.hp = static_cast<std::uint16_t>(c.hp);
        friendly.supply = static_cast<std::uint16_t>(c.supply);
        MagicRecord& spell = f.Spell(c.magic, 3, 6);
        CCellList list;
        list.Add(7, 6);  // an enemy: never healed
        list.Add(5, 5);
        ScriptedRandom random;
        const auto targets = AiHealingMagicTargets(list, u, spell, c.magic, nullptr, 1);
        EXPECT_EQ(targets != nullptr, c.healed) << int{c.magic} << " hp " << c.hp << " supply " << c.supply;
        if (targets) {
            EXPECT_EQ(targets->GetAt(0)->x, 5);
        }
    }
}

// Summons are cast only by the members of the party's triples (rows 1-72), on the first empty
// cell whose terrain allows them, and not while the caster still has its summoned member.
TEST(AiMagicTest, SummonsOnlyForTheTriples) {
    AiMagicBattle f;
    MagicRecord& summon = f.Spell(kSummonEarth, 6, 4);
    UnitRecord& enemy = f.Place(80, kTestEnemyMachine, 4, 6);
    UnitRecord& member = f.Place(5, kTestPlayerMachine, 10, 10);
    f.Map().terrainTable[1][9] = 1;  // group 1 of the open ground allows a summon
    CCellList list;
    list.Add(10, 10);  // taken
    list.Add(11, 10);
    list.Add(12, 10);
    EXPECT_EQ(AiSupportMagicTargets(list, enemy, summon, kSummonEarth, nullptr, 1), nullptr) << "row 80";
    const auto cells = AiSupportMagicTargets(list, member, summon, kSummonEarth, nullptr, 1);
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->GetAt(0)->x, 11);
    member.secondMemberKind = 1;
    EXPECT_EQ(AiSupportMagicTargets(list, member, summon, kSummonEarth, nullptr, 1), nullptr) << "has one already";
    f.Map().terrainTable[1][9] = 0;
    member.secondMemberKind = 0;
    EXPECT_EQ(AiSupportMagicTargets(list, member, summon, kSummonEarth, nullptr, 1), nullptr) << "ground refuses";
}

// The caster's own spells of kind 8 are not cast while it has their state already; the first
// stage then gives the area around it as the final list (n = 0).
TEST(AiMagicTest, SpellsOnTheCasterItself) {
    AiMagicBattle f;
    UnitRecord& u = f.Place(80, kTestEnemyMachine, 6, 6);
    MagicRecord& shield = f.Spell(kShield, 8, 0);
    shield.reachCode = 1;
    int n = -1;
    const auto area = AiFirstStageTargets(8, u, shield, nullptr, n);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(area->GetSize(), 7);
    u.shieldKind = 1;
    EXPECT_EQ(AiFirstStageTargets(8, u, shield, nullptr, n), nullptr);
    EXPECT_EQ(AiFirstStageTargets(0, u, shield, nullptr, n), nullptr);
    EXPECT_EQ(AiFirstStageTargets(9, u, shield, nullptr, n), nullptr);
    EXPECT_EQ(n, 0);
}

// Buff balance and curable conditions.
TEST(AiMagicTest, StateCounts) {
    UnitRecord u{};
    EXPECT_EQ(AiBuffBalance(u), 1) << "nothing to lose, nothing to gain";
    u.poisoned = 1;
    EXPECT_EQ(AiBuffBalance(u), 0);
    EXPECT_EQ(AiHasCurableCondition(u), 1);
    u.blessed = 1;
    EXPECT_EQ(AiBuffBalance(u), 1);
    u.webTurns = 1;
    u.speed = 2;
    EXPECT_EQ(AiBuffBalance(u), 0);
    UnitRecord clean{};
    EXPECT_EQ(AiHasCurableCondition(clean), 0);
    clean.frozen = 1;
    EXPECT_EQ(AiHasCurableCondition(clean), 1);
}

}  // namespace
