// The player's combat-option aims on a small battle: which ids aim at one cell and which sweep,
// the sweep's runs along the ring (a short ring, the clicked cell at either end of the ring, a
// cell the ring left out), the question a single option always asks, short AP, the two clicks
// of a sweep with their steps back, and the use with the pool and AP it spends.
#include "battle/turns/OptionAim.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/rules/HexMap.h"
#include "battle/turns/AimTexts.h"
#include "party/tables/CombatOptionTable.h"
#include "tests/support/battle/AttackFixture.h"

namespace {

using testsupport::AttackFixture;
using testsupport::kTestEnemyMachine;
using testsupport::kTestPlayerMachine;
using Points = std::vector<plat::POINT>;

// The ids pick the path through the aim: 4 lies in the single range 1 to 6 and 7 in the sweep
// range 7 to 9. Changing either id to one outside its range would make PrepareTargets return null.
constexpr std::uint8_t kBow = 6;
constexpr std::uint8_t kSingle = 4;
constexpr std::uint8_t kSweep = 7;

// Keeps the list's order and its repeats, which the run comparisons depend on. A null list gives
// an empty vector, so a missing list and an empty one look the same here; tests that care compare
// the pointer with nullptr.
Points PointsOf(const CCellList* list) {
    Points points;
    if (list != nullptr) {
        for (const CellRecord* r : list->Records()) points.push_back(r->Point());
    }
    return points;
}

TEST(OptionKindTest, SingleAndSweepIds) {
    // The loop runs past both ends of the id ranges, so the gaps are checked too: 0, 10, 17 and
    // 26, for example, must be neither single nor sweep.
    for (int id = 0; id <= 30; ++id) {
        const bool single = (id >= 1 && id <= 6) || (id >= 11 && id <= 16) || id == 25 || id == 28;
        EXPECT_EQ(optionaim::IsSingle(id), single) << id;
        EXPECT_EQ(optionaim::IsSweep(id), id >= 7 && id <= 9) << id;
    }
}

// The ring at distance 1 around (5, 5): six cells, each next to the one before it and the last
// next to the first.
class SweepRunTest : public ::testing::Test {
protected:
    AttackFixture battle;
    // Declared after battle because its initialiser reads the fixture's map, and members are
    // initialised in declaration order.
    std::unique_ptr<CCellList> ring = CHexMap(&battle.Map()).CellsAtDistance(5, 5, 1);
    // Reads the ring at the time of the call, so after a RemoveAt the same index can name another
    // cell.
    plat::POINT At(int i) const { return ring->GetAt(i)->Point(); }
};

TEST_F(SweepRunTest, RunsGoBothWaysRoundTheRing) {
    ASSERT_EQ(ring->GetSize(), 6);
    const struct {
        int clicked;
        int length;
        std::vector<int> forward;
        std::vector<int> backward;
        // RunsOf takes the length by reference and writes back the length it could use: 3 stays 3,
        // while 8 on a ring of 6 cells comes back as 6, and each run then holds every cell once.
        int lengthAfter;
    } cases[] = {
        {0, 3, {0, 1, 2}, {0, 5, 4}, 3},
        {5, 3, {5, 0, 1}, {5, 4, 3}, 3},  // the last cell wraps forward
        {2, 1, {2}, {2}, 1},
        {0, 8, {0, 1, 2, 3, 4, 5}, {0, 5, 4, 3, 2, 1}, 6},  // a ring shorter than the run
    };
    for (const auto& c : cases) {
        // A copy, since the case is const and RunsOf may lower the length.
        int length = c.length;
        const optionaim::SweepRuns runs = optionaim::RunsOf(*ring, At(c.clicked), length);
        Points forward;
        Points backward;
        for (int i : c.forward) forward.push_back(At(i));
        for (int i : c.backward) backward.push_back(At(i));
        EXPECT_EQ(runs.forward, forward) << c.clicked << " " << c.length;
        EXPECT_EQ(runs.backward, backward) << c.clicked << " " << c.length;
        EXPECT_EQ(length, c.lengthAfter);
    }
}

TEST_F(SweepRunTest, AGapInTheRingEndsTheRunAndAMissingCellIsTheRunAlone) {
    // Taken before the removal. Afterwards five cells remain and the old cells 3, 4 and 5 sit at
    // indices 2, 3 and 4. Forward from cell 0 the run stops after the second cell, whose next cell
    // in the list is no longer its neighbour; backward it meets no gap and reaches all four cells.
    const plat::POINT second = At(1);
    ring->RemoveAt(2);  // a cell the line test left out
    int length = 4;
    const optionaim::SweepRuns runs = optionaim::RunsOf(*ring, At(0), length);
    EXPECT_EQ(runs.forward, (Points{At(0), second}));
    EXPECT_EQ(runs.backward, (Points{At(0), At(4), At(3), At(2)}));
    length = 3;
    // (9, 9) is not at distance 1 from (5, 5), so it has no place in the ring, and both runs hold
    // just that cell.
    const optionaim::SweepRuns alone = optionaim::RunsOf(*ring, {9, 9}, length);
    EXPECT_EQ(alone.forward, (Points{plat::POINT{9, 9}}));
    EXPECT_EQ(alone.backward, (Points{plat::POINT{9, 9}}));
}

// The user (row 1) at (5, 5) with a bow in slot 0, enemies found at (7, 5) and (5, 7).
class OptionAimTest : public ::testing::Test {
protected:
    OptionAimTest() {
        battle.Weapon(kBow, kWeaponBow).maxRange = 3;
        user = &battle.Place(1, kTestPlayerMachine, 5, 5);
        battle.Arm(*user, 0, kBow);
        battle.Place(10, kTestEnemyMachine, 7, 5);
        battle.Place(11, kTestEnemyMachine, 5, 7);
        battle.Option(kSingle, 1, 0, 4).valueFactor = 3;
        CombatOptionRecord& sweep = battle.Option(kSweep, 1, 0, 4);
        // Two extra rounds make a pick count of 3, one more than the extra rounds, which is the 3
        // that the sweep's PrepareTargets reports.
        sweep.extraRounds = 2;
        user->options[0].option = kSingle;
        user->options[1].option = kSweep;
        // The callback reads answer when the question is asked, so a test can switch between yes
        // and no from one Select to the next.
        dialogs.ask = [this](const std::string& text) {
            questions.push_back(text);
            return answer;
        };
        dialogs.noticeShortAp = [this](int missing) { shortAp.push_back(missing); };
    }

