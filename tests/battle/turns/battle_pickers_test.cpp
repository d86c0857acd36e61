// The four battle pickers built from a unit on a small battle map: which slots become rows, in
// which order and place, with which ids, and whether each can be taken under the phase's cost
// rule, the readiness and reach tests; then scripted picks through the running main window and
// the frame each panel shows.
#include "battle/turns/BattlePickers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "app/ScrollList.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/GameControl.h"
#include "battle/turns/ModalPanel.h"
#include "battle/turns/PickerRows.h"
#include "media/Dib.h"
#include "party/tables/CombatOptionTable.h"
#include "party/tables/MagicTable.h"
#include "party/tables/WeaponTable.h"
#include "tests/battle/turns/PanelTest.h"
#include "tests/support/battle/BattleFixture.h"

namespace {

using testsupport::PostClick;
using testsupport::PostRightClick;

// The marks are Shift-JIS codes of two bytes each, written as escapes so that the source file's
// own encoding does not matter. Mark() relies on the width of two.
#define USABLE "\x81\x9B"    // ○
#define UNUSABLE "\x81\x7E"  // ×
#define CARRIED "\x95\x74"   // 付

constexpr std::uint8_t kSword = 2;   // melee, 3 AP, right hand, special technique 4
constexpr std::uint8_t kDagger = 3;  // thrown, cost 0 (shown and paid as 2), range 1-3
constexpr std::uint8_t kShield = 4;  // never fires
constexpr std::uint8_t kWand = 5;    // melee, carries spell 1

// Kept as int for the case tables and narrowed to a byte when stored in the control's phase.
constexpr int kPlayerPhase = GameControl::kPhasePlayerTurn;
constexpr int kEnemyPhase = GameControl::kPhaseEnemyTurn;

// A unit of the player's side on a flat map, an enemy next to it and one out of every reach;
// the weapons, spells and options the pickers list.
struct PickerBattle {
    // Fills the global tables before any picker is built, since pickers read weapons, spells and
    // options from them. A test that needs another value changes the table after this constructor
    // and before it makes its picker.
    PickerBattle() {
        WeaponRecord& sword = WeaponTable[kSword];
        sword.id = kSword;
        sword.kind = kWeaponMelee;
        sword.damageDice = 8;
        sword.cost = 3;
        sword.minRange = 1;
        sword.maxRange = 1;
        sword.handUse = 1;
        // Names option 4, filled in below: a sword in hand adds that option as a special row to
        // the option picker.
        sword.technique = 4;
        sword.lineOfFire = 10;
        WeaponRecord& dagger = WeaponTable[kDagger];
        dagger.id = kDagger;
        dagger.kind = kWeaponThrown;
        dagger.damageDice = 4;
        dagger.minRange = 1;
        dagger.maxRange = 3;
        dagger.handUse = 1;
        dagger.lineOfFire = 10;
        WeaponRecord& shield = WeaponTable[kShield];
        shield.id = kShield;
        shield.kind = kWeaponShield;
        shield.handUse = 1;
        WeaponRecord& wand = WeaponTable[kWand];
        wand.id = kWand;
        wand.damageDice = 2;
        wand.handUse = 1;
        // Spell 1 is the bolt below, so a wand's row has the bolt's 2 AP cost and its reaction
        // rule, while the supply cost is not asked of an item.
        wand.spell = 1;
        wand.spellPower = 4;

        MagicRecord& bolt = MagicTable[1];  // a reaction spell: 2 AP, 6 supply
        bolt.id = 1;
        bolt.reaction = 1;
        bolt.range = 8;
        bolt.apCost = 2;
        bolt.supplyCost = 6;
        bolt.targetKind = 2;
        MagicRecord& wall = MagicTable[15];  // not a reaction: 3 AP, 4 supply
        wall.id = 15;
        wall.apCost = 3;
        wall.supplyCost = 4;
        wall.targetKind = 1;

        // Option 4 is reached through the sword's technique as well as through an option slot; 10
        // and 11 serve as plain options.
        for (const std::uint8_t id : {4, 10, 11}) {
            CombatOptionRecord& o = CombatOptionTable[id];
            o.id = id;
            o.category = 2;  // defence: no weapon rules
            o.cost = 2;
        }
        CombatOptionTable[11].timing = 2;  // reactions only

        unit = &f.Place(1, testsupport::kTestPlayerMachine, 3, 3);
        // Plenty of everything, so that a row is refused only for the reason a test sets up by
        // lowering one value.
        unit->ap = 20;
        unit->supply = 100;
        unit->optionPoints = {50, 50, 50};
        // One cell from the unit, so within the sword's range of 1; the other enemy is seven cells
        // away, beyond the sword and the dagger.
        near = &f.Place(80, testsupport::kTestEnemyMachine, 3, 4);
        far = &f.Place(81, testsupport::kTestEnemyMachine, 3, 10);
        f.Control().phase = kPlayerPhase;
    }
    GameControl* Control() { return &f.Control(); }
    // The record keeps these as bytes, so the values have to stay within 0 to 255.
    void Points(int ap, int pp, int maxPp) {
        unit->ap = static_cast<std::uint8_t>(ap);
        unit->pp = static_cast<std::uint8_t>(pp);
        unit->maxPp = static_cast<std::uint8_t>(maxPp);
    }

