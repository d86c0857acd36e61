// The player's spell aims on a small battle: the cells each aiming kind offers (within a range
// and over the whole map) with its pick count, the picks with their counters and marks, the
// questions and the steps back, the summon rows a caster may fill, and the cast with its costs
// and the record given back when the spell fails.
#include "battle/turns/MagicAim.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/rules/BattleServices.h"
#include "battle/rules/HexMap.h"
#include "battle/turns/AimTexts.h"
#include "party/tables/MagicTable.h"
#include "tests/support/battle/AttackFixture.h"

namespace {

using testsupport::AttackFixture;
using testsupport::kTestEnemyMachine;
using testsupport::kTestPlayerMachine;
using Cells = std::set<std::pair<int, int>>;

constexpr std::uint8_t kSpell = 5;
constexpr std::uint8_t kReachCount = 16;  // reach code: a count of sorcery / 15
// A sorcery of 45 under reach code 16 gives 45 / 15 = 3, the pick count that the tests using the
// default reach code start from.
constexpr std::uint8_t kCasterSorcery = 45;

// Null reads as an empty set, so an aim without a list can be compared with the same call. A set
// drops order and repeats; where either matters, OrderOf is the one to use.
Cells CellsOf(const CCellList* list) {
    Cells cells;
    if (list != nullptr) {
        for (const CellRecord* r : list->Records()) cells.insert({r->x, r->y});
    }
    return cells;
}

// Keeps the list's order and its repeated cells, which decide the outcome for counted picks and
// for a line's start and direction.
std::vector<std::pair<int, int>> OrderOf(const CCellList* list) {
    std::vector<std::pair<int, int>> cells;
    if (list != nullptr) {
        for (const CellRecord* r : list->Records()) cells.push_back({r->x, r->y});
    }
    return cells;
}

// The caster (row 1) at (5, 5), an ally (row 4) beside it, a found enemy (row 10) two cells
// east, an enemy not found (row 11) two rows south and an ally (row 7) far off.
class MagicAimTest : public ::testing::Test {
protected:
    // Row 11 is made an enemy not found by clearing its findState after placing it. The callbacks
    // capture the fixture, so a test can change answer or menu between two clicks and the next
    // question sees the new value.
    MagicAimTest() {
        battle.Machine(kTestPlayerMachine, 0, 0).sorcery = kCasterSorcery;
        caster = &battle.Place(1, kTestPlayerMachine, 5, 5);
        battle.Place(4, kTestPlayerMachine, 6, 5);
        battle.Place(10, kTestEnemyMachine, 7, 5);
        battle.Place(11, kTestEnemyMachine, 5, 7).findState = 0;
        battle.Place(7, kTestPlayerMachine, 10, 10);
        dialogs.ask = [this](const std::string& text) {
            questions.push_back(text);
            return answer;
        };
        dialogs.magicMenu = [this] { return menu; };
        // Stores the number even when it is 0, so a counter showing 0 differs from no counter at
        // all, for which Shown gives -1.
        counters.show = [this](int x, int y, int, int n) { shown[{x, y}] = n; };
        counters.remove = [this](int x, int y) { shown.erase({x, y}); };
        counters.clear = [this] { shown.clear(); };
    }

    // Writes spell 5 anew on each call and puts it in the caster's first magic slot, so a test may
    // loop over kinds. The last argument of battle.Spell, 4, is the AP cost: the cast test sees 10
    // AP become 6. Supply costs 7.
    MagicRecord& Spell(std::uint8_t kind, std::uint8_t range, std::uint8_t reachCode = kReachCount) {
        MagicRecord& m = battle.Spell(kSpell, kind, range, 4);
        m.effectCode = 0;  // no effect of its own: the aim and the costs alone are tested
        m.reachCode = reachCode;
        m.supplyCost = 7;
        caster->magic[0] = kSpell;
        return m;
    }

