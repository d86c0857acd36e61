// Sight and find state: line of sight with heights, obstacles, terrain and clouds; what a unit's
// sight area records in its side's view of the map; and how the other side's units are found.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "app/MainWindow.h"
#include "app/Random.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexGeometry.h"
#include "battle/rules/UnitData.h"
#include "tests/support/battle/BattleFixture.h"

namespace {

using plat::POINT;
using testsupport::BattleFixture;
using testsupport::kTestEnemyMachine;
using testsupport::kTestPlayerFlyer;
using testsupport::kTestPlayerMachine;
using testsupport::PutObstacle;

constexpr std::uint8_t kKindObscuring = 14;  // open ground like kind 1; the tests give it an obstruction
constexpr int kHaze = 8;

// Lines along row 5 from (2,5) to (8,5) over flat ground at height 10 (eye 1: the line falls
// from 11 to 10), with one cell changed. Every expectation is worked from the line rules by
// hand: a cell blocks when it rises above the line, is missing, closed or holds a raised solid
// obstacle; obstructions near the line add up against the budget, which may be reached only
// at the target.
TEST(LineOfSightTest, HeightsObstaclesAndObstructions) {
    struct Case {
        const char* what;
        std::function<void(BattleFixture&)> change;
        POINT to;
        int budget;
        int eye;
        int open;
    };
    const Case cases[] = {
        {"flat ground", [](BattleFixture&) {}, {8, 5}, 5, 1, 1},
        {"a cell at the eye's height rises over the falling line",
         [](BattleFixture& f) { f.Ground(5, 5, 11); },
         {8, 5},
         5,
         1,
         0},
        {"a cell two above the ground rises over the line",
         [](BattleFixture& f) { f.Ground(5, 5, 12); },
         {8, 5},
         5,
         1,
         0},
        {"a flyer's eye (6) sees over it", [](BattleFixture& f) { f.Ground(5, 5, 12); }, {8, 5}, 5, 6, 1},
        {"terrain kind 63 closes the line", [](BattleFixture& f) { f.Ground(5, 5, 10, 63); }, {8, 5}, 5, 1, 0},
        {"terrain kind 0 closes the line", [](BattleFixture& f) { f.Ground(5, 5, 10, 0); }, {8, 5}, 5, 1, 0},
        {"a missing cell (height 0) closes the line", [](BattleFixture& f) { f.Ground(5, 5, 0); }, {8, 5}, 5, 1, 0},
        {"a raised solid obstacle blocks though below the line",
         [](BattleFixture& f) {
             f.Ground(5, 5, 9);
             PutObstacle(f.Map(), 5, 5, 1, 5, 0);
         },
         {8, 5},
         5,
         1,
         0},
        {"a destroyed obstacle counts for nothing",
         [](BattleFixture& f) { PutObstacle(f.Map(), 5, 5, 9, 0, 0); },
         {8, 5},
         5,
         1,
         1},
        {"a low passable obstacle does not",
         [](BattleFixture& f) {
             f.Ground(5, 5, 9);
             PutObstacle(f.Map(), 5, 5, 1, 5, 1);
         },
         {8, 5},
         5,
         1,
         1},
        {"a solid obstacle on the target blocks",
         [](BattleFixture& f) { PutObstacle(f.Map(), 8, 5, 1, 5, 0); },
         {8, 5},
         5,
         1,
         0},
        {"a haze cell on the way with budget 2 blocks",
         [](BattleFixture& f) { f.State(5, 5).effectType = kHaze; },
         {8, 5},
         2,
         1,
         0},
        {"with budget 3 it is tolerated", [](BattleFixture& f) { f.State(5, 5).effectType = kHaze; }, {8, 5}, 3, 1, 1},
        {"haze on the target with budget 2 is tolerated",
         [](BattleFixture& f) { f.State(8, 5).effectType = kHaze; },
         {8, 5},
         2,
         1,
         1},
        {"haze on the target with budget 1 blocks",
         [](BattleFixture& f) { f.State(8, 5).effectType = kHaze; },
         {8, 5},
         1,
         1,
         0},
        {"a cloud effect counts by its low byte",
         [](BattleFixture& f) { f.State(5, 5).effectType = 0x100 + 32; },
         {8, 5},
         2,
         1,
         0},
        {"an effect that is no cloud adds nothing",
         [](BattleFixture& f) { f.State(5, 5).effectType = 26; },
         {8, 5},
         2,
         1,
         1},
        {"haze lying below the eye's reach adds nothing",
         [](BattleFixture& f) {
             f.Ground(5, 5, 9);
             f.State(5, 5).effectType = kHaze;
         },
         {8, 5},
         2,
         1,
         1},
        {"obscuring terrain reaches the budget on the way",
         [](BattleFixture& f) {
             f.Map().terrainTable[kKindObscuring][1] = 3;
             f.Ground(5, 5, 10, kKindObscuring);
         },
         {8, 5},
         3,
         1,
         0},
        {"and stays within a larger one",
         [](BattleFixture& f) {
             f.Map().terrainTable[kKindObscuring][1] = 3;
             f.Ground(5, 5, 10, kKindObscuring);
         },
         {8, 5},
         4,
         1,
         1},
        {"a damaged deck obstructs as terrain row 40",
         [](BattleFixture& f) {
             f.Map().terrainTable[40][1] = 3;
             PutObstacle(f.Map(), 5, 5, 0, 7, 3);
         },
         {8, 5},
         3,
         1,
         0},
        {"budget 0 is reached at the first cell on the way", [](BattleFixture&) {}, {8, 5}, 0, 1, 0},
        {"budget 0 still sees the next cell", [](BattleFixture&) {}, {3, 5}, 0, 1, 1},
    };
    for (const Case& c : cases) {
        BattleFixture f;
        c.change(f);
        for (int variant : {0, 1}) {
            EXPECT_EQ(f.Control().LineOfSight({2, 5}, c.to, c.budget, c.eye, variant), c.open)
                << c.what << ", variant " << variant;
        }
    }
}

// Looking up a slope from (2,5) at height 10 to (8,5) at height 22 (eye 1: the line rises from
// 11 to 22, slope 11 over 6 cells). At (5,5), 3 cells out, the line stands at 11 + 33/6: a cell
// of height 15 lies within two levels of it and adds only its cloud, one of 16 within one level
// and adds its terrain too.
TEST(LineOfSightTest, ObstructionNearTheLineCountsByHowCloseItIs) {
    struct Case {
        std::uint8_t height;
        bool haze;
        int budget;
        int open;
    };
    const Case cases[] = {
        {15, false, 3, 1},                     // terrain 3 does not count two levels under the line
        {15, true, 2, 0},                      // the cloud's 2 does, and reaches budget 2 on the way
        {15, true, 3, 1},  {16, false, 3, 0},  // one level under: terrain 3 reaches budget 3
        {16, false, 4, 1}, {16, true, 4, 0},   // 3 + 2 passes budget 4
        {16, true, 5, 0},                      // and reaches budget 5 on the way
        {16, true, 6, 1},
    };
    for (const Case& c : cases) {
        BattleFixture f;
        f.Ground(8, 5, 22);
        f.Map().terrainTable[kKindObscuring][1] = 3;
        f.Ground(5, 5, c.height, kKindObscuring);
        if (c.haze) f.State(5, 5).effectType = kHaze;
        EXPECT_EQ(f.Control().LineOfSight({2, 5}, {8, 5}, c.budget, 1, 1), c.open)
            << "height " << int{c.height} << (c.haze ? " with haze" : "") << ", budget " << c.budget;
    }
}

// The target's own obstacle raises the line's end only when it is not solid.
TEST(LineOfSightTest, TheTargetsObstacleRaisesTheLineUnlessSolid) {
    BattleFixture f;
    f.Ground(5, 5, 13);  // above the line from 11 down to 10
    EXPECT_EQ(f.Control().LineOfSight({2, 5}, {8, 5}, 5, 1, 1), 0);
    PutObstacle(f.Map(), 8, 5, 10, 5, 3);  // a deck 10 high: the line now rises from 11 to 20
    EXPECT_EQ(f.Control().LineOfSight({2, 5}, {8, 5}, 5, 1, 1), 1);
}

// On a map 10 cells wide, a line toward column 11 meets column 10, which is not on the map,
// although it lies inside columns 1-48. Read as index y * 10 + 10 it would be the first cell of
// the next row: it must read as no cell.
// The cells a wrapped index would land on, (0,6) and (1,6), are raised so that the line would
// be open over them.
TEST(LineOfSightTest, ANarrowMapEndsAtItsLastColumn) {
    BattleFixture f(10, 10);
    f.Ground(0, 6, 20);
    f.Ground(1, 6, 30);
    EXPECT_EQ(f.Control().LineOfSight({7, 5}, {9, 5}, 5, 1, 1), 1);
    EXPECT_EQ(f.Control().LineOfSight({7, 5}, {11, 5}, 5, 1, 1), 0);
    EXPECT_EQ(f.Control().LineOfSight({7, 5}, {11, 5}, 5, 1, 0), 0);
}

// The detection rules: who is found, and when a roll is drawn. The unit is an enemy on (5,5);
// the player side's view of that cell is set per case.
TEST(FindStateTest, InvisibleConcealedAndPlainUnits) {
    struct Case {
        const char* what;
        std::function<void(UnitRecord&, SightEntry&)> set;
        std::uint8_t before;
        int findRoll;
        std::uint8_t after;
        int result;
        int draws;
    };
    const Case cases[] = {
        {"a plain unit is found at once, seen or not", [](UnitRecord&, SightEntry&) {}, 0, 0, 2, 1, 0},
        {"invisible, seen with Detect Magic: sensed",
         [](UnitRecord& u, SightEntry& e) {
             u.invisibleTurns = 3;
             e.seen = e.fullView = e.detectSeen = 1;
         },
         0, 1, 1, 1, 0},
        {"invisible, seen in full view without it: unseen",
         [](UnitRecord& u, SightEntry& e) {
             u.invisibleTurns = 3;
             e.seen = e.fullView = 1;
         },
         1, 1, 0, 0, 0},
        {"concealed in full view: seen",
         [](UnitRecord& u, SightEntry& e) {
             u.concealed = 1;
             e.seen = e.fullView = 1;
         },
         0, 0, 2, 1, 0},
        {"concealed on a cell not seen: lost", [](UnitRecord& u, SightEntry&) { u.concealed = 1; }, 1, 1, 0, 0, 0},
        {"concealed, seen from afar, no roll asked: unchanged",
         [](UnitRecord& u, SightEntry& e) {
             u.concealed = 1;
             e.seen = 1;
         },
         1, 0, 1, 0, 0},
        {"threshold 99 finds on any roll",
         [](UnitRecord& u, SightEntry& e) {
             u.concealed = 1;
             e.seen = 1;
             e.watchStrength = 4;  // 4 - (0 + 5) - 0 + 100 = 99
         },
         0, 1, 2, 1, 1},
        {"only the watch value's low byte counts",
         [](UnitRecord& u, SightEntry& e) {
             u.concealed = 1;
             e.seen = 1;
             e.watchStrength = 0x104;
         },
         0, 1, 2, 1, 1},
        {"threshold below 0 never finds",
         [](UnitRecord& u, SightEntry& e) {
             u.concealed = 1;
             e.seen = 1;
             MachineTable[kTestEnemyMachine].concealment = 200;
         },
         0, 1, 0, 0, 1},
        {"a unit already seen stays seen",
         [](UnitRecord& u, SightEntry&) {
             u.concealed = 1;
             u.invisibleTurns = 2;
         },
         2, 1, 2, 0, 0},
    };
    for (const Case& c : cases) {
        BattleFixture f;
        UnitRecord& u = f.Place(90, kTestEnemyMachine, 5, 5);
        u.findState = c.before;
        c.set(u, f.State(5, 5).sight[kSidePlayer]);
        g_randomState = 1;
        EXPECT_EQ(f.Control().UpdateFindState(u, c.findRoll), c.result) << c.what;
        EXPECT_EQ(u.findState, c.after) << c.what;
        // Replay from the same seed: the rule drew exactly its rolls.
        const std::uint16_t after = g_randomState;
        g_randomState = 1;
        for (int i = 0; i < c.draws; ++i) MainWindow::Random();
        EXPECT_EQ(after, g_randomState) << c.what;
    }
}

// The roll itself: the threshold against one draw of Random mod 100, with the cover of the cell
// (its low byte, + 5) and the unit's concealment value taken off the watcher's strength.
TEST(FindStateTest, TheDetectionRollAgainstCoverAndConcealment) {
    // Draws from seed 1: the first Random is 0x02000004 = 33554436, mod 100 = 36.
    struct Case {
        int watch;
        int cover;
        int concealment;
        std::uint8_t after;
    };
    const Case cases[] = {
        {40, 0, 0, 2},          // 40 - 5 - 0 + 100 = 135
        {0, 54, 5, 2},          // 0 - 59 - 5 + 100 = 36: roll 36 <= 36
        {0, 55, 5, 0},          // 35 < 36
        {0, 0x100 + 54, 5, 2},  // only the cover's low byte counts
    };
    for (const Case& c : cases) {
        BattleFixture f;
        MachineTable[kTestEnemyMachine].concealment = static_cast<std::uint8_t>(c.concealment);
        UnitRecord& u = f.Place(90, kTestEnemyMachine, 5, 5);
        u.findState = 0;
        u.concealed = 1;
        SightEntry& e = f.State(5, 5).sight[kSidePlayer];
        e.seen = 1;
        e.watchStrength = static_cast<std::int16_t>(c.watch);
        f.State(5, 5).coverBonus = static_cast<std::int16_t>(c.cover);
        g_randomState = 1;
        ASSERT_EQ(MainWindow::Random() % 100, 36u);
        g_randomState = 1;
        f.Control().UpdateFindState(u, 1);
        EXPECT_EQ(u.findState, c.after) << "watch " << c.watch << " cover " << c.cover;
    }
}

TEST(FindStateTest, UnitsOffTheMapAreLeftAlone) {
    BattleFixture f;
    UnitRecord& u = f.Place(90, kTestEnemyMachine, 5, 5);
    u.findState = 0;
    u.appeared = 0;
    EXPECT_EQ(f.Control().UpdateFindState(u, 1), 0);
    EXPECT_EQ(u.findState, 0);
    u.appeared = 1;
    u.cellX = 49;  // column 49 is not on the map for any rule
    EXPECT_EQ(f.Control().UpdateFindState(u, 1), 0);
    EXPECT_EQ(u.findState, 0);
}

TEST(FindStateTest, RefreshLowersOnlyWhereTheOtherSideNoLongerLooks) {
    struct Case {
        std::int16_t seen, fullView, detectSeen;
        std::uint8_t invisible;
        std::uint8_t after;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 2},                                    // still seen: unchanged
        {0, 1, 0, 0, 2}, {0, 0, 0, 0, 0}, {0, 0, 1, 0, 0},  // detected, but not invisible: unseen
        {0, 0, 1, 4, 1},                                    // invisible and detected: sensed
    };
    for (const Case& c : cases) {
        BattleFixture f;
        UnitRecord& u = f.Place(90, kTestEnemyMachine, 5, 5);
        u.invisibleTurns = c.invisible;
        SightEntry& e = f.State(5, 5).sight[kSidePlayer];
        e.seen = c.seen;
        e.fullView = c.fullView;
        e.detectSeen = c.detectSeen;
        f.Control().RefreshFindState(u);
        EXPECT_EQ(u.findState, c.after) << c.seen << c.fullView << c.detectSeen << int{c.invisible};
    }
}