    testsupport::BattleFixture f;
    UnitRecord* unit = nullptr;
    UnitRecord* near = nullptr;
    UnitRecord* far = nullptr;
};

// The hand is 0 for stowed, 1 for right, 2 for left and 3 for both. A durability of 0 is a worn
// out weapon. Charges count for a weapon that carries a spell: 0 is used up, 31 is unlimited.
WeaponSlot Held(std::uint8_t weapon, std::uint8_t hand, std::uint8_t durability = 9, std::uint8_t charges = 0) {
    return WeaponSlot{weapon, durability, 0, 31, hand, 0, 0, charges};
}

// The usable mark is the last two bytes of a row's text. An empty row is returned whole, as size()
// - 2 would wrap round to a huge position.
std::string Mark(const std::string& row) { return row.size() >= 2 ? row.substr(row.size() - 2) : row; }

// Goes by place, so empty places are included with whatever id the picker gives them: -1 in the
// attack picker, 0 in the hand weapon picker.
std::vector<int> Ids(const CBattlePicker& p) {
    std::vector<int> ids;
    for (int i = 0; i < static_cast<int>(p.Rows().size()); ++i) ids.push_back(p.RowId(i));
    return ids;
}
std::vector<int> Usable(const CBattlePicker& p) {
    std::vector<int> usable;
    for (int i = 0; i < static_cast<int>(p.Rows().size()); ++i) usable.push_back(p.RowUsable(i) ? 1 : 0);
    return usable;
}

}  // namespace

