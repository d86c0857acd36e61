// The working copies of the weapon screens: each change of the weapon change screen with its AP
// cost (hands, stowage, discarding, loading and exchanging ammunition), the rows the screen
// shows, the ammunition picker's rows, the hand repair and the moves and swaps of the exchange
// screen, and OK and its checks, reset and cancel on both.
#include "battle/turns/WeaponWork.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "battle/rules/BattleQueries.h"
#include "battle/rules/UnitData.h"
#include "tests/battle/turns/WeaponTestRows.h"
#include "tests/support/battle/BattleFixture.h"

namespace {

using testsupport::kTestPlayerFlyer;
using testsupport::kTestPlayerMachine;
using weapontest::Put;
using weapontest::Row;

// Weapon ids of the tests; ids 1, 4, 9, 13 and 15 are named by their number.
constexpr std::uint8_t kSword = 1;      // cost 3, held in a hand
constexpr std::uint8_t kAxe = 4;        // cost 4
constexpr std::uint8_t kFree = 9;       // cost 0: moves for 2
constexpr std::uint8_t kShield = 13;    // cost 2
constexpr std::uint8_t kHeavy = 15;     // weight 40
constexpr std::uint8_t kBow = 18;       // cost 6, fires arrows
constexpr std::uint8_t kLongBow = 19;   // cost 0, fires arrows
constexpr std::uint8_t kCrossbow = 20;  // cost 8, fires bolts
constexpr std::uint8_t kArrows = 122;   // durability 5, cannot be held
constexpr std::uint8_t kSteel = 124;    // steel arrows, durability 7
constexpr std::uint8_t kBolts = 125;

// The rows are compared byte for byte, so the names are written as escapes and do not depend on
// the encoding of the source. A hex escape swallows hex digits that follow it, so text starting
// with 0-9 or a-f must go into a separate literal.
constexpr char kArrowsName[] = "\x96\xEE\x28\x8B\x7C\x29";  // 矢(弓)
constexpr char kUnequip[] = "           \x91\x95\x94\xf5\x89\xf0\x8f\x9c           ";
constexpr char kDiscard[] = "           \x91\x95\x94\xf5\x94\x6a\x8a\xfc           ";

// Each test starts with the same small weapon table and two units with nothing in the slots it
// uses. A test fills slots with Put, builds a working copy from the unit, changes the copy and
// then looks at the copy, its cost and the unit. The copy is taken at construction, so slots have
// to be filled before that.
class WeaponWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The third argument is the move cost and the fourth says whether a hand can hold the
        // item: 1 for the weapons and the shield, 0 for the ammunition. The optional fifth is the
        // durability in the table, the sixth the weight.
        Row(kSword, kWeaponMelee, 3, 1);
        Row(kAxe, kWeaponMelee, 4, 1);
        Row(kFree, kWeaponMelee, 0, 1);
        Row(kShield, kWeaponShield, 2, 1);
        Row(kHeavy, kWeaponMelee, 3, 1, 2, 40);
        Row(kBow, kWeaponBow, 6, 1);
        Row(kLongBow, kWeaponBow, 0, 1);
        Row(kCrossbow, kWeaponCrossbow, 8, 1);
        Row(kArrows, kWeaponArrow, 0, 0, 5);
        Row(kSteel, kWeaponArrow, 0, 0, 7);
        Row(kBolts, kWeaponBolt, 0, 0, 5);
        // Both pointers refer to records owned by the fixture. Assigning {} to a record clears it
        // in place and keeps the pointer valid, but it also wipes what Place stored there, such as
        // the machine type.
        unit = &f.Place(1, kTestPlayerMachine, 3, 3);
        ally = &f.Place(2, kTestPlayerFlyer, 3, 4);
    }

    // Hand bytes of the slots the screen shows, in slot order: 0 stowed, 1 right, 2 left, 3 both.
    // The record has slots beyond these, which the result leaves out.
    static std::vector<int> Hands(const UnitRecord& u) {
        std::vector<int> hands;
        for (int s = 0; s < kWeaponScreenSlots; ++s) hands.push_back(u.weapons[static_cast<std::size_t>(s)].hand);
        return hands;
    }

    testsupport::BattleFixture f;
    UnitRecord* unit = nullptr;
    UnitRecord* ally = nullptr;
};

// ---- weapon change screen