// The sight area of a unit on open ground: every cell within its range, in full view within
// its sight value. Counted by distance: a ring r holds 6r cells.
TEST(SightAreaTest, RangeWatchRangeAndFullView) {
    struct Case {
        int watching;
        int range;
    };
    for (const Case& c : {Case{0, 4}, Case{1, 7}}) {
        BattleFixture f(20, 20);
        MachineTable[kTestPlayerMachine].watch = 30;  // watch range 30 / 10 + sight 4 = 7
        UnitRecord& u = f.Place(1, kTestPlayerMachine, 10, 10);
        u.watching = c.watching;
        const std::unique_ptr<CCellList> list = f.Control().ComputeSightArea(u, 0);
        ASSERT_EQ(list->Kind(), CCellList::kSight);
        std::map<int, int> seenAt;
        std::map<int, int> fullAt;
        for (const CellRecord* r : list->Records()) {
            const int d = hex::Distance({10, 10}, r->Point());
            EXPECT_EQ(r->sight.seen, 1);
            ++seenAt[d];
            if (r->sight.fullView != 0) ++fullAt[d];
            EXPECT_EQ(r->sight.fullView, d <= 4 ? 1 : 0) << "distance " << d;
        }
        EXPECT_EQ(list->GetAt(0)->Point(), (POINT{10, 10}));
        for (int d = 0; d <= c.range; ++d) EXPECT_EQ(seenAt[d], d == 0 ? 1 : 6 * d) << "distance " << d;
        EXPECT_EQ(seenAt.count(c.range + 1), 0u);
    }
}