    // Sets up what a click needs: the target list, the pick count and the red marks that the tests
    // expect to see again after a refusal or a step back. An id without targets leaves target null
    // and marks nothing.
    void Prepare(int id) {
        target = aim.PrepareTargets(id, *user, 0, pickCount);
        if (target) CHexMap(&battle.Map()).MarkCells(*target, kMarkRed);
    }
    int Mark(plat::POINT p) { return battle.State(p.x, p.y).mark; }

    AttackFixture battle;
    UnitRecord* user = nullptr;
    std::unique_ptr<CCellList> picked, area, target;
    int pickCount = 0;
    AimDialogs dialogs;
    // The aim works on the fixture's own lists and count, so the tests read its results straight
    // from those members. It stands after them because its initialiser binds them, and the dialog
    // callbacks set later in the constructor body still reach it.
    OptionAim aim{battle.Control(), {picked, area, target, pickCount}, dialogs};
    std::vector<std::string> questions;
    std::vector<int> shortAp;
    bool answer = true;
};

TEST_F(OptionAimTest, TargetsAndPickCountsByKindOfOption) {
    const std::set<std::pair<int, int>> inRange = [&] {
        std::set<std::pair<int, int>> cells;
        const auto within = CHexMap(&battle.Map()).CellsWithin(5, 5, 3);
        for (const CellRecord* r : within->Records()) cells.insert({r->x, r->y});
        return cells;
    }();
    for (int id : {10, 17, 18, 27, 0}) {
        // Starts at -1 so that the 0 afterwards proves PrepareTargets wrote the count even though
        // it returned no list.
        int count = -1;
        EXPECT_EQ(aim.PrepareTargets(id, *user, 0, count), nullptr) << id;
        EXPECT_EQ(count, 0);
    }
    int count = -1;
    const auto single = aim.PrepareTargets(kSingle, *user, 0, count);
    EXPECT_EQ(PointsOf(single.get()), PointsOf(battle.Control().GetWeaponTargets(*user, user->weapons[0]).get()));
    EXPECT_EQ(count, 1);
    const auto sweep = aim.PrepareTargets(kSweep, *user, 0, count);
    // Compared as sets, so neither the order of the list nor a repeated cell matters, only which
    // cells are covered.
    std::set<std::pair<int, int>> cells;
    for (plat::POINT p : PointsOf(sweep.get())) cells.insert({p.x, p.y});
    EXPECT_EQ(cells, inRange);  // every cell in range, with or without a unit
    EXPECT_EQ(count, 3);
}

TEST_F(OptionAimTest, ASingleOptionAlwaysAsksAndShortApKeepsItPending) {
    Prepare(kSingle);
    // The AP check comes before the question: 3 AP against a cost of 4 reports 1 missing, asks
    // nothing and returns 0, which means the aim is still pending.
    user->ap = 3;  // the cost is 4
    EXPECT_EQ(aim.Select(kSingle, *user, 0, 7, 5), 0);
    EXPECT_EQ(shortAp, std::vector<int>{1});
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(Mark({7, 5}), kMarkRed);
    user->ap = 20;
    // A refusal must leave the aim as it was, with no area, the red marks in place and the pick
    // count still 1, so that the same cell can be clicked again.
    answer = false;
    EXPECT_EQ(aim.Select(kSingle, *user, 0, 7, 5), 0);
    EXPECT_EQ(area, nullptr);
    EXPECT_EQ(Mark({7, 5}), kMarkRed);
    EXPECT_EQ(pickCount, 1);
    answer = true;
    EXPECT_EQ(aim.Select(kSingle, *user, 0, 7, 5), 1);
    EXPECT_EQ(questions, (std::vector<std::string>{aimtext::kAttackHere, aimtext::kAttackHere}));
    EXPECT_EQ(PointsOf(area.get()), (Points{{7, 5}}));  // the bow's area is its cell
    EXPECT_EQ(pickCount, 0);
    int confirmed = -1;
    EXPECT_EQ(aim.RightClick(kSingle, confirmed), 1);
    EXPECT_EQ(confirmed, 0);
}

TEST_F(OptionAimTest, ASweepPicksARunInTwoClicksAndStepsBack) {
    Prepare(kSweep);
    const auto ring = CHexMap(&battle.Map()).CellsAtDistance(5, 5, 2);
    const plat::POINT first = ring->GetAt(0)->Point();
    int length = 3;
    const optionaim::SweepRuns runs = optionaim::RunsOf(*ring, first, length);
    EXPECT_EQ(aim.Select(kSweep, *user, 0, first.x, first.y), 0);
    // The forward run followed by the backward one. Both start at the clicked cell, so it stands
    // in the area twice, at indices 0 and 3 of the six entries.
    Points both = runs.forward;
    both.insert(both.end(), runs.backward.begin(), runs.backward.end());
    EXPECT_EQ(PointsOf(area.get()), both);
    EXPECT_EQ(PointsOf(picked.get()), Points{first});
    for (plat::POINT p : both) EXPECT_EQ(Mark(p), kMarkRed);

    // The first cell itself takes the forward run; "no" shows both runs again.
    answer = false;
    EXPECT_EQ(aim.Select(kSweep, *user, 0, first.x, first.y), 0);
    EXPECT_EQ(PointsOf(picked.get()), Points{first});
    for (plat::POINT p : both) EXPECT_EQ(Mark(p), kMarkRed);
    answer = true;
    EXPECT_EQ(aim.Select(kSweep, *user, 0, first.x, first.y), 1);
    EXPECT_EQ(PointsOf(picked.get()), runs.forward);
    // The confirmed run has replaced the first cell in picked. Cutting the list back to one cell
    // restores the state after a first click, so the next Select can try the backward run.
    picked = aim::CopyPoints(*picked, 1);
    EXPECT_EQ(aim.Select(kSweep, *user, 0, runs.backward[2].x, runs.backward[2].y), 1);
    EXPECT_EQ(PointsOf(picked.get()), runs.backward);
    // Three questions for four Select calls: the first click only shows the runs and asks nothing.
    EXPECT_EQ(questions, (std::vector<std::string>(3, aimtext::kRunAttack)));

    // A right click after the first click goes back to it; before it, it cancels.
    int confirmed = -1;
    EXPECT_EQ(aim.RightClick(kSweep, confirmed), 0);
    EXPECT_EQ(area, nullptr);
    EXPECT_EQ(picked, nullptr);
    EXPECT_EQ(Mark({7, 5}), kMarkRed);
    EXPECT_EQ(aim.RightClick(kSweep, confirmed), 1);
}

TEST_F(OptionAimTest, TheUseChargesThePoolOfItsCategoryAndTheAp) {
    const struct {
        std::uint8_t category;
        int ap;
        // The option costs 4 AP, so 20 becomes 16, while 2 stops at 0 instead of wrapping round in
        // the unsigned byte.
        int apAfter;
    } cases[] = {{0, 20, 16}, {1, 20, 16}, {2, 20, 16}, {1, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "category " << int{c.category} << " ap " << c.ap);
        CombatOptionTable[kSingle].category = c.category;
        user->optionPoints = {10, 10, 10};
        user->ap = static_cast<std::uint8_t>(c.ap);
        Prepare(kSingle);
        // The area is built by hand rather than through Select, which would refuse the case with 2
        // AP before Use could be reached.
        area = std::make_unique<CCellList>();
        area->Add(7, 5);
        // Emptied on each pass so that the entries checked below come from this use and not from
        // the one before.
        battle.animations.clear();
        EXPECT_EQ(aim.Use(*user, kSingle, 0, 1), 1);
        std::array<std::uint8_t, 3> points = {10, 10, 10};
        points[c.category] = 7;  // the option's value: 3
        EXPECT_EQ(user->optionPoints, points);
        EXPECT_EQ(user->ap, c.apAfter);
        EXPECT_FALSE(battle.animations.empty());  // the option was carried out
        EXPECT_EQ(battle.animations.back(), testsupport::Waited());
        EXPECT_EQ(area, nullptr);
        EXPECT_EQ(target, nullptr);
        EXPECT_EQ(Mark({7, 5}), 0);
    }
}

TEST_F(OptionAimTest, APoolShorterThanTheValueStopsAtZeroAndACancelSpendsNothing) {
    // The value is 3 and the pool charged holds 2, so a plain subtraction in an unsigned byte
    // would give 255; the pool must end at 0.
    user->optionPoints = {10, 2, 10};
    Prepare(kSingle);
    area = std::make_unique<CCellList>();
    area->Add(7, 5);
    const UnitRecord before = *user;
    // A last argument of 0 cancels. The whole record is compared, so no field of the unit may
    // change, yet the area and the targets are dropped as after a real use, which is why both are
    // prepared again below.
    EXPECT_EQ(aim.Use(*user, kSingle, 0, 0), 0);
    EXPECT_EQ(*user, before);
    EXPECT_EQ(area, nullptr);
    EXPECT_EQ(target, nullptr);
    Prepare(kSingle);
    area = std::make_unique<CCellList>();
    area->Add(7, 5);
    aim.Use(*user, kSingle, 0, 1);
    EXPECT_EQ(user->optionPoints[1], 0);
}

}  // namespace