TEST_F(WeaponWorkTest, HandChangesCostTheMoveCostsOfEveryWeaponMovedAndDiscardingCostsOne) {
    // Slots: 0 axe in the right hand, 1 sword stowed, 2 free weapon stowed, 3 arrows stowed,
    // 4 shield in the left hand, 5 crossbow held in both hands.
    const struct {
        // A change costs the move cost of the weapon that leaves the hand plus that of the one
        // that enters it, and a cost of 0 counts as 2. Axe out and free weapon in is 4 + 2 = 6.
        // Discarding is a flat 1 even for the held axe of cost 4, and a refused change costs
        // nothing.
        const char* what;
        // The lambdas take auto&, and this signature fixes their argument type, so one table can
        // hold calls of different methods.
        std::function<bool(WeaponChangeWork&)> change;
        bool done;
        int cost;
        // Hand bytes of all eight screen slots after the change, so a weapon that moved by mistake
        // shows up as well as the one meant to move.
        std::vector<int> hands;
    } cases[] = {
        {"sword into the right hand: axe out",
         [](auto& w) { return w.TakeIntoHand(kRightHand, 1); },
         true,
         4 + 3,
         {0, 1, 0, 0, 2, 3, 0, 0}},
        {"sword into the left hand: shield out",
         [](auto& w) { return w.TakeIntoHand(kLeftHand, 1); },
         true,
         2 + 3,
         {1, 2, 0, 0, 0, 3, 0, 0}},
        {"a weapon of cost 0 moves for 2",
         [](auto& w) { return w.TakeIntoHand(kRightHand, 2); },
         true,
         4 + 2,
         {0, 0, 1, 0, 2, 3, 0, 0}},
        {"unequip the right hand", [](auto& w) { return w.Unequip(kRightHand); }, true, 4, {0, 0, 0, 0, 2, 3, 0, 0}},
        {"unequip the left hand", [](auto& w) { return w.Unequip(kLeftHand); }, true, 2, {1, 0, 0, 0, 0, 3, 0, 0}},
        {"arrows cannot be held",
         [](auto& w) { return w.TakeIntoHand(kRightHand, 3); },
         false,
         0,
         {1, 0, 0, 0, 2, 3, 0, 0}},
        {"a held weapon is not taken again",
         [](auto& w) { return w.TakeIntoHand(kLeftHand, 0); },
         false,
         0,
         {1, 0, 0, 0, 2, 3, 0, 0}},
        {"an empty slot is not taken",
         [](auto& w) { return w.TakeIntoHand(kRightHand, 7); },
         false,
         0,
         {1, 0, 0, 0, 2, 3, 0, 0}},
        {"no third hand", [](auto& w) { return w.TakeIntoHand(kBothHands, 1); }, false, 0, {1, 0, 0, 0, 2, 3, 0, 0}},
        {"discard the stowed sword", [](auto& w) { return w.Discard(1); }, true, 1, {1, 0, 0, 0, 2, 3, 0, 0}},
        {"discard the held axe", [](auto& w) { return w.Discard(0); }, true, 1, {0, 0, 0, 0, 2, 3, 0, 0}},
        {"discard an empty slot", [](auto& w) { return w.Discard(6); }, false, 0, {1, 0, 0, 0, 2, 3, 0, 0}},
    };
    // The unit is not cleared between cases; slots 0 to 5 are written again, while 6 and 7 stay
    // empty for the cases that need an empty slot.
    for (const auto& c : cases) {
        Put(*unit, 0, kAxe, kRightHand);
        Put(*unit, 1, kSword, kStowed);
        Put(*unit, 2, kFree, kStowed);
        Put(*unit, 3, kArrows, kStowed, 20);
        Put(*unit, 4, kShield, kLeftHand);
        // Held in both hands beside the axe and the shield, this weapon shows that changing one
        // hand moves out just the weapon marked with that very hand: the 3 in slot 5 survives each
        // case.
        Put(*unit, 5, kCrossbow, kBothHands);
        const UnitRecord before = *unit;
        WeaponChangeWork work(*unit);
        EXPECT_EQ(c.change(work), c.done) << c.what;
        EXPECT_EQ(work.Cost(), c.cost) << c.what;
        EXPECT_EQ(Hands(work.Work()), c.hands) << c.what;
        // The change must stay in the copy until it is committed; otherwise cancelling could not
        // give the old state back.
        EXPECT_EQ(*unit, before) << c.what << ": only the copy changes";
    }
}

// Discarding is not a plain clearing of the slot: the item, its loaded ammunition, the hand and
// the spell charges go to 0, while the two enchantment fields keep their values. Code that reads
// the enchantment must therefore not take a nonzero value as proof of an item.
TEST_F(WeaponWorkTest, ADiscardedSlotLosesItsItemButKeepsItsEnchantment) {
    Put(*unit, 2, kBow, kRightHand, 12, kArrows);
    // The fields are set through a reference into the unit before the working copy is made; set
    // later, they would not reach the copy.
    WeaponSlot& s = unit->weapons[2];
    s.enchantTurns = 3;
    s.enchantPower = 9;
    s.spellCharges = 4;
    WeaponChangeWork work(*unit);
    ASSERT_TRUE(work.Discard(2));
    const WeaponSlot& d = work.Work().weapons[2];
    EXPECT_EQ(d.weapon, 0);
    EXPECT_EQ(d.durability, 0);
    EXPECT_EQ(d.attachment, 0);
    EXPECT_EQ(d.ammunition, 0);
    EXPECT_EQ(d.hand, 0);
    EXPECT_EQ(d.spellCharges, 0);
    EXPECT_EQ(d.enchantTurns, 3);
    EXPECT_EQ(d.enchantPower, 9);
    // With the bow gone no slot holds the right hand, and the lookup reports this as -1, which
    // must not be used as an index.
    EXPECT_EQ(work.HandSlot(kRightHand), -1);
}