// The sight value is also the budget of the unit's lines, when the watch range reaches farther:
// a cloud two cells away (2 of the budget) hides what lies behind it from a unit of sight 2,
// not from one of sight 3.
TEST(SightAreaTest, TheSightValueIsTheObstructionBudget) {
    for (int sight : {2, 3}) {
        BattleFixture f(20, 20);
        MachineTable[kTestPlayerMachine].insight = static_cast<std::uint8_t>(sight);
        MachineTable[kTestPlayerMachine].watch = 30;
        f.State(12, 10).effectType = kHaze;
        UnitRecord& u = f.Place(1, kTestPlayerMachine, 10, 10);
        u.watching = 1;
        const std::unique_ptr<CCellList> list = f.Control().ComputeSightArea(u, 0);
        EXPECT_NE(list->Find(12, 10), nullptr) << "the cloud cell itself, sight " << sight;
        EXPECT_EQ(list->Find(13, 10) != nullptr, sight == 3) << "behind the cloud, sight " << sight;
    }
}

// What a sight list writes into its side's view: first sight and full view set the watch
// strength, a later sight keeps the better of the two; the other side's view is not touched.
TEST(ApplySightTest, SeenFullViewAndWatchStrength) {
    struct Case {
        const char* what;
        SightEntry before;
        int recordFull;
        SightEntry after;
    };
    // The unit's detection value ValueSenWis is its sight value: 4.
    const Case cases[] = {
        {"first sight", {0, 0, 0, 0, 0}, 0, {1, 0, 0, 0, 4}},
        {"first full view", {0, 0, 0, 0, 0}, 1, {1, 1, 0, 0, 4}},
        {"full view over an earlier sight takes this watcher's value", {1, 0, 0, 7, 9}, 1, {1, 1, 0, 7, 4}},
        {"seen again: the better value stays", {1, 0, 0, 0, 9}, 0, {1, 0, 0, 0, 9}},
        {"seen again: a better value replaces it", {1, 1, 0, 0, 2}, 1, {1, 1, 0, 0, 4}},
    };
    for (const Case& c : cases) {
        BattleFixture f;
        UnitRecord& u = f.Place(1, kTestPlayerMachine, 2, 2);
        f.State(6, 6).sight[kSidePlayer] = c.before;
        f.State(6, 6).sight[kSideEnemy] = {0, 0, 0, 0, 0};
        auto list = std::make_unique<CCellList>(CCellList::kSight);
        list->AddSight(6, 6, SightEntry{1, static_cast<std::int16_t>(c.recordFull), 0, 0, 0});
        f.Control().ApplySight(u, std::move(list), 0, 0, 0);
        EXPECT_EQ(f.State(6, 6).sight[kSidePlayer], c.after) << c.what;
        EXPECT_EQ(f.State(6, 6).sight[kSideEnemy], (SightEntry{})) << c.what;
    }
}