    // PrepareMagic's part: the targets taken and marked.
    void Prepare(int kind, const MagicRecord& m) {
        // Needed as an out argument and dropped afterwards; tests that care about the confirmation
        // call PrepareTargets themselves.
        int confirmed = 0;
        target = aim.PrepareTargets(kind, *caster, m, nullptr, pickCount, confirmed);
        if (target) {
            // A null target has two meanings, told apart by the pick count: not zero means that
            // the whole map may be picked, zero means that there is nothing to pick and no cell is
            // marked.
            CHexMap(&battle.Map()).MarkCells(*target, kMarkRed);
        } else if (pickCount != 0) {
            aim::MarkWholeMap();
        }
    }

    int Mark(int x, int y) { return battle.State(x, y).mark; }
    // The number shown over a cell, -1 for none.
    int Shown(int x, int y) const {
        const auto it = shown.find({x, y});
        return it == shown.end() ? -1 : it->second;
    }
    // Scans a square larger than the 12 x 12 map and skips the places where StateAt gives null, so
    // marks left anywhere on the map are counted.
    int MarkedCount() {
        int n = 0;
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 50; ++x) {
                if (const CellState* s = battle.Map().StateAt(x, y); s != nullptr && s->mark != 0) ++n;
            }
        }
        return n;
    }

    // Must stay ahead of aim, whose initializer calls battle.Control(); members are built in the
    // order they are declared.
    AttackFixture battle;
    UnitRecord* caster = nullptr;
    std::unique_ptr<CCellList> picked, area, target;
    int pickCount = 0;
    AimDialogs dialogs;
    CellCounters counters;
    // Works on the fixture's own lists and pick count, so the tests read the state of an aim
    // straight from picked, area, target and pickCount after a call.
    MagicAim aim{battle.Control(), {picked, area, target, pickCount}, dialogs, counters};
    std::vector<std::string> questions;
    bool answer = true;
    int menu = 7;
    std::map<std::pair<int, int>, int> shown;
};

// Bytes 9, 11 and 200 fall outside the kinds that have an aim and become 0, while 8 and 10 on
// either side of 9 pass unchanged.
TEST(MagicKindTest, KindsWithoutAnAimAimAtNothing) {
    const struct {
        int byte13;
        int kind;
    } cases[] = {{0, 0}, {1, 1}, {8, 8}, {9, 0}, {10, 10}, {11, 0}, {200, 0}};
    for (const auto& c : cases) {
        MagicRecord m;
        m.targetKind = static_cast<std::uint8_t>(c.byte13);
        EXPECT_EQ(magicaim::KindOf(m), c.kind) << c.byte13;
    }
}