// A load costs half the launcher's move cost, with 0 counted as 2 first: bow 6 / 2 = 3, crossbow 8
// / 2 = 4, long bow 2 / 2 = 1. An exchange that gives rounds back costs twice that, so 6 for the
// bow and 2 for the long bow. With no rounds to give back it costs the same as a load.
TEST_F(WeaponWorkTest, LoadingLosesTheRoundsLoadedBeforeAndExchangingGivesThemBack) {
    // Slot 0 the launcher in the right hand with `loaded` x `count`; slot 3 the ammunition taken
    // (20 arrows or bolts); slot 4 two steel arrows.
    const struct {
        const char* what;
        std::uint8_t launcher;
        // Both must be nonzero for rounds to count as loaded. Steel arrows with count 0, or count
        // 9 with no ammunition id, give nothing back, and the exchange then costs 3 and leaves the
        // taken slot empty.
        std::uint8_t loaded, count;
        bool exchange;
        int take;  // the slot of the ammunition taken
        bool done;
        int cost;
        // The fifth value is the hand, 1 here because the launcher stays in the right hand while
        // it is loaded.
        WeaponSlot weapon;  // weapon, durability, loaded, count
        // Put gives items durability 2, but steel arrows given back show 7, the value of their
        // table row: they become a new item in the taken slot. An exchange with nothing to give
        // back clears the slot completely, durability included.
        WeaponSlot item;    // the taken slot afterwards: a load leaves its durability
    } cases[] = {
        {"load into an empty bow", kBow, 0, 0, false, 3, true, 3, {kBow, 2, kArrows, 20, 1}, {0, 2, 0, 0, 0}},
        {"load loses the steel arrows", kBow, kSteel, 5, false, 3, true, 3, {kBow, 2, kArrows, 20, 1}, {0, 2, 0, 0, 0}},
        {"exchange gives the steel arrows back",
         kBow,
         kSteel,
         5,
         true,
         3,
         true,
         6,
         {kBow, 2, kArrows, 20, 1},
         {kSteel, 7, 0, 5, 0}},
        {"exchange with none loaded empties the slot", kBow, 0, 0, true, 3, true, 3, {kBow, 2, kArrows, 20, 1}, {}},
        {"exchange of an empty quiver", kBow, kSteel, 0, true, 3, true, 3, {kBow, 2, kArrows, 20, 1}, {}},
        {"a count without ammunition is none", kBow, 0, 9, true, 3, true, 3, {kBow, 2, kArrows, 20, 1}, {}},
        {"a launcher of cost 0 reloads for 1",
         kLongBow,
         0,
         0,
         false,
         3,
         true,
         1,
         {kLongBow, 2, kArrows, 20, 1},
         {0, 2, 0, 0, 0}},
        {"and exchanges for 2",
         kLongBow,
         kSteel,
         5,
         true,
         3,
         true,
         2,
         {kLongBow, 2, kArrows, 20, 1},
         {kSteel, 7, 0, 5, 0}},
        {"a bow takes no bolts", kBow, 0, 0, false, 5, false, 0, {kBow, 2, 0, 0, 1}, {kBolts, 2, 0, 20, 0}},
        {"a crossbow takes bolts", kCrossbow, 0, 0, false, 5, true, 4, {kCrossbow, 2, kBolts, 20, 1}, {0, 2, 0, 0, 0}},
        {"a crossbow takes no arrows",
         kCrossbow,
         0,
         0,
         false,
         3,
         false,
         0,
         {kCrossbow, 2, 0, 0, 1},
         {kArrows, 2, 0, 20, 0}},
        {"a sword takes nothing", kSword, 0, 0, true, 3, false, 0, {kSword, 2, 0, 0, 1}, {kArrows, 2, 0, 20, 0}},
    };
    // Slot 3 holds arrows and slot 5 bolts in each case, so a refusal comes from the pairing of
    // launcher and ammunition and not from an empty slot.
    for (const auto& c : cases) {
        *unit = {};
        Put(*unit, 0, c.launcher, kRightHand, c.count, c.loaded);
        Put(*unit, 3, kArrows, kStowed, 20);
        Put(*unit, 4, kSteel, kStowed, 2);
        Put(*unit, 5, kBolts, kStowed, 20);
        WeaponChangeWork work(*unit);
        const bool done = c.exchange ? work.ExchangeAmmunition(0, c.take) : work.LoadAmmunition(0, c.take);
        EXPECT_EQ(done, c.done) << c.what;
        EXPECT_EQ(work.Cost(), c.cost) << c.what;
        EXPECT_EQ(work.Work().weapons[0], c.weapon) << c.what;
        EXPECT_EQ(work.Work().weapons[static_cast<std::size_t>(c.take)], c.item) << c.what;
        // Slot 4 already holds two steel arrows. The five given back go into the taken slot and
        // are not added to this stack, which would then read 7.
        EXPECT_EQ(work.Work().weapons[4].ammunition, 2) << c.what << ": other ammunition untouched";
    }
}