TEST(ApplySightTest, DetectMagicFindsTheInvisibleAndTheResultCountsOnlyNewFinds) {
    BattleFixture f;
    int cellMask = 0;
    int minimap = 0;
    f.Services().rebuildCellMask = [&] { ++cellMask; };
    f.Services().redrawMinimap = [&](int) { ++minimap; };
    UnitRecord& watcher = f.Place(1, kTestPlayerMachine, 2, 2);
    UnitRecord& hidden = f.Place(90, kTestEnemyMachine, 3, 2);
    UnitRecord& known = f.Place(91, kTestEnemyMachine, 4, 2);
    UnitRecord& friendUnit = f.Place(2, kTestPlayerMachine, 5, 2);
    hidden.invisibleTurns = 5;
    hidden.findState = 0;
    known.findState = 1;
    friendUnit.findState = 0;
    watcher.detectTurns = 2;
    auto list = std::make_unique<CCellList>(CCellList::kSight);
    for (int x = 3; x <= 5; ++x) list->AddSight(x, 2, SightEntry{1, 1, 0, 0, 0});
    EXPECT_EQ(f.Control().ApplySight(watcher, std::move(list), 1, 0, 0), 1);
    EXPECT_EQ(f.State(3, 2).sight[kSidePlayer].detectSeen, 1);
    EXPECT_EQ(hidden.findState, 1);
    EXPECT_EQ(known.findState, 2);
    EXPECT_EQ(friendUnit.findState, 0) << "a unit of the watcher's own side is not looked at";
    EXPECT_EQ(cellMask, 1);
    EXPECT_EQ(minimap, 1);

    // Again: nothing new is found.
    auto again = std::make_unique<CCellList>(CCellList::kSight);
    again->AddSight(4, 2, SightEntry{1, 1, 0, 0, 0});
    EXPECT_EQ(f.Control().ApplySight(watcher, std::move(again), 0, 0, 0), 0);
    EXPECT_EQ(minimap, 1) << "no redraw asked";
}