// Kind 6 gives the row after the caster and kind 7 the one after that: 1 gives 2 or 3, and 70 with
// kind 7 gives 72. The answer 0 means no row. Row 73 gets 0 although it lies three after 70, as 4
// does after 1, and kind 8 gets 0 even for a main unit.
TEST(MagicKindTest, OnlyATriplesMainUnitSummonsIntoTheRowsAfterIt) {
    const struct {
        int caster;
        int kind;
        int row;
    } cases[] = {
        {1, 6, 2},  {1, 7, 3}, {4, 6, 5},   {70, 7, 72}, {2, 6, 0},   {3, 7, 0}, {71, 6, 0},
        {73, 6, 0}, {0, 6, 0}, {254, 6, 0}, {255, 7, 0}, {253, 6, 0}, {1, 8, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(magicaim::SummonRow(c.caster, c.kind), c.row) << c.caster << " " << c.kind;
}

TEST_F(MagicAimTest, TargetsByKindWithinTheRangeAndOverTheWholeMap) {
    // Range 2 on hexes is the centre, a ring of 6 and a ring of 12, 19 cells in all. The size
    // check makes sure that the map's edge cuts none of them off.
    const Cells around = CellsOf(battle.Control().GetAreaCells(caster, 5, 5, 2).get());
    ASSERT_EQ(around.size(), 19u);
    // What a summon may use: the area without the three cells of units in view. The cell (5, 7)
    // stays in, because an enemy not found counts as empty ground; the check below proves it lies
    // within the range.
    Cells emptyOrUnfound = around;
    for (auto c : {std::pair{5, 5}, {6, 5}, {7, 5}}) emptyOrUnfound.erase(c);
    ASSERT_TRUE(emptyOrUnfound.count({5, 7}));
    // Range 31 is the whole map. Kinds that aim at ground then return no list but keep their pick
    // count, while kinds that aim at units still list the cells, now with the far ally at (10,
    // 10).
    const struct {
        int kind;
        int range;
        std::uint8_t reachCode;
        bool list;
        Cells cells;
        int pickCount;
    } cases[] = {
        {1, 2, kReachCount, true, around, 3},
        {1, 31, kReachCount, false, {}, 3},
        {5, 31, kReachCount, false, {}, 3},
        {4, 2, 5, true, around, 5},  // a line: the reach is the pick count
        {4, 31, 5, false, {}, 5},
        {2, 2, kReachCount, true, {{5, 5}, {6, 5}, {7, 5}}, 3},
        {3, 31, kReachCount, true, {{5, 5}, {6, 5}, {7, 5}, {10, 10}}, 3},
        {6, 2, kReachCount, true, emptyOrUnfound, 3},
        {7, 2, kReachCount, true, emptyOrUnfound, 3},
        {10, 2, kReachCount, true, {{5, 5}, {6, 5}}, 3},
        {10, 31, kReachCount, true, {{6, 5}, {10, 10}}, 3},  // the caster is not offered
        {0, 2, kReachCount, false, {}, 0},
    };
    for (const auto& c : cases) {
        const MagicRecord& m =
            Spell(static_cast<std::uint8_t>(c.kind), static_cast<std::uint8_t>(c.range), c.reachCode);
        // Starting both at -1, a value no case expects, shows that PrepareTargets writes them even
        // when it returns no list.
        int count = -1;
        int confirmed = -1;
        const auto list = aim.PrepareTargets(magicaim::KindOf(m), *caster, m, nullptr, count, confirmed);
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " range " << c.range);
        EXPECT_EQ(list != nullptr, c.list);
        EXPECT_EQ(CellsOf(list.get()), c.cells);
        EXPECT_EQ(count, c.pickCount);
        EXPECT_EQ(confirmed, 0);
    }
}

TEST_F(MagicAimTest, AMemberOfATripleIsOfferedNoSummon) {
    UnitRecord& member = battle.Place(2, kTestPlayerMachine, 3, 3);
    const MagicRecord& m = Spell(6, 2);
    int count = -1;
    int confirmed = -1;
    // Row 2 has no summon row of its own, so the targets end before any area is built.
    EXPECT_EQ(aim.PrepareTargets(6, member, m, nullptr, count, confirmed), nullptr);
    EXPECT_EQ(count, 0);  // cast at once with confirmed 0: the command ends, nothing spent
}

TEST_F(MagicAimTest, TheAreaAroundTheCasterIsAskedForAtOnce) {
    const MagicRecord& m = Spell(8, 0, 1);  // reach 1
    // The question comes from PrepareTargets itself, with no Select after it. A yes fills picked
    // with the area and sets confirmed to 1; a no leaves picked null and confirmed 0. The pick
    // count is 0 both times, so confirmed alone tells the two apart.
    for (bool yes : {true, false}) {
        answer = yes;
        pickCount = 0;
        int confirmed = -1;
        EXPECT_EQ(aim.PrepareTargets(8, *caster, m, nullptr, pickCount, confirmed), nullptr);
        EXPECT_EQ(confirmed, yes ? 1 : 0);
        EXPECT_EQ(pickCount, 0);
        EXPECT_EQ(CellsOf(picked.get()), yes ? CellsOf(battle.Control().GetAreaCells(caster, 5, 5, 1).get()) : Cells{});
        EXPECT_EQ(MarkedCount(), 0);
        // No Cast follows here to free the list, and the next round expects to find none after its
        // "no".
        picked.reset();
    }
    EXPECT_EQ(questions, (std::vector<std::string>{aimtext::kCastSpell, aimtext::kCastSpell}));
}

TEST_F(MagicAimTest, RepeatedPicksCountOnTheCellAndStepBack) {
    const MagicRecord& m = Spell(2, 2);
    Prepare(2, m);
    ASSERT_EQ(pickCount, 3);
    answer = false;
    // Select returns 0 while the aim goes on and 1 once it is complete and agreed to. These two
    // picks bring the count from 3 to 1 without a question.
    EXPECT_EQ(aim.Select(2, *caster, m, nullptr, 7, 5), 0);
    EXPECT_EQ(aim.Select(2, *caster, m, nullptr, 7, 5), 0);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(Shown(7, 5), 2);
    // The third pick asks; "no" takes it back.
    EXPECT_EQ(aim.Select(2, *caster, m, nullptr, 7, 5), 0);
    EXPECT_EQ(questions, std::vector<std::string>{aimtext::kCastSpell});
    EXPECT_EQ(Shown(7, 5), 2);
    // The third pick had brought the count to 0; taking it back gives 1 again and leaves the two
    // earlier picks in place.
    EXPECT_EQ(pickCount, 1);
    answer = true;
    EXPECT_EQ(aim.Select(2, *caster, m, nullptr, 7, 5), 1);
    EXPECT_EQ(Shown(7, 5), 3);
    // Three picks of one cell share a single marker with the count 3, while the picked list holds
    // the cell three times.
    EXPECT_EQ(counters.Find(7, 5)->count, 3);
    EXPECT_EQ(OrderOf(picked.get()), (std::vector<std::pair<int, int>>{{7, 5}, {7, 5}, {7, 5}}));
    EXPECT_EQ(Mark(7, 5), kMarkRed);  // may still be picked again

    // The menu: take one back, close, clear all.
    int confirmed = -1;
    menu = 2;
    EXPECT_EQ(aim.RightClick(2, *caster, confirmed), 0);
    EXPECT_EQ(counters.Find(7, 5)->count, 2);
    // One pick returned to a count of 0. Closing the menu with 7 then changes nothing, and 6
    // returns the remaining two picks, which makes 3.
    EXPECT_EQ(pickCount, 1);
    menu = 7;
    EXPECT_EQ(aim.RightClick(2, *caster, confirmed), 0);
    EXPECT_EQ(picked->GetSize(), 2);
    menu = 6;
    EXPECT_EQ(aim.RightClick(2, *caster, confirmed), 0);
    EXPECT_EQ(picked, nullptr);
    EXPECT_EQ(pickCount, 3);
    EXPECT_TRUE(counters.Markers().empty());
    EXPECT_TRUE(shown.empty());
    // Without picks a right click cancels.
    EXPECT_EQ(aim.RightClick(2, *caster, confirmed), 1);
    EXPECT_EQ(confirmed, 0);
}

TEST_F(MagicAimTest, TheOnlyPickTakenBackLeavesNoListAndTheCastCastsWhatWasPicked) {
    const MagicRecord& m = Spell(2, 2);
    Prepare(2, m);
    aim.Select(2, *caster, m, nullptr, 6, 5);
    int confirmed = -1;
    menu = 2;
    EXPECT_EQ(aim.RightClick(2, *caster, confirmed), 0);
    // Taking back the last pick must leave null and not an empty list, since a right click with no
    // picks cancels the command without looking for a pick to take back.
    EXPECT_EQ(picked, nullptr);
    EXPECT_EQ(pickCount, 3);
    aim.Select(2, *caster, m, nullptr, 6, 5);
    aim.Select(2, *caster, m, nullptr, 7, 5);
    // Choice 1 casts with fewer picks than allowed, here two of three. The counters vanish, but
    // the picked list stays for Cast to use.
    menu = 1;
    EXPECT_EQ(aim.RightClick(2, *caster, confirmed), 1);
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(OrderOf(picked.get()), (std::vector<std::pair<int, int>>{{6, 5}, {7, 5}}));
}

TEST_F(MagicAimTest, DistinctAndOrderedPicksTakeEachCellOnceAndGiveItsMarkBack) {
    for (int kind : {3, 5}) {
        SCOPED_TRACE(kind);
        const MagicRecord& m = Spell(static_cast<std::uint8_t>(kind), 2);
        Prepare(kind, m);
        aim.Select(kind, *caster, m, nullptr, 6, 5);
        aim.Select(kind, *caster, m, nullptr, 6, 5);  // no second pick of the same cell
        aim.Select(kind, *caster, m, nullptr, 7, 5);
        // Three clicks cost two picks, 3 - 2 = 1, because the repeated click on (6, 5) is ignored.
        // A picked cell loses its mark, and that is what shows it can't be taken again.
        EXPECT_EQ(pickCount, 1);
        EXPECT_EQ(Mark(6, 5), 0);
        EXPECT_EQ(Mark(7, 5), 0);
        EXPECT_EQ(Mark(5, 5), kMarkRed);
        EXPECT_EQ(Shown(6, 5), kind == 5 ? 1 : 0);
        EXPECT_EQ(Shown(7, 5), kind == 5 ? 2 : 0);  // ordered picks show their place
        int confirmed = -1;
        menu = 2;
        aim.RightClick(kind, *caster, confirmed);
        EXPECT_EQ(Mark(7, 5), kMarkRed);
        EXPECT_FALSE(shown.count(std::pair{7, 5}));
        menu = 6;
        aim.RightClick(kind, *caster, confirmed);
        EXPECT_EQ(Mark(6, 5), kMarkRed);
        EXPECT_EQ(picked, nullptr);
        EXPECT_EQ(pickCount, 3);
        EXPECT_TRUE(shown.empty());
        // A cast with confirmed 0 spends nothing; it frees the targets and their marks so that the
        // next kind starts from a bare map.
        aim.Cast(*caster, kind, 0, 0);
    }
}

TEST_F(MagicAimTest, APointAreaAskedNoKeepsTheWholeMapMarked) {
    const MagicRecord& m = Spell(1, 31, 2);  // reach 2, count 1
    // The range of 31 gives no target list, so Prepare marks the whole map instead.
    Prepare(1, m);
    const int whole = MarkedCount();
    EXPECT_EQ(whole, 11 * 11);  // columns and rows 1-11 of the 12 x 12 map
    answer = false;
    EXPECT_EQ(aim.Select(1, *caster, m, nullptr, 3, 3), 0);
    EXPECT_EQ(questions, std::vector<std::string>{aimtext::kReleaseHere});
    EXPECT_EQ(area, nullptr);
    // After a "no" the full marking has to be back, or the player could not choose another point.
    EXPECT_EQ(MarkedCount(), whole);
    answer = true;
    EXPECT_EQ(aim.Select(1, *caster, m, nullptr, 3, 3), 1);
    // The agreed area goes into area, not picked: the cells within 2 of the clicked point, with
    // the one pick used up.
    EXPECT_EQ(CellsOf(area.get()), CellsOf(CHexMap(&battle.Map()).CellsWithin(3, 3, 2).get()));
    EXPECT_EQ(pickCount, 0);
}

TEST_F(MagicAimTest, ALineStopsAtWallsAndTheMapsEdgeAndStepsBack) {
    battle.Ground(4, 8, 60);  // a wall two cells east of the start
    const MagicRecord& m = Spell(4, 6, 5);
    Prepare(4, m);
    ASSERT_EQ(pickCount, 5);
    // The first click sets the start and swaps the target marks for the cells that can be reached
    // in a straight line from it.
    EXPECT_EQ(aim.Select(4, *caster, m, nullptr, 2, 8), 0);
    EXPECT_EQ(OrderOf(picked.get()), (std::vector<std::pair<int, int>>{{2, 8}}));
    const Cells line = CellsOf(area.get());
    EXPECT_TRUE(line.count({1, 8}));
    EXPECT_FALSE(line.count({0, 8}));  // the map's border row is not in play
    EXPECT_TRUE(line.count({3, 8}));
    EXPECT_FALSE(line.count({4, 8}));
    EXPECT_FALSE(line.count({5, 8}));
    // Six directions of five cells would make 30, so a smaller number shows that the wall and the
    // edge cut lines short.
    EXPECT_LT(line.size(), 30u);
    for (auto [x, y] : line) EXPECT_EQ(Mark(x, y), kMarkRed);
    EXPECT_EQ(Mark(5, 5), 0);  // the targets were unmarked

    answer = false;
    // A refused direction is dropped alone; the start and the marks of its lines stay, so another
    // direction can be chosen at once.
    EXPECT_EQ(aim.Select(4, *caster, m, nullptr, 3, 8), 0);
    EXPECT_EQ(OrderOf(picked.get()), (std::vector<std::pair<int, int>>{{2, 8}}));
    for (auto [x, y] : line) EXPECT_EQ(Mark(x, y), kMarkRed);
    answer = true;
    EXPECT_EQ(aim.Select(4, *caster, m, nullptr, 3, 8), 1);
    EXPECT_EQ(OrderOf(picked.get()), (std::vector<std::pair<int, int>>{{2, 8}, {3, 8}}));

    // A right click after the start goes back to choosing the start; before it, it cancels.
    int confirmed = -1;
    EXPECT_EQ(aim.RightClick(4, *caster, confirmed), 0);
    EXPECT_EQ(picked, nullptr);
    EXPECT_EQ(area, nullptr);
    EXPECT_EQ(Mark(5, 5), kMarkRed);
    EXPECT_EQ(aim.RightClick(4, *caster, confirmed), 1);
    EXPECT_EQ(confirmed, 0);
}

TEST_F(MagicAimTest, ASummonAsksAboutTheUnitItReplaces) {
    const MagicRecord& m = Spell(6, 2);
    Prepare(6, m);
    answer = false;
    EXPECT_EQ(aim.Select(6, *caster, m, nullptr, 4, 4), 0);
    EXPECT_EQ(picked, nullptr);
    // Row 1 summons into row 2 with kind 6. The question is chosen at the click by whether that
    // row is in use, so the same cell asks something else this time.
    battle.Place(2, kTestPlayerMachine, 9, 9);  // the caster's next row already stands
    answer = true;
    EXPECT_EQ(aim.Select(6, *caster, m, nullptr, 4, 4), 1);
    EXPECT_EQ(questions, (std::vector<std::string>{aimtext::kSummonHere, aimtext::kReplaceUnit}));
    EXPECT_EQ(OrderOf(picked.get()), (std::vector<std::pair<int, int>>{{4, 4}}));
}

TEST_F(MagicAimTest, AUnitAndItsDestination) {
    battle.Ground(3, 3, 0, 0);  // a cell no machine enters
    const MagicRecord& m = Spell(10, 2);
    Prepare(10, m);
    // The first click puts the unit's cell in area and moves the marks to possible destinations.
    // Nothing goes into picked until the destination is agreed to, and then the unit's cell comes
    // first and the destination second.
    EXPECT_EQ(aim.Select(10, *caster, m, nullptr, 6, 5), 0);
    EXPECT_EQ(CellsOf(area.get()), (Cells{{6, 5}}));
    EXPECT_EQ(Mark(8, 8), kMarkRed);  // open ground
    EXPECT_EQ(Mark(5, 7), kMarkRed);  // an enemy not found
    EXPECT_EQ(Mark(7, 5), 0);         // a found enemy
    EXPECT_EQ(Mark(5, 5), 0);         // an ally
    EXPECT_EQ(Mark(3, 3), 0);         // no way in
    answer = false;
    EXPECT_EQ(aim.Select(10, *caster, m, nullptr, 8, 8), 0);
    EXPECT_EQ(picked, nullptr);
    EXPECT_EQ(Mark(8, 8), kMarkRed);
    answer = true;
    EXPECT_EQ(aim.Select(10, *caster, m, nullptr, 8, 8), 1);
    EXPECT_EQ(OrderOf(picked.get()), (std::vector<std::pair<int, int>>{{6, 5}, {8, 8}}));
    EXPECT_EQ(MarkedCount(), 0);
    int confirmed = -1;
    // Unlike a line, which steps back to its start, this kind ends the command on a right click
    // even with a unit chosen.
    EXPECT_EQ(aim.RightClick(10, *caster, confirmed), 1);
    EXPECT_EQ(area, nullptr);
}

TEST_F(MagicAimTest, TheCastPaysOnlyForASpellThatWorked) {
    struct Case {
        const char* name;
        bool fromItem;
        bool punished;  // a punished caster's spell fails
        int ap;
        int apAfter;
        int supplyAfter;
        int chargesAfter;
        int result;
    };
    // With costs of 4 AP and 7 supply, 10 AP become 6 and 100 supply become 93; from an item one
    // charge goes instead of the supply. With 3 AP the spell still works and the AP stop at 0
    // instead of wrapping round in their byte.
    const Case cases[] = {
        {"supply", false, false, 10, 6, 93, 2, 1},      {"item charge", true, false, 10, 6, 100, 1, 1},
        {"short AP", false, false, 3, 0, 93, 2, 1},     {"failed", false, true, 10, 10, 100, 2, 0},
        {"failed item", true, true, 10, 10, 100, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MagicRecord& m = Spell(3, 2);
        WeaponTable[9] = {};
        WeaponTable[9].spell = kSpell;
        caster->weapons[2] = {};
        caster->weapons[2].weapon = 9;
        caster->weapons[2].spellCharges = 2;
        // The same caster serves every case, so what the previous cast spent or changed has to be
        // set again.
        caster->ap = static_cast<std::uint8_t>(c.ap);
        caster->supply = 100;
        caster->concealed = 1;
        caster->punished = c.punished ? 1 : 0;
        // Index 102 makes the cast draw on weapons[2], and 0 on the first magic slot.
        const int slotIndex = c.fromItem ? 102 : 0;
        Prepare(3, m);
        aim.Select(3, *caster, m, nullptr, 7, 5);
        // Drops the events gathered up to here, so the check at the end sees those of the cast
        // alone.
        battle.animations.clear();
        EXPECT_EQ(aim.Cast(*caster, 3, slotIndex, 1), c.result);
        EXPECT_EQ(caster->ap, c.apAfter);
        EXPECT_EQ(caster->supply, c.supplyAfter);
        EXPECT_EQ(caster->weapons[2].spellCharges, c.chargesAfter);
        EXPECT_EQ(caster->concealed, c.result == 1 ? 0 : 1);  // a failed cast gives the record back
        EXPECT_EQ(picked, nullptr);
        EXPECT_EQ(target, nullptr);
        EXPECT_EQ(pickCount, 0);
        EXPECT_TRUE(counters.Markers().empty());
        EXPECT_EQ(MarkedCount(), 0);
        EXPECT_EQ(battle.animations, std::vector<testsupport::AnimationEvent>{testsupport::Waited()});
    }
}

TEST_F(MagicAimTest, ACancelSpendsNothingAndFreesEveryList) {
    const MagicRecord& m = Spell(4, 6, 5);
    Prepare(4, m);
    // With the start chosen, picked, area and target are all in use, so the cancel has three lists
    // to free.
    aim.Select(4, *caster, m, nullptr, 2, 8);
    // Comparing the whole record catches a change in any field, not just in AP or supply.
    const UnitRecord before = *caster;
    EXPECT_EQ(aim.Cast(*caster, 4, 0, 0), 0);
    EXPECT_EQ(*caster, before);
    EXPECT_EQ(picked, nullptr);
    EXPECT_EQ(area, nullptr);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(MarkedCount(), 0);
}

}  // namespace