// The offer depends on what the given weapon fires, not on the hand it is in. Weapons that fire
// nothing and empty slots get an empty list.
TEST_F(WeaponWorkTest, ThePickerOffersTheSlotsOfTheAmmunitionTheWeaponFires) {
    Put(*unit, 0, kBow, kRightHand);
    Put(*unit, 1, kCrossbow, kLeftHand);
    Put(*unit, 2, kSword, kStowed);
    Put(*unit, 3, kBolts, kStowed, 9);
    Put(*unit, 5, kArrows, kStowed, 31);
    Put(*unit, 7, kSteel, kStowed, 4);
    // The result holds slot indices in ascending order, which the caller can use directly as the
    // slot to take from.
    EXPECT_EQ(AmmunitionSlots(*unit, unit->weapons[0]), (std::vector<int>{5, 7}));
    EXPECT_EQ(AmmunitionSlots(*unit, unit->weapons[1]), (std::vector<int>{3}));
    EXPECT_TRUE(AmmunitionSlots(*unit, unit->weapons[2]).empty());
    EXPECT_TRUE(AmmunitionSlots(*unit, unit->weapons[4]).empty());  // an empty slot
    // This copies real arrows into slot 8, so the list would become 5, 7, 8 if the search ran over
    // the whole record.
    unit->weapons[8] = unit->weapons[5];                            // slots past 7 are not the screen's
    EXPECT_EQ(AmmunitionSlots(*unit, unit->weapons[0]), (std::vector<int>{5, 7}));
    // The count has two columns: 31 is shown as two asterisks and 9 is padded on the left with a
    // space.
    EXPECT_EQ(AmmunitionRowText(unit->weapons[5]), std::string(kArrowsName) + "   :**");
    EXPECT_EQ(AmmunitionRowText(unit->weapons[3]), "\x96\xEE\x28\x9C\x57\x29   : 9");
}

// Sword in for axe is 3 + 4 and the discard adds 1, so the full change costs 8: with 20 AP 12
// remain, with 8 none, and with 7 the commit returns 1 missing point and takes nothing. Equal AP
// is enough, and a commit without changes works at 0 AP.
TEST_F(WeaponWorkTest, OkCommitsWithinTheApAndOtherwiseResetsTheCopy) {
    const struct {
        int ap;
        bool swordIn;  // sword into the right hand (3 + 4)
        bool discard;  // and the arrows discarded (1)
        // Return value of Commit: 0 means done, anything else is the number of AP lacking.
        int missing;
        int apAfter;
    } cases[] = {
        {20, true, true, 0, 12}, {8, true, true, 0, 0},  {7, true, true, 1, 7},
        {0, false, false, 0, 0}, {3, false, true, 0, 2}, {0, false, true, 1, 0},
    };
    for (const auto& c : cases) {
        *unit = {};
        unit->ap = static_cast<std::uint8_t>(c.ap);
        Put(*unit, 0, kAxe, kRightHand);
        Put(*unit, 1, kSword, kStowed);
        Put(*unit, 3, kArrows, kStowed, 20);
        const UnitRecord before = *unit;
        WeaponChangeWork work(*unit);
        if (c.swordIn) {
            ASSERT_TRUE(work.TakeIntoHand(kRightHand, 1));
        }
        if (c.discard) {
            ASSERT_TRUE(work.Discard(3));
        }
        // Taken before the commit, since a failing commit resets the copy. The AP are replaced
        // because the copy still has the unpaid amount.
        UnitRecord expected = work.Work();
        expected.ap = static_cast<std::uint8_t>(c.apAfter);
        EXPECT_EQ(work.Commit(*unit), c.missing) << c.ap;
        if (c.missing != 0) {
            // Compares the raw bytes, so the check does not depend on which fields the record's
            // equality operator covers.
            EXPECT_EQ(std::memcmp(&*unit, &before, sizeof before), 0) << c.ap << ": the unit untouched";
            EXPECT_EQ(work.Work(), before) << c.ap << ": the copy reset";
        } else {
            EXPECT_EQ(*unit, expected) << c.ap;
        }
        // The cost returns to 0 after success as well as failure, so a further commit would not
        // charge the same changes again.
        EXPECT_EQ(work.Cost(), 0) << c.ap;
    }
}