TEST(ApplySightTest, ClearMarksTakesTheListedCellsOffTheRangeLayer) {
    BattleFixture f;
    std::vector<POINT> removed;
    f.Services().removeRangeCell = [&](int x, int y) { removed.push_back({x, y}); };
    UnitRecord& u = f.Place(1, kTestPlayerMachine, 2, 2);
    f.State(3, 3).mark = 3;
    f.State(4, 4).mark = 3;
    auto list = std::make_unique<CCellList>(CCellList::kSight);
    list->AddSight(3, 3, SightEntry{1, 0, 0, 0, 0});
    f.Control().ApplySight(u, std::move(list), 0, 0, 1);
    EXPECT_EQ(f.State(3, 3).mark, 0);
    EXPECT_EQ(f.State(4, 4).mark, 3);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], (POINT{3, 3}));
}

TEST(SightAreaTest, ShowMarksTheAreaInCyanAndGoesToTheUnit) {
    BattleFixture f;
    std::uint32_t colour = 0;
    int added = 0;
    POINT scrolled{0, 0};
    f.Services().setRangeLayerColour = [&](std::uint32_t c) { colour = c; };
    f.Services().addRangeCell = [&](int, int) { ++added; };
    f.Services().scrollToCell = [&](int x, int y) { scrolled = {x, y}; };
    MachineTable[kTestPlayerMachine].insight = 1;
    UnitRecord& u = f.Place(1, kTestPlayerMachine, 5, 5);
    const std::unique_ptr<CCellList> list = f.Control().ComputeSightArea(u, 1);
    EXPECT_EQ(colour, 0x8000FFFFu);
    EXPECT_EQ(added, 7);
    EXPECT_EQ(list->GetSize(), 7);
    for (const CellRecord* r : list->Records()) EXPECT_EQ(f.State(r->x, r->y).mark, 3);
    EXPECT_EQ(scrolled, (POINT{5, 5}));
}