TEST(BattlePickerRows, AttackRowsArePlacedByHandThenStowedInSlotOrder) {
    PickerBattle b;
    UnitRecord& u = *b.unit;
    u.weapons[0] = Held(kDagger, 0);
    u.weapons[1] = Held(kSword, 1);
    u.weapons[3] = Held(kDagger, 0);
    u.weapons[4] = Held(kShield, 2);
    u.weapons[7] = Held(kWand, 0);
    u.weapons[8] = Held(kSword, 0);  // slots 8 and 9 are not the pickers'
    CAttackSelect picker(b.unit, nullptr, b.Control());

    // Two hand places and eight stowed ones, present whether filled or not. The indexing below
    // needs this to hold.
    ASSERT_EQ(picker.Rows().size(), 10u);
    // The right hand's slot 1 comes first and the left hand's slot 4 second, though slot 0 is
    // lower; the stowed slots 0, 3 and 7 follow in order. Slot 8 has a sword too and does not
    // appear.
    EXPECT_EQ(Ids(picker), (std::vector<int>{1, 4, 0, 3, 7, -1, -1, -1, -1, -1}));
    // Only the sword can fire: the shield never does, and with both hands taken no stowed
    // weapon can be drawn.
    EXPECT_EQ(Usable(picker), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(picker.Rows()[0], WeaponRowText(WeaponRowFieldsOf(BattleUnits(), u, 1, 3, true)));
    EXPECT_EQ(Mark(picker.Rows()[1]), UNUSABLE);
    for (int place = 5; place < 10; ++place) EXPECT_TRUE(picker.Rows()[static_cast<std::size_t>(place)].empty());
    // The panel exists as soon as the picker is built, before Run; the screen tests below take its
    // size from here to aim their clicks.
    ASSERT_NE(picker.Panel(), nullptr);
}

// In the unit's own phase the AP must cover the cost. In the enemy's phase both the PP and the
// maximum PP must cover five times the cost, and AP do not count: the sword's 3 need 15 of each,
// the dagger's 2 need 10. The cases stand on both sides of each limit.
TEST(BattlePickerRows, AnAttackRowIsUsableByThePhasesCostRuleReadinessAndReach) {
    enum Target { kNone, kNear, kFar };
    const struct {
        const char* what;
        int phase;
        std::uint8_t weapon;
        int ap, pp, maxPp;
        std::uint8_t durability;
        Target target;
        bool usable;
    } cases[] = {
        {"3 AP pay a cost of 3", kPlayerPhase, kSword, 3, 0, 0, 9, kNone, true},
        {"2 AP do not, whatever the PP", kPlayerPhase, kSword, 2, 99, 99, 9, kNone, false},
        {"15 PP and 15 maximum PP in the enemy's phase", kEnemyPhase, kSword, 0, 15, 15, 9, kNone, true},
        {"a maximum of 14 PP", kEnemyPhase, kSword, 99, 15, 14, 9, kNone, false},
        {"14 PP", kEnemyPhase, kSword, 99, 14, 15, 9, kNone, false},
        {"a weapon worn out is not ready", kPlayerPhase, kSword, 20, 0, 0, 0, kNone, false},
        {"the enemy next to the unit is in reach", kPlayerPhase, kSword, 20, 0, 0, 9, kNear, true},
        {"one seven cells away is not", kPlayerPhase, kSword, 20, 0, 0, 9, kFar, false},
        {"a cost of 0 is paid as 2: 2 AP", kPlayerPhase, kDagger, 2, 0, 0, 9, kNone, true},
        {"1 AP", kPlayerPhase, kDagger, 1, 0, 0, 9, kNone, false},
        {"10 PP in the enemy's phase", kEnemyPhase, kDagger, 0, 10, 10, 9, kNone, true},
        {"9 PP", kEnemyPhase, kDagger, 0, 9, 10, 9, kNone, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PickerBattle b;
        b.f.Control().phase = static_cast<std::uint8_t>(c.phase);
        b.Points(c.ap, c.pp, c.maxPp);
        // Held in the right hand, so the weapon under test is in row 0 whatever its slot.
        b.unit->weapons[0] = Held(c.weapon, 1, c.durability);
        // Without a target the reach is not tested, which leaves the cost and readiness cases to
        // their own rule.
        UnitRecord* target = c.target == kNear ? b.near : c.target == kFar ? b.far : nullptr;
        CAttackSelect picker(b.unit, target, b.Control());
        EXPECT_EQ(picker.RowUsable(0), c.usable);
        EXPECT_EQ(Mark(picker.Rows()[0]), c.usable ? USABLE : UNUSABLE);
        // The cost column: the AP and five times them.
        EXPECT_NE(picker.Rows()[0].find(c.weapon == kDagger ? " 2/ 10" : " 3/ 15"), std::string::npos);
    }
}

// This picker has two fixed rows, and a hand with nothing in it leaves its row empty, unusable and
// with the id 0. Slot 0 also has the id 0, so an empty row is told by its usable flag and its
// text, not by its id.
TEST(BattlePickerRows, HandWeaponRowsAreTheRightOrBothHandsThenTheLeftAndEveryListedOneIsUsable) {
    const struct {
        const char* what;
        std::vector<std::pair<int, WeaponSlot>> slots;
        std::vector<int> ids;
        std::vector<int> usable;
    } cases[] = {
        {"right hand empty: an empty first row", {{0, Held(kSword, 0)}, {2, Held(kShield, 2)}}, {0, 2}, {0, 1}},
        {"a later slot in the same hand takes the row", {{1, Held(kSword, 1)}, {4, Held(kDagger, 1)}}, {4, 0}, {1, 0}},
        {"both hands take the first row", {{3, Held(kSword, 3)}, {5, Held(kDagger, 2)}}, {3, 5}, {1, 1}},
        {"nothing in hand", {{0, Held(kSword, 0)}}, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PickerBattle b;
        b.Points(0, 0, 0);  // no points at all: the rows are usable all the same
        for (const auto& [slot, w] : c.slots) b.unit->weapons[static_cast<std::size_t>(slot)] = w;
        CEncDlg picker(b.unit, b.Control());
        // Guards the indexing of both rows below.
        ASSERT_EQ(picker.Rows().size(), 2u);
        EXPECT_EQ(Ids(picker), c.ids);
        EXPECT_EQ(Usable(picker), c.usable);
        for (std::size_t r = 0; r < 2; ++r) EXPECT_EQ(picker.Rows()[r].empty(), c.usable[r] == 0) << r;
        for (std::size_t r = 0; r < 2; ++r) {
            // An empty row has no mark at all, so the mark is looked at only where there is text.
            if (c.usable[r]) {
                EXPECT_EQ(Mark(picker.Rows()[r]), USABLE);
            }
        }
    }
}

TEST(BattlePickerRows, OptionRowsAreTheOptionSlotsThenTheSpecialsOfWeaponsInHand) {
    PickerBattle b;
    UnitRecord& u = *b.unit;
    u.options[0].option = 10;
    u.options[2].option = 11;        // reactions only: not now
    u.weapons[0] = Held(kSword, 0);  // stowed: its special is not offered
    u.weapons[1] = Held(kSword, 1);
    {
        CUseCoDlg picker(b.unit, -1, b.Control());
        // An option row has its option slot as id, a special has 100 plus its weapon's slot: the
        // sword in hand in slot 1 gives 101. The sword stowed in slot 0 would have given 100.
        EXPECT_EQ(Ids(picker), (std::vector<int>{0, 2, 101}));
        EXPECT_EQ(Usable(picker), (std::vector<int>{1, 0, 1}));
        // Not usable even leaving the cost aside: the values give way to dashes.
        EXPECT_NE(picker.Rows()[1].find("-----"), std::string::npos);
        // The last five bytes: the carried mark, a space and the usable mark, 2 + 1 + 2.
        EXPECT_EQ(picker.Rows()[2].substr(picker.Rows()[2].size() - 5), CARRIED " " USABLE);
        EXPECT_EQ(picker.Rows()[0].find(" 1- 1"), std::string::npos);  // no weapon: no range
    }
    {
        // With the sword: its range, and its attack cost added to the option's 2.
        CUseCoDlg picker(b.unit, 1, b.Control());
        EXPECT_EQ(Ids(picker), (std::vector<int>{0, 2, 101}));
        EXPECT_NE(picker.Rows()[0].find(" 1- 1"), std::string::npos);
        // The option's 2 and the sword's 3 make 5.
        EXPECT_NE(picker.Rows()[0].find(" 5/  5"), std::string::npos);
        // One AP short of the 5 above. A new picker is needed, as the rows are worked out when it
        // is built.
        b.Points(4, 0, 0);
        CUseCoDlg poorer(b.unit, 1, b.Control());
        EXPECT_EQ(Usable(poorer), (std::vector<int>{0, 0, 0}));
    }
    {
        // In the enemy's phase the reaction option is the one that can be taken.
        b.f.Control().phase = kEnemyPhase;
        // No AP at all, so a row can be usable here only through the PP.
        b.Points(0, 50, 50);
        u.options[0].option = 4;
        // Option 4 is now in option slot 0 and is also the sword's special, so this one timing
        // shuts out both the first row and row 101.
        CombatOptionTable[4].timing = 1;  // own phase only
        CUseCoDlg picker(b.unit, -1, b.Control());
        EXPECT_EQ(Usable(picker), (std::vector<int>{0, 1, 0}));
    }
}

TEST(BattlePickerRows, SpellRowsAreTheSpellSlotsThenTheSpellsWeaponsCarry) {
    // The columns of usable are the bolt in slot 0, the wall in slot 4, the used up wand (102) and
    // the unlimited one (105). The used up wand stays listed but is refused in each case, while
    // the unlimited one fails only with the bolt's own cost, when 9 PP do not reach 10.
    const struct {
        const char* what;
        int phase, ap, pp, maxPp, supply;
        std::vector<int> usable;
    } cases[] = {
        {"the player's phase with points enough", kPlayerPhase, 20, 0, 0, 100, {1, 1, 0, 1}},
        {"2 AP: the 3 AP wall is out", kPlayerPhase, 2, 0, 0, 100, {1, 0, 0, 1}},
        {"5 supply: the bolt's 6 are out, the items need none", kPlayerPhase, 20, 0, 0, 5, {0, 1, 0, 1}},
        {"the enemy's phase: reaction spells only", kEnemyPhase, 0, 50, 50, 100, {1, 0, 0, 1}},
        {"9 PP do not pay 5 x 2", kEnemyPhase, 0, 9, 50, 100, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PickerBattle b;
        UnitRecord& u = *b.unit;
        b.f.Control().phase = static_cast<std::uint8_t>(c.phase);
        b.Points(c.ap, c.pp, c.maxPp);
        u.supply = static_cast<std::uint16_t>(c.supply);
        u.magic[0] = 1;
        u.magic[4] = 15;
        u.weapons[2] = Held(kWand, 2, 9, 0);   // its spell used up
        u.weapons[5] = Held(kWand, 0, 9, 31);  // unlimited, and a stowed item casts too
        u.weapons[6] = Held(kSword, 1);        // carries no spell
        CMagicSelect picker(b.unit, nullptr, b.Control());
        // Spell slots give their own number and weapons 100 plus their slot. The sword in slot 6
        // carries no spell and adds no row.
        EXPECT_EQ(Ids(picker), (std::vector<int>{0, 4, 102, 105}));
        EXPECT_EQ(Usable(picker), c.usable);
        for (std::size_t r = 0; r < c.usable.size(); ++r)
            EXPECT_EQ(Mark(picker.Rows()[r]), c.usable[r] ? USABLE : UNUSABLE) << r;
        // The wall, no reaction spell, shows no PP cost.
        EXPECT_NE(picker.Rows()[1].find(" 3/ --"), std::string::npos);
    }
}

TEST(BattlePickerRows, ASpellOutOfRangeOfTheTargetCannotBeTaken) {
    PickerBattle b;
    b.unit->magic[0] = 1;  // range 8
    // With a range of 8 the bolt would reach both enemies, at one and at seven cells; 5 lies
    // between them. It is set before the pickers are built, and the next PickerBattle puts 8 back.
    MagicTable[1].range = 5;
    CMagicSelect nearPicker(b.unit, b.near, b.Control());
    CMagicSelect farPicker(b.unit, b.far, b.Control());
    EXPECT_EQ(Usable(nearPicker), (std::vector<int>{1}));
    EXPECT_EQ(Usable(farPicker), (std::vector<int>{0}));
}

// With no controller the spell and option pickers have no rows even though the unit has a spell
// and a weapon, while the attack picker keeps its ten fixed places with none usable.
TEST(BattlePickerRows, WithoutABattleControllerAPickerListsNothing) {
    UnitRecord u;
    u.weapons[0] = Held(kSword, 1);
    u.magic[0] = 1;
    EXPECT_TRUE(CMagicSelect(&u, nullptr).Rows().empty());
    EXPECT_TRUE(CUseCoDlg(&u, -1).Rows().empty());
    CAttackSelect attack(&u, nullptr);
    EXPECT_EQ(Usable(attack), std::vector<int>(10, 0));
}

// ---- the pickers on the screen

namespace {

// Works out the expected positions apart from the picker's controls: from the attack picker's own
// panel, or from a layout's picture loaded again for its size.
class BattlePickersTest : public paneltest::PanelTest {
protected:
    static plat::POINT Corner(const CDib& panel) {
        const plat::RECT r = ModalPanel::CentredRect(panel.GetWidth(), panel.GetHeight());
        return {r.left, r.top};
    }
    static plat::POINT Corner(const char* picture) {
        CDib p;
        EXPECT_EQ(p.Load(picture), 1);
        return Corner(p);
    }

    // The rows (of 12 pixels from y0 of the panel, x from 9) where the frame shows the rows'
    // text colour.
    std::vector<int> InkedRows(const CDib& frame, plat::POINT corner, int y0, int rows, int width) {
        CDib refer;
        EXPECT_EQ(refer.Load("data\\refer.bmp"), 1);
        // The text colour is sampled from the picture instead of being written down here, and cut
        // to 24 bits so that it compares with the pixels of the frame.
        const std::uint32_t ink = refer.GetPixelRGB(200, refer.GetHeight() - 1) & 0xFFFFFF;
        std::vector<int> inked;
        for (int r = 0; r < rows; ++r) {
            int n = 0;
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < width; ++x)
                    if (Pixel(frame, corner.x + 9 + x, corner.y + y0 + 12 * r + y) == ink) ++n;
            // More than 20 pixels are asked for, so that a few pixels of the panel picture that
            // happen to have the text colour do not pass for a row's text.
            if (n > 20) inked.push_back(r);
        }
        return inked;
    }
};

}  // namespace

TEST_F(BattlePickersTest, AnAttackIsChosenFromTheHandRowsOrTheStowedRows) {
    PickerBattle b;
    UnitRecord& u = *b.unit;
    u.weapons[1] = Held(kSword, 1);
    u.weapons[0] = Held(kDagger, 0);
    u.weapons[3] = Held(kDagger, 0);  // stowed row 1, ready: the left hand is free
    // The sword goes to hand row 0 and leaves hand row 1 empty; the daggers of slots 0 and 3
    // become stowed rows 0 and 1.
    CAttackSelect picker(b.unit, nullptr, b.Control());
    const plat::POINT corner = Corner(*picker.Panel());
    std::vector<GuiControl> controls;
    std::size_t lists = 0;
    std::vector<int> inked, inkedStowed;
    int changedAfterEmptyRow = -1;
    hook->Post([&] {
        controls = LayerControls();
        lists = mw->m_scrollLists.size();
        PostClick(Main(), 2, 598);  // the cursor away from the rows
        Then([&] {
            const CDib& frame = Shot();
            SaveShot(frame, "attack_picker");
            inked = InkedRows(frame, corner, 27, 2, 350);
            inkedStowed = InkedRows(frame, corner, 59, 6, 350);
            // Hand rows start at 27 and are 12 high, so row 1 starts at 39 and the 6 aims at its
            // middle. The stowed list counts from its own top at 59.
            PostClick(Main(), corner.x + 40, corner.y + 39 + 6);  // hand row 1: empty
            Then([&] {
                // The first list is the one with the hand rows, where the click went.
                changedAfterEmptyRow = mw->m_scrollLists[0]->changed;
                PostClick(Main(), corner.x + 40, corner.y + 59 + 12 + 6);  // stowed row 1
            });
        });
    });
    EXPECT_EQ(picker.Run(), 1);
    // The id is the weapon slot, not the place in the list: stowed row 1 is slot 3, and choice
    // adds one.
    EXPECT_EQ(picker.choice, 4);  // weapon slot 3
    EXPECT_EQ(lists, 2u);
    EXPECT_EQ(changedAfterEmptyRow, 0);
    EXPECT_EQ(inked, (std::vector<int>{0}));
    EXPECT_EQ(inkedStowed, (std::vector<int>{0, 1}));
    // The heights are whole rows of 12: two for the hands and six stowed. The stowed list has
    // eight places, so two of them lie below the part shown.
    const struct { int id, y, h; } areas[] = {{1342, 27, 24}, {1343, 59, 72}};
    for (const auto& a : areas) {
        SCOPED_TRACE(a.id);
        const GuiControl* c = Find(controls, a.id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind, GuiControl::kListHighlight);
        EXPECT_EQ(c->rect.left, corner.x + 9);
        EXPECT_EQ(c->rect.top, corner.y + a.y);
        EXPECT_EQ(c->Width(), 350);
        EXPECT_EQ(c->Height(), a.h);
        EXPECT_EQ(c->listener, &picker);
    }
    ExpectClosed();
}

TEST_F(BattlePickersTest, AnAttackPickerEndsByTheRightButtonWithoutAChoice) {
    PickerBattle b;
    b.unit->weapons[1] = Held(kSword, 1);
    CAttackSelect picker(b.unit, nullptr, b.Control());
    const plat::POINT corner = Corner(*picker.Panel());
    // The sword's row could be taken, so the result of 2 shows that the right button cancels even
    // there.
    hook->Post([&] { PostRightClick(Main(), corner.x + 40, corner.y + 27 + 6); });  // over the sword
    EXPECT_EQ(picker.Run(), 2);
    EXPECT_EQ(picker.choice, -1);
    ExpectClosed();
}

// The unit is set up so that row 0 is refused in all three pickers for different reasons: an empty
// right hand, an option for reactions only, and a bolt that needs 6 supply when there are 5.
TEST_F(BattlePickersTest, EachSingleListPickerShowsItsRowsIgnoresAnUnusableOneAndTakesAUsableOne) {
    PickerBattle b;
    UnitRecord& u = *b.unit;
    u.supply = 5;                          // not enough for the bolt
    u.weapons[1] = Held(kSword, 2);        // left hand: the right-hand row stays empty
    u.weapons[2] = Held(kWand, 0, 9, 31);  // stowed, its spell unlimited
    u.options[0].option = 11;              // reactions only: not now
    u.options[1].option = 10;
    u.magic[0] = 1;
    u.magic[1] = 15;
    const struct {
        const char* name;
        // A function rather than a finished picker, so each one is built in its own turn of the
        // loop and is gone before the next opens.
        std::function<std::unique_ptr<CBattlePicker>()> make;
        std::vector<int> inked;  // rows with text
        int usableRow;
        // The id of the usable row plus one: weapon slot 1 and option slot 1 both give 2, and the
        // wand stowed in slot 2 has the id 102 and gives 103.
        int choice;
    } cases[] = {
        {"hand_weapon_picker", [&] { return std::make_unique<CEncDlg>(b.unit, b.Control()); }, {1}, 1, 2},
        {"option_picker", [&] { return std::make_unique<CUseCoDlg>(b.unit, -1, b.Control()); }, {0, 1, 2}, 1, 2},
        {"magic_picker",
         [&] { return std::make_unique<CMagicSelect>(b.unit, nullptr, b.Control()); },
         {0, 1, 2},
         2,
         103},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CBattlePicker> picker = c.make();
        // The first scripted click goes to row 0 and must be ignored; were the row usable, that
        // click would end the picker at once.
        ASSERT_FALSE(picker->RowUsable(0));
        const CBattlePicker::Layout& layout = picker->GetLayout();
        const plat::POINT corner = Corner(layout.picture);
        std::vector<int> inked;
        int changedAfterUnusable = -1;
        hook->Post([&] {
            PostClick(Main(), 2, 598);  // the cursor away from the rows
            Then([&] {
                const CDib& frame = Shot();
                SaveShot(frame, c.name);
                inked = InkedRows(frame, corner, 27, layout.visibleRows, layout.rowsWidth);
                PostClick(Main(), corner.x + 40, corner.y + 27 + 6);
                Then([&] {
                    // Read while the picker is still open, since its list is taken out of the
                    // window when it closes.
                    changedAfterUnusable = mw->m_scrollLists.back()->changed;
                    PostClick(Main(), corner.x + 40, corner.y + 27 + 12 * c.usableRow + 6);
                });
            });
        });
        EXPECT_EQ(picker->Run(), 1);
        EXPECT_EQ(inked, c.inked);
        EXPECT_EQ(changedAfterUnusable, 0);
        EXPECT_EQ(picker->choice, c.choice);
        ExpectClosed();
    }
}