// Both changes are paid for in the copy, 4 + 3 for the hand and 1 for the discard, before the
// reset drops them together with the cost.
TEST_F(WeaponWorkTest, ResetTakesTheUnitAgainAtNoCost) {
    Put(*unit, 0, kAxe, kRightHand);
    Put(*unit, 1, kSword, kStowed);
    WeaponChangeWork work(*unit);
    ASSERT_TRUE(work.TakeIntoHand(kRightHand, 1));
    ASSERT_TRUE(work.Discard(0));
    work.Reset(*unit);
    EXPECT_EQ(work.Work(), *unit);
    EXPECT_EQ(work.Cost(), 0);
}

// Each menu has a parallel list of slots, and both must stay the same length and order, because a
// chosen row is turned into a slot by its index. The command rows have no slot and carry the
// marker values kUnequipRow and kDiscardRow instead.
TEST_F(WeaponWorkTest, RowsShowTheHandsTheHoldableStowedWeaponsAndTheUnequipRowWhileThereIsRoom) {
    Put(*unit, 0, kBow, kRightHand, 31, kArrows);
    Put(*unit, 1, kShield, kLeftHand);
    Put(*unit, 2, kCrossbow, kBothHands);
    Put(*unit, 3, kSword, kStowed);
    Put(*unit, 4, kArrows, kStowed, 7);
    Put(*unit, 6, kAxe, kStowed);
    WeaponChangeRows rows = BuildWeaponChangeRows(*unit);
    // A row is the weapon name, the loaded ammunition in angle brackets and its count. Names are
    // padded to a common width whatever their byte length, so the later columns line up. Here 31
    // rounds again show as asterisks.
    EXPECT_EQ(rows.right, "\x8B\x7C               <" + std::string(kArrowsName) + "  > **");
    EXPECT_EQ(rows.left, "013              <-----   >  0");
    // Weapons without a name are shown by their three-digit id. Dashes and a count of 0 stand
    // where nothing is loaded.
    const std::string sword = "001              <-----   >  0";
    const std::string axe = "004              <-----   >  0";
    // Stowed ammunition shows its own count in the last column, though nothing is loaded into it.
    const std::string arrows = std::string(kArrowsName) + "           <-----   >  7";
    EXPECT_EQ(rows.rightMenu, (std::vector<std::string>{sword, axe, kUnequip, kDiscard}));
    // Slot 4 is missing here because arrows cannot be held, yet it is in the stowed list below. A
    // row's position therefore differs between the lists, and an index from one must not be used
    // with the other.
    EXPECT_EQ(rows.rightSlot, (std::vector<int>{3, 6, kUnequipRow, kDiscardRow}));
    EXPECT_EQ(rows.leftMenu, rows.rightMenu);
    EXPECT_EQ(rows.leftSlot, rows.rightSlot);
    EXPECT_EQ(rows.stowed, (std::vector<std::string>{sword, arrows, axe}));
    EXPECT_EQ(rows.stowSlot, (std::vector<int>{3, 4, 6}));
    // These are the name bytes of the crossbow in slot 2. A weapon held in both hands is not
    // stowed, so neither hand menu may offer it.
    for (const std::string& r : rows.rightMenu) EXPECT_EQ(r.find("\x9C\x57"), std::string::npos) << "both hands";

    // Five stowed items leave room to unequip; six do not.
    Put(*unit, 5, kFree, kStowed);
    // Slots 3 to 7 are now stowed, five items, and the unequip row is still there.
    Put(*unit, 7, kSteel, kStowed);
    rows = BuildWeaponChangeRows(*unit);
    EXPECT_EQ(rows.stowed.size(), 5u);
    EXPECT_EQ(rows.rightSlot, (std::vector<int>{3, 5, 6, kUnequipRow, kDiscardRow}));
    // Replacing the shield stows a sixth item and empties the left hand. The unequip row leaves
    // both menus, even that of the empty hand, while the discard row remains last.
    Put(*unit, 1, kFree, kStowed);
    rows = BuildWeaponChangeRows(*unit);
    EXPECT_EQ(rows.stowed.size(), 6u);
    EXPECT_TRUE(rows.left.empty());
    EXPECT_EQ(rows.rightSlot, (std::vector<int>{1, 3, 5, 6, kDiscardRow}));
    EXPECT_EQ(rows.leftSlot, rows.rightSlot);
    EXPECT_EQ(rows.leftMenu.back(), kDiscard);
}

// ---- weapon exchange screen