// A side's view rebuilt: its entries cleared (the reserved value kept), then its units on the
// map look again; the other side's view stays as it was.
TEST(ResetSightTest, ClearsOneSideAndLooksAgain) {
    BattleFixture f(20, 20);
    MachineTable[kTestEnemyMachine].insight = 1;
    f.Place(90, kTestEnemyMachine, 10, 10);
    UnitRecord& gone = f.Place(91, kTestEnemyMachine, 3, 3);
    gone.destroyed = 1;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            f.State(x, y).sight[kSideEnemy] = SightEntry{1, 1, 1, 6, 9};
            f.State(x, y).sight[kSidePlayer] = SightEntry{1, 0, 0, 0, 3};
        }
    }
    f.Control().ResetSight(kSideEnemy);
    int seen = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const SightEntry& e = f.State(x, y).sight[kSideEnemy];
            const bool near = hex::Distance({10, 10}, {x, y}) <= 1;
            EXPECT_EQ(e, near ? (SightEntry{1, 1, 0, 6, 1}) : (SightEntry{0, 0, 0, 6, 0})) << x << "," << y;
            seen += e.seen;
            EXPECT_EQ(f.State(x, y).sight[kSidePlayer], (SightEntry{1, 0, 0, 0, 3}));
        }
    }
    EXPECT_EQ(seen, 7);
}