TEST_F(WeaponWorkTest, AnItemArrivingInAHandTakesTheHandTheOtherSlotsLeaveFree) {
    // In these cases a free side is what counts. If another item has the right hand, an arriving 1
    // or 2 becomes 2; if another has the left or both hands, it becomes 1. An arriving 3 stays 3
    // until the right hand and a left or both-hands item are present together, and then all three
    // become 0, stowed. Two right-hand items, as in {1, 0, 1}, still leave the left free.
    const struct {
        std::vector<std::uint8_t> others;  // the hands of the unit's other items
        std::uint8_t right, left, both;    // what hands 1, 2 and 3 become
    } cases[] = {
        {{}, 1, 2, 3},  {{0, 0}, 1, 2, 3}, {{1}, 2, 2, 3},    {{2}, 1, 1, 3},
        {{3}, 1, 1, 3}, {{1, 2}, 0, 0, 0}, {{1, 3}, 0, 0, 0}, {{1, 0, 1}, 2, 2, 3},
    };
    for (const auto& c : cases) {
        *unit = {};
        // The other items start at slot 1, because slot 0 is the one being repaired.
        for (std::size_t i = 0; i < c.others.size(); ++i) Put(*unit, static_cast<int>(i) + 1, kSword, c.others[i]);
        Put(*unit, 0, kSword, kRightHand);  // the arriving slot itself does not count
        // If this hand byte counted, the first case would turn an arriving 1 into 2, so the repair
        // has to look at the weapon id before the hand.
        Put(*unit, 6, 0, kRightHand);       // nor does an empty slot with a hand byte
        const std::uint8_t got[] = {RepairedHand(*unit, 0, 1), RepairedHand(*unit, 0, 2), RepairedHand(*unit, 0, 3)};
        EXPECT_EQ(got[0], c.right) << ::testing::PrintToString(c.others);
        EXPECT_EQ(got[1], c.left) << ::testing::PrintToString(c.others);
        EXPECT_EQ(got[2], c.both) << ::testing::PrintToString(c.others);
        // A stowed item stays stowed even when a hand is free; the repair never puts it into one.
        EXPECT_EQ(RepairedHand(*unit, 0, 0), 0);
    }
}

// A move costs the moved item's move cost and a swap the sum of both, with 0 counted as 2: bow and
// sword give 6 + 3 = 9, arrows and free weapon 2 + 2 = 4. An item keeps its own hand byte across
// the move, then gets it repaired against the other slots of the new unit. So the sword arrives in
// B with 1 and becomes 2 beside the axe, while the stowed bow stays 0 in A's slot 0.
TEST_F(WeaponWorkTest, MovesAndSwapsBetweenTheUnitsWithTheirCostsTakenBeforehand) {
    // A: 0 sword right, 1 shield left, 2 arrows, 3 empty. B: 0 axe right, 1 free weapon
    // stowed, 2 empty, 3 bow stowed.
    struct Slot {
        std::uint8_t weapon, hand;
        bool operator==(const Slot&) const = default;
    };
    const struct {
        const char* what;
        // The direction decides which slot is the source. Moving A's held sword into an empty slot
        // works, but the opposite direction would bring an empty slot into a held one and is
        // refused.
        bool towardA;
        int selA, selB;
        ExchangeMove move;
        int cost;
        Slot a, b;  // slots selA and selB afterwards
    } cases[] = {
        {"B's stowed weapon into A's empty slot", true, 3, 1, ExchangeMove::kMoved, 2, {kFree, 0}, {0, 0}},
        {"B's right hand weapon into A, whose both hands are taken",
         true,
         3,
         0,
         ExchangeMove::kMoved,
         4,
         {kAxe, 0},
         {0, 0}},
        {"A's right hand weapon into B's empty slot, B's right hand taken",
         false,
         0,
         2,
         ExchangeMove::kMoved,
         3,
         {0, 0},
         {kSword, 2}},
        {"but not toward A: the empty slot would go into A's hand",
         true,
         0,
         2,
         ExchangeMove::kRefused,
         0,
         {kSword, 1},
         {0, 0}},
        {"an empty slot onto an empty slot still costs 2", true, 3, 2, ExchangeMove::kMoved, 2, {0, 0}, {0, 0}},
        {"and the other way", false, 3, 2, ExchangeMove::kMoved, 2, {0, 0}, {0, 0}},
        {"swap A's right hand sword with B's stowed bow",
         true,
         0,
         3,
         ExchangeMove::kSwapped,
         6 + 3,
         {kBow, 0},
         {kSword, 2}},
        {"the same swap toward B", false, 0, 3, ExchangeMove::kSwapped, 3 + 6, {kBow, 0}, {kSword, 2}},
        {"swap two right hand weapons", true, 0, 0, ExchangeMove::kSwapped, 4 + 3, {kAxe, 1}, {kSword, 1}},
        {"arrows refused into B's hand", false, 2, 0, ExchangeMove::kRefused, 0, {kArrows, 0}, {kAxe, 1}},
        {"and refused the other way", true, 2, 0, ExchangeMove::kRefused, 0, {kArrows, 0}, {kAxe, 1}},
        {"stowed arrows swap with a stowed weapon",
         true,
         2,
         1,
         ExchangeMove::kSwapped,
         2 + 2,
         {kFree, 0},
         {kArrows, 0}},
        {"no slot past 7", true, 8, 0, ExchangeMove::kRefused, 0, {0, 0}, {kAxe, 1}},
    };
    // Both units are built anew for each case. The slot numbers go in as A then B for both
    // directions, so TowardB does not expect them swapped.
    for (const auto& c : cases) {
        *unit = {};
        *ally = {};
        Put(*unit, 0, kSword, kRightHand);
        Put(*unit, 1, kShield, kLeftHand);
        Put(*unit, 2, kArrows, kStowed, 20);
        Put(*ally, 0, kAxe, kRightHand);
        Put(*ally, 1, kFree, kStowed);
        Put(*ally, 3, kBow, kStowed);
        const UnitRecord beforeA = *unit, beforeB = *ally;
        WeaponExchangeWork work(*unit, *ally);
        const ExchangeMove move = c.towardA ? work.TowardA(c.selA, c.selB) : work.TowardB(c.selA, c.selB);
        EXPECT_EQ(move, c.move) << c.what;
        EXPECT_EQ(work.Cost(), c.cost) << c.what;
        const auto at = [](const UnitRecord& u, int s) {
            // One case selects slot 8, which is outside the screen; an empty slot is reported for
            // it instead of whatever the record has there.
            if (s < 0 || s >= kWeaponScreenSlots) return Slot{0, 0};
            const WeaponSlot& w = u.weapons[static_cast<std::size_t>(s)];
            return Slot{w.weapon, w.hand};
        };
        EXPECT_EQ(at(work.A(), c.selA), c.a) << c.what;
        EXPECT_EQ(at(work.B(), c.selB), c.b) << c.what;
        // A refusal must leave both copies whole, since half a swap would lose or double an item.
        if (move == ExchangeMove::kRefused) {
            EXPECT_EQ(work.A(), beforeA) << c.what;
            EXPECT_EQ(work.B(), beforeB) << c.what;
        }
        EXPECT_EQ(*unit, beforeA) << c.what << ": only the copies change";
        EXPECT_EQ(*ally, beforeB) << c.what;
    }
}

// The loaded ammunition, enchantment and spell charges travel with the weapon, so the move takes
// the whole slot and not just the weapon id.
TEST_F(WeaponWorkTest, AMovedItemTakesAllItsBytesAndLeavesAnEmptySlot) {
    Put(*ally, 4, kBow, kStowed, 12, kSteel);
    ally->weapons[4].enchantTurns = 2;
    ally->weapons[4].spellCharges = 3;
    WeaponExchangeWork work(*unit, *ally);
    ASSERT_EQ(work.TowardA(5, 4), ExchangeMove::kMoved);
    // The whole slot can be compared because the bow is stowed: the hand repair leaves 0 alone.
    // The unit's own slot still has the original, as only the copies have changed.
    EXPECT_EQ(work.A().weapons[5], ally->weapons[4]);
    const WeaponSlot& left = work.B().weapons[4];
    EXPECT_EQ(left.weapon, 0);
    EXPECT_EQ(left.durability, 0);
    EXPECT_EQ(left.attachment, 0);
    EXPECT_EQ(left.ammunition, 0);
    EXPECT_EQ(left.hand, 0);
    EXPECT_EQ(work.Cost(), 6);
}

// Each unit pays the full cost of 3, so A with 2 AP lacks 1 and B with 0 lacks 3. When both are
// short, A is reported. The new maxima must stay above 0: base 100 less 100 for the overload
// fails, and so does 90, which would fall below 0.
TEST_F(WeaponWorkTest, OkChecksBothUnitsApAndTheirNewMaximaInOrderAndResetsOnAFailure) {
    // The heavy weapon (weight 40) over a capacity of 30 costs 100 points of both maxima.
    MachineTable[kTestPlayerMachine].loadCapacity = 30;
    MachineTable[kTestPlayerFlyer].loadCapacity = 30;
    const struct {
        const char* what;
        int apA, apB;
        int baseApA, basePpA, baseApB, basePpB;
        bool heavyToA;  // else the heavy weapon goes to B
        ExchangeCheck check;
        // Filled for the AP shortages alone; the failures of the maxima report 0 here.
        int missing;
    } cases[] = {
        {"A lacks 1 AP", 2, 9, 200, 200, 200, 200, false, ExchangeCheck::kShortApA, 1},
        {"A before B", 1, 1, 200, 200, 200, 200, false, ExchangeCheck::kShortApA, 2},
        {"B lacks 3 AP", 9, 0, 200, 200, 200, 200, false, ExchangeCheck::kShortApB, 3},
        {"A's AP would be 0", 9, 9, 100, 200, 200, 200, true, ExchangeCheck::kNoApA, 0},
        {"A's PP would be 0", 9, 9, 200, 90, 200, 200, true, ExchangeCheck::kNoPpA, 0},
        {"A's AP before its PP", 9, 9, 100, 90, 200, 200, true, ExchangeCheck::kNoApA, 0},
        {"B's AP would be 0", 9, 9, 200, 200, 100, 200, false, ExchangeCheck::kNoApB, 0},
        {"B's PP would be 0", 9, 9, 200, 200, 200, 100, false, ExchangeCheck::kNoPpB, 0},
        {"A's maxima are looked at with the weapon gone", 9, 9, 100, 100, 200, 200, false, ExchangeCheck::kCommitted,
         0},
        {"both within", 3, 3, 200, 200, 200, 200, false, ExchangeCheck::kCommitted, 0},
    };
    for (const auto& c : cases) {
        // The base values belong to the machine type and not to the unit, so they are written to
        // the table before the commit works out the new maxima from them.
        MachineTable[kTestPlayerMachine].baseAp = static_cast<std::uint8_t>(c.baseApA);
        MachineTable[kTestPlayerMachine].basePp = static_cast<std::uint8_t>(c.basePpA);
        MachineTable[kTestPlayerFlyer].baseAp = static_cast<std::uint8_t>(c.baseApB);
        MachineTable[kTestPlayerFlyer].basePp = static_cast<std::uint8_t>(c.basePpB);
        *unit = {};
        *ally = {};
        for (UnitRecord* u : {unit, ally}) {
            // Clearing the records removed their machine types, and the maxima come from the table
            // rows of those types. The 50 set below differs from the 100 and 200 expected after a
            // commit, so a maximum that was not recalculated is noticed.
            u->machineType = u == unit ? kTestPlayerMachine : kTestPlayerFlyer;
            u->maxAp = 50;
            u->maxPp = 50;
        }
        unit->ap = static_cast<std::uint8_t>(c.apA);
        ally->ap = static_cast<std::uint8_t>(c.apB);
        // The heavy weapon (cost 3) moves from its owner's slot 0 into the other's empty slot 0.
        Put(c.heavyToA ? *ally : *unit, 0, kHeavy, kStowed);
        const UnitRecord beforeA = *unit, beforeB = *ally;
        WeaponExchangeWork work(*unit, *ally);
        ASSERT_EQ(c.heavyToA ? work.TowardA(0, 0) : work.TowardB(0, 0), ExchangeMove::kMoved) << c.what;
        ASSERT_EQ(work.Cost(), 3) << c.what;
        // Kept before the commit, so that the units can be compared with what was moved, whatever
        // the commit does to the copies.
        const UnitRecord movedA = work.A(), movedB = work.B();
        const ExchangeCommit result = work.Commit(*unit, *ally, BattleUnits());
        EXPECT_EQ(result.check, c.check) << c.what;
        EXPECT_EQ(result.missing, c.missing) << c.what;
        EXPECT_EQ(work.Cost(), 0) << c.what;
        // A failure at any of the checks must leave both units as they were: neither may have paid
        // or received the item when the other cannot.
        if (c.check != ExchangeCheck::kCommitted) {
            EXPECT_EQ(*unit, beforeA) << c.what;
            EXPECT_EQ(*ally, beforeB) << c.what;
            EXPECT_EQ(work.A(), beforeA) << c.what << ": the copies reset";
            EXPECT_EQ(work.B(), beforeB) << c.what;
            continue;
        }
        // Both pay, both take their copies and their maxima are set anew from the new load.
        EXPECT_EQ(unit->weapons, movedA.weapons) << c.what;
        EXPECT_EQ(ally->weapons, movedB.weapons) << c.what;
        EXPECT_EQ(unit->ap, c.apA - 3) << c.what;
        EXPECT_EQ(ally->ap, c.apB - 3) << c.what;
        // A has given the weight away and reaches its full base value, while B carries 40 over a
        // capacity of 30 and ends 100 lower, at 200 - 100 = 100.
        EXPECT_EQ(unit->maxAp, c.baseApA) << c.what;
        EXPECT_EQ(unit->maxPp, c.basePpA) << c.what;
        EXPECT_EQ(ally->maxAp, c.baseApB - 100) << c.what;
        EXPECT_EQ(ally->maxPp, c.basePpB - 100) << c.what;
    }
}

// The hand byte picks one of four labels after the colon, including one for stowed items. An empty
// slot is a bare row of dashes, with neither padding nor label.
TEST_F(WeaponWorkTest, ExchangeRowsNameTheItemAndItsHand) {
    Put(*unit, 0, kSword, kRightHand);
    Put(*unit, 1, kShield, kLeftHand);
    Put(*unit, 2, kArrows, kStowed);
    Put(*unit, 3, kCrossbow, kBothHands);
    EXPECT_EQ(ExchangeRowText(unit->weapons[0]), "001              :\x89\x45\x8e\xe8");
    EXPECT_EQ(ExchangeRowText(unit->weapons[1]), "013              :\x8d\xb6\x8e\xe8");
    EXPECT_EQ(ExchangeRowText(unit->weapons[2]), std::string(kArrowsName) + "           :\x8a\x69\x94\x5b");
    EXPECT_EQ(ExchangeRowText(unit->weapons[3]), "\x9C\x57               :\x97\xbc\x8e\xe8");
    EXPECT_EQ(ExchangeRowText(unit->weapons[4]), "-----");
}

}  // namespace