// Weapon targets: the range is inclusive at both ends, a close weapon needs a found enemy.
TEST(WeaponTargetsTest, RangesAndCloseWeapons) {
    BattleFixture f(20, 20);
    WeaponRecord& sword = WeaponTable[1];
    sword.kind = kWeaponMelee;
    sword.minRange = 1;
    sword.maxRange = 1;
    WeaponRecord& bow = WeaponTable[2];
    bow.kind = kWeaponBow;
    bow.minRange = 2;
    bow.maxRange = 3;
    bow.lineOfFire = 4;
    UnitRecord& u = f.Place(1, kTestPlayerMachine, 10, 10);
    u.weapons[0].weapon = 1;
    u.weapons[1].weapon = 2;

    std::unique_ptr<CCellList> targets = f.Control().GetWeaponTargets(u, u.weapons[1]);
    EXPECT_EQ(targets->GetSize(), 12 + 18);
    for (const CellRecord* r : targets->Records()) {
        const int d = hex::Distance({10, 10}, r->Point());
        EXPECT_TRUE(d == 2 || d == 3) << d;
    }

    EXPECT_TRUE(f.Control().GetWeaponTargets(u, u.weapons[0])->IsEmpty()) << "no enemy near";
    UnitRecord& unseen = f.Place(90, kTestEnemyMachine, 11, 10);
    unseen.findState = 0;
    f.Place(2, kTestPlayerMachine, 9, 10);
    EXPECT_TRUE(f.Control().GetWeaponTargets(u, u.weapons[0])->IsEmpty()) << "an unseen enemy, an own unit";
    unseen.findState = 1;
    targets = f.Control().GetWeaponTargets(u, u.weapons[0]);
    ASSERT_EQ(targets->GetSize(), 1);
    EXPECT_EQ(targets->GetAt(0)->Point(), (POINT{11, 10}));
}

TEST(AreaCellsTest, TheAreaAroundACellAtTheUnitsEye) {
    BattleFixture f(20, 20);
    WeaponRecord blast;
    blast.areaRadius = 2;
    EXPECT_EQ(f.Control().GetWeaponAreaCells(nullptr, blast, 10, 10)->GetSize(), 19);
    // A cell two levels up hides the cell behind it, whatever the eye.
    f.Ground(11, 10, 12);
    UnitRecord& flyer = f.Place(1, kTestPlayerFlyer, 2, 2);
    for (const UnitRecord* eye : {static_cast<const UnitRecord*>(nullptr), static_cast<const UnitRecord*>(&flyer)}) {
        const auto area = f.Control().GetAreaCells(eye, 10, 10, 2);
        EXPECT_NE(area->Find(11, 10), nullptr);
        EXPECT_EQ(area->Find(12, 10), nullptr);
        EXPECT_EQ(area->GetSize(), 18);
    }
}

}  // namespace
