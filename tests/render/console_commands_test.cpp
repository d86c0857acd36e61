// The developer console's command words against a small battle: each line with the state it
// changes, the calls it makes of the battle and the scene, and what it prints; rejected lines
// change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/ConsoleCommands.h"
#include "render/PackCell.h"
#include "render/QZDraw.h"
#include "tests/render/ConsoleFixture.h"

using rendertest::ConsoleTest;
using rendertest::FakeMap;
using rendertest::Hex;

namespace {

// A 10 x 10 map with a standing tree at (5, 5), a fixed wall at (6, 5) and a felled tree at
// (7, 5).
FakeMap ConsoleMap() {
    // The arguments after the position are z, hit points, type and the fixed flag. Hit points of 0
    // mean felled, so the obstacle at (7, 5) is still in the data but does not count as standing.
    FakeMap m(10, 10);
    m.Obstacle(5, 5, 4, 20, 1);
    m.Obstacle(6, 5, 6, 255, 0, 1);
    m.Obstacle(7, 5, 4, 0, 1);
    return m;
}

// Adds a small battle to the console fixture. The tests feed it command lines and check up to four
// things: the result, the calls collected in asked, the text in lib.printed and the state left
// behind. Many tables run their rows in order on one battle, so a row may depend on what an
// earlier one did.
class ConsoleCommandTest : public ConsoleTest {
protected:
    CQZDraw* CreateBattle() {
        // Two friendly units stand side by side at (1, 1) and (2, 1) and an enemy at (8, 8). Unit
        // 4 is an enemy already destroyed and off the map, for the commands that must skip or
        // revive it.
        battle = true;
        CQZDraw* draw = CreateWithMap(ConsoleMap());
        AddUnit(1, 1, 1);
        AddUnit(2, 2, 1);
        AddUnit(3, 8, 8, true);
        AddUnit(4, 9, 8, true).destroyed = 1;
        units[4].onMap = false;
        // Drops whatever was printed during set-up, so a test starts with empty output.
        lib.printed.clear();
        return draw;
    }
    // Each cell has four obstacle bytes, and the second holds the hit points.
    int Hp(int x, int y) const { return map->obstacles[map->Index(x, y) * 4 + 1]; }
    // Field 0 of the cell's battle state is the sight count that the dark commands write.
    int Sight(int x, int y) const { return map->View().CellStateField(map->Index(x, y), 0); }
};

}  // namespace

TEST_F(ConsoleCommandTest, EveryCommandWordIsRegisteredAndAnswersHelpWithItsLines) {
    CQZDraw* draw = CreateBattle();
    ASSERT_NE(draw, nullptr);
    std::vector<std::string> words;
    for (const auto& [word, handler] : lib.commands) words.push_back(word);
    // Compares the whole list, so a new command word or a changed registration order has to be
    // entered here as well.
    EXPECT_EQ(words, (std::vector<std::string>{"map", "view", "dark", "unit", "obj", "fx", "num", "scp", "flg", "stk",
                                               "char"}));
    for (const std::string& w : words) {
        lib.printed.clear();
        EXPECT_EQ(Run(w), 0) << w;  // help is not a command carried out
        // Each help line starts with the command's word.
        EXPECT_TRUE(lib.printed.rfind("\n" + w + " ", 0) == 0 || lib.printed == "\n" + w + "\n")
            << w << ": " << lib.printed;
    }
    lib.printed.clear();
    Run("fx");
    // Square brackets mark optional words, and a value after = is the default: without a delay the
    // effect starts with 0.
    EXPECT_NE(lib.printed.find("\nfx add %nPosX %nPosY %nID [ %nDelay=0 [ %fScale ] ]\n"), std::string::npos);
    EXPECT_EQ(Run("map 1 2"), 0);  // does nothing
}

TEST_F(ConsoleCommandTest, SceneCommandsReachTheMarksLayersAndCamera) {
    CQZDraw* draw = CreateBattle();
    ASSERT_NE(draw, nullptr);
    // A packed cell carries its height, so the expected text is computed from the loaded terrain.
    // Effects are expected at the ground height and numbers at the surface height, hence two
    // strings for the same cell.
    const std::string c34 = Hex(PackCell(3, 4, draw->Terrain().GetHeight(3, 4)));
    const std::string s34 = Hex(PackCell(3, 4, draw->Terrain().GetSurfaceHeight(3, 4)));
    const struct {
        const char* line;
        int result;
        std::vector<std::string> ops;
    } cases[] = {
        {"fx add 3 4 5 0 2.0", 1, {"AddEffect(" + c34 + ",5,0,1.00)"}},
        {"FX ADD 3 4 5", 1, {"AddEffect(" + c34 + ",5,0,1.00)"}},
        {"fx add 3 4 5 7", 1, {"AddEffect(" + c34 + ",5,7,1.00)"}},
        {"fx add 3 4 5 0 big", 0, {}},
        {"fx add 3 4 5x", 0, {}},
        {"fx add 10 4 5", 0, {}},  // outside the map
        {"fx add 3 -1 5", 0, {}},
        {"fx add 3 4", 0, {}},
        {"fx clear", 1, {"ClearEffectMarks"}},
        {"fx rel", 1, {"ReloadMarks"}},
        {"fx unit clear", 1, {"ClearUnitMarks"}},
        {"num set 3 4 25 FF00FF00", 1, {"SetNumber(" + s34 + ",25,FF00FF00)"}},
        {"num set 3 4 25 zz", 0, {}},
        {"num del 3 4", 1, {"RemoveNumber(" + s34 + ")"}},
        {"num cle", 1, {"ClearNumbers"}},
        {"dark col 80102030", 1, {"SetDarkColour(80102030)"}},
        {"dark color 0x80102030", 1, {"SetDarkColour(80102030)"}},
        {"dark col 1FFFFFFFF", 0, {}},
        {"dark col -1", 0, {}},
        {"scp clear 1", 1, {"ClearLayer(1)"}},
        {"scp clear 2", 0, {}},
        {"scp frob", 0, {}},
        {"view frob", 0, {}},
    };
    for (const auto& c : cases) {
        // Must come before the line is run, or operations of the previous row would be taken for
        // this one's.
        lib.Clear();
        EXPECT_EQ(Run(c.line), c.result) << c.line;
        // What the scene sends waits for the next frame.
        if (c.result == 1) draw->Update();
        // A frame makes other library calls too, so only the wanted texts are picked out. They are
        // kept in the order and number in which they arrived, so a repeated call fails the
        // comparison. A rejected row lists no operations and so checks the result alone.
        std::vector<std::string> seen;
        for (const std::string& op : lib.Ops())
            for (const std::string& want : c.ops)
                if (op == want) seen.push_back(op);
        EXPECT_EQ(seen, c.ops) << c.line;
    }
    EXPECT_EQ(Run("view pos 3.5 4"), 1);
    EXPECT_FLOAT_EQ(draw->Camera().X(), 3.5f);
    EXPECT_FLOAT_EQ(draw->Camera().Y(), 4.0f);
    // The map is 10 cells wide, so 12 lies outside it; the next check shows that the camera stayed
    // at 3.5.
    EXPECT_EQ(Run("view position 12 4"), 0);
    EXPECT_FLOAT_EQ(draw->Camera().X(), 3.5f);
    // The lock and the wheel flag are opposites: lock 0 turns debugWheel on and lock 1 turns it
    // off.
    EXPECT_EQ(Run("view lock 0"), 1);
    EXPECT_TRUE(debugWheel);
    EXPECT_EQ(Run("view lock 1"), 1);
    EXPECT_FALSE(debugWheel);
}

TEST_F(ConsoleCommandTest, TypeAndAreaMarkTheCellsOfOneValueOnTheConsoleLayer) {
    FakeMap m = ConsoleMap();
    // The kinds are set before the map is handed over, because CreateWithMap takes ownership of
    // it. This test therefore does without CreateBattle and sets the battle flag itself; it needs
    // no units.
    m.SetKind(2, 3, 4);
    m.SetKind(4, 6, 4);
    battle = true;
    CQZDraw* draw = CreateWithMap(std::move(m));
    ASSERT_NE(draw, nullptr);
    // In the hexadecimal text of a cell, y stands in the byte above x: (2, 3) is 302 and (4, 6) is
    // 604. Area 1 yields only 505, the tree at (5, 5), because the felled one at (7, 5) has the
    // same type but no hit points.
    const struct {
        const char* line;
        std::vector<std::string> ops;
    } cases[] = {
        {"scp type 4", {"ClearLayer(1)", "AddLayerCell(1,302)", "AddLayerCell(1,604)"}},
        // The area of a cell: the type of a standing obstacle (the fixed wall is type 0).
        {"scp area 0", {"ClearLayer(1)", "AddLayerCell(1,506)"}},
        {"scp area 1", {"ClearLayer(1)", "AddLayerCell(1,505)"}},
        {"scp type clear", {"ClearLayer(1)"}},
    };
    for (const auto& c : cases) {
        lib.Clear();
        EXPECT_EQ(Run(c.line), 1) << c.line;
        // Compares the complete list without a call to Update, so these layer operations have to
        // reach the library while the line runs.
        EXPECT_EQ(lib.Ops(), c.ops) << c.line;
    }
    EXPECT_EQ(Run("scp type x"), 0);
}

TEST_F(ConsoleCommandTest, DarkSetsAndReversesThePlayersSightCount) {
    CQZDraw* draw = CreateBattle();
    ASSERT_NE(draw, nullptr);
    // The sight count is stored as 0 or 1 here: a value of 5 puts 1 in the cell.
    EXPECT_EQ(Run("dark set 5 2 3"), 1);
    EXPECT_EQ(Sight(2, 3), 1);
    EXPECT_EQ(Sight(3, 3), 0);
    // Reversing swaps 0 and 1 over the map, so the one seen cell goes dark and its neighbour
    // becomes seen.
    EXPECT_EQ(Run("dark rev"), 1);
    EXPECT_EQ(Sight(2, 3), 0);
    EXPECT_EQ(Sight(3, 3), 1);
    // Without a cell the value applies to the whole map, which the loop checks cell by cell.
    EXPECT_EQ(Run("dark set 0"), 1);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(Sight(x, y), 0);
    EXPECT_EQ(Run("dark set 1 all"), 1);
    EXPECT_EQ(Sight(9, 9), 1);
    // Row 10 is just past the last row, 9. The check of (2, 9) shows that the line was rejected
    // and not moved to the nearest cell, which would have become 0.
    EXPECT_EQ(Run("dark set 0 2 10"), 0);
    EXPECT_EQ(Sight(2, 9), 1);
    EXPECT_EQ(Run("dark set x"), 0);
    // No frame has been drawn in this test, so the mask is still waiting to be rebuilt from the
    // changed counts.
    EXPECT_TRUE(draw->CellMask().Dirty());
}

// Lines such as "unit find" and "view pos" are accepted in tests with a battle, so here it is the
// absent map that makes them fail and not their wording.
TEST_F(ConsoleCommandTest, WithoutABattleMapTheMapCommandsAreRejected) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    for (const char* line : {"dark set 1", "dark rev", "obj set 0", "obj get 1 1", "unit find", "unit get 1",
                             "fx add 1 1 5", "num set 1 1 3", "scp add 0 1 1", "view pos 1 1", "scp type 0"})
        EXPECT_EQ(Run(line), 0) << line;
    EXPECT_TRUE(asked.empty());
}

TEST_F(ConsoleCommandTest, ObjectsFallAndStandExceptFixedOnes) {
    CQZDraw* draw = CreateBattle();
    ASSERT_NE(draw, nullptr);
    // Felling sets the hit points from 20 to 0 and leaves the obstacle in the map data, which is
    // why it can be raised again below.
    EXPECT_EQ(Run("obj set 0 5 5"), 1);
    EXPECT_EQ(Hp(5, 5), 0);
    EXPECT_EQ(Run("obj set 0 6 5"), 0);
    EXPECT_NE(lib.printed.find("obj(6,5) is fixed"), std::string::npos);
    EXPECT_EQ(Hp(6, 5), 255);
    EXPECT_EQ(Run("obj set 0 1 1"), 0);  // no object there
    EXPECT_EQ(Run("obj set 1"), 1);      // every loose object stands: a standing one keeps its hp
    // Both trees were down, so both are raised to 1, the least that counts as standing. The
    // original 20 is not restored, and the fixed wall keeps its 255.
    EXPECT_EQ(Hp(5, 5), 1);
    EXPECT_EQ(Hp(7, 5), 1);
    EXPECT_EQ(Hp(6, 5), 255);
    lib.printed.clear();
    EXPECT_EQ(Run("obj get 6 5"), 1);
    EXPECT_EQ(lib.printed, "\nfix(1) type(0) hp(255)\n");
    EXPECT_EQ(Run("obj get 6"), 0);
}

TEST_F(ConsoleCommandTest, UnitCommandsSelectTheirUnitsAndRedrawTheMinimap) {
    CQZDraw* draw = CreateBattle();
    ASSERT_NE(draw, nullptr);
    // A unit can be named by number or by the cell it stands on: "unit sup 8 8" finds unit 3.
    // After a side, the words name a unit to leave out, so "unit dmg 5 friend 1" hits only unit 2,
    // and "unit dmg 5 all 2 1" spares the unit on (2, 1). The second number is 1 in supply for a
    // whole side and 0 for a single unit; in hold it is 0 for "hold" and 1 for "pen".
    const struct {
        const char* line;
        int result;
        std::vector<std::string> asked;
    } cases[] = {
        {"unit sup", 1, {"supply(1,1)", "supply(2,1)", "minimap"}},
        {"unit supply friend", 1, {"supply(1,1)", "supply(2,1)", "minimap"}},
        {"unit sup 2", 1, {"supply(2,0)", "minimap"}},
        {"unit sup 8 8", 1, {"supply(3,0)", "minimap"}},
        {"unit sup 4", 0, {}},    // destroyed
        {"unit sup 300", 0, {}},  // no such number
        {"unit dmg 5", 1, {"damage(1,5)", "damage(2,5)", "damage(3,5)", "minimap"}},
        {"unit damage 5 enemy", 1, {"damage(3,5)", "minimap"}},
        {"unit dmg 5 friend 1", 1, {"damage(2,5)", "minimap"}},
        {"unit dmg 5 all 2 1", 1, {"damage(1,5)", "damage(3,5)", "minimap"}},
        {"unit dmg 7 1 1", 1, {"damage(1,7)", "minimap"}},
        {"unit dmg -1", 0, {}},
        {"unit find", 1, {"find(3)", "minimap"}},
        {"unit max", 1, {"max(1)", "max(2)", "minimap"}},
        {"unit max 2", 1, {"max(2)", "minimap"}},
        {"unit max 3", 0, {}},  // an enemy
        {"unit wish", 1, {"wish(1)", "wish(2)", "minimap"}},
        {"unit hold", 1, {"hold(1,0)", "hold(2,0)", "hold(3,0)", "minimap"}},
        {"unit pen enemy", 1, {"hold(3,1)", "minimap"}},
        {"unit penalty 2 1", 1, {"hold(2,1)", "minimap"}},
        {"unit frob", 0, {}},
    };
    for (const auto& c : cases) {
        asked.clear();
        EXPECT_EQ(Run(c.line), c.result) << c.line;
        // The minimap is asked for once, after the last unit, and a rejected line asks for nothing
        // at all.
        EXPECT_EQ(asked, c.asked) << c.line;
    }
    // The map is still loaded, so this rejection comes from the missing battle alone.
    battle = false;
    EXPECT_EQ(Run("unit find"), 0);
}

TEST_F(ConsoleCommandTest, PostPlacesRevivesRefusesOrDestroysByWhatStandsThere) {
    CQZDraw* draw = CreateBattle();
    ASSERT_NE(draw, nullptr);
    // The arguments are the cell and then the unit, with unit 0 meaning to destroy whatever stands
    // there. The order of the rows matters: the first puts unit 1 on (4, 4), which makes the next
    // two attempts on that cell fail and gives the destroy line something to hit.
    const struct {
        const char* line;
        int result;
        std::vector<std::string> asked;
        const char* printed;
    } cases[] = {
        {"unit post 4 4 1", 1, {"post(1,4,4)", "minimap"}, ""},
        {"unit post 5 4 4", 1, {"post(4,5,4)", "minimap"}, ""},  // the destroyed unit revived
        {"unit post 4 4 2", 0, {}, "\nalready exists\n"},
        {"unit post 4 4 2 1", 0, {}, "\nalready exists\n"},  // the unit on (2, 1)
        {"unit post 4 4 0", 1, {"destroy(4,4)", "minimap"}, ""},
        {"unit post 6 6 0", 0, {}, ""},   // an empty cell and no unit
        {"unit post 6 6 99", 0, {}, ""},  // no such unit
        {"unit post 6 10 2", 0, {}, ""},
        {"unit post 6 6", 0, {}, ""},
    };
    for (const auto& c : cases) {
        asked.clear();
        lib.printed.clear();
        EXPECT_EQ(Run(c.line), c.result) << c.line;
        EXPECT_EQ(asked, c.asked) << c.line;
        EXPECT_EQ(lib.printed, c.printed) << c.line;
    }
}

TEST_F(ConsoleCommandTest, UnitGetPrintsWhereAUnitStandsAndWhatIsFound) {
    CQZDraw* draw = CreateBattle();
    ASSERT_NE(draw, nullptr);
    // Makes unit 3 differ from unit 1 in both numbers printed after find: the first is 0 for a
    // concealed unit and 1 otherwise, the second is the find state.
    units[3].concealed = 1;
    units[3].findState = 2;
    // An empty cell or an unused number such as 77 is a valid question, carried out with "not
    // found". The number 256 is out of range, so the line is rejected and prints nothing.
    const struct {
        const char* line;
        int result;
        const char* printed;
    } cases[] = {
        {"unit get 1", 1, "\nid(1) pos(1,1) find(1/0)\n"},
        {"unit get 8 8", 1, "\nid(3) pos(8,8) find(0/2)\n"},
        {"unit get 4", 1, "\nid(4) is destroyed\n"},
        {"unit get 0 0", 1, "\nnot found\n"},
        {"unit get 77", 1, "\nnot found\n"},
        {"unit get 256", 0, ""},
        {"unit get", 0, ""},
    };
    for (const auto& c : cases) {
        lib.printed.clear();
        EXPECT_EQ(Run(c.line), c.result) << c.line;
        EXPECT_EQ(lib.printed, c.printed) << c.line;
    }
}

TEST_F(ConsoleCommandTest, FlagsAreReadAndSetWithinTheirRanges) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    // Each set is followed by a get that reads it back, so the rows must keep their order. The
    // flags need no battle and no map. For an event, any non-zero first value is stored as 1, so 5
    // reads back as 1; the counters after it take 300 and 65535, while counter 0 ends at 255.
    const struct {
        const char* line;
        int result;
        const char* printed;
    } cases[] = {
        {"flg set town 12", 1, ""},
        {"flg get town", 1, "\nval(12)\n"},
        {"flg set town 256", 0, ""},
        {"flg set dom 2 200", 1, ""},
        {"flg get domain 2", 1, "\nval(200)\n"},
        {"flg set dom 3 1", 0, ""},
        {"flg set win 128 9", 1, ""},
        {"flg get win 128", 1, "\nval(9)\n"},
        {"flg get win 129", 0, ""},
        {"flg set eve 64 5 2 300 65535", 1, ""},
        {"flg get event 64", 1, "\nval(1,2,300,65535)\n"},
        {"flg set eve 1 1 256 0 0", 0, ""},  // counter 0 is a byte
        {"flg set eve 1 1 0 0", 0, ""},
        {"flg get", 0, ""},
        {"flg set frob 1", 0, ""},
    };
    for (const auto& c : cases) {
        lib.printed.clear();
        EXPECT_EQ(Run(c.line), c.result) << c.line;
        EXPECT_EQ(lib.printed, c.printed) << c.line;
    }
    EXPECT_EQ(place, 12);
    EXPECT_EQ(domains[2], 200);
    EXPECT_EQ(victories[128], 9);
    EXPECT_EQ(events[64].complete, 1);
    // The rejected lines for event 1 must not have stored part of their values before the error
    // was found.
    EXPECT_EQ(events[1].counter0, 0);
}

TEST_F(ConsoleCommandTest, StockAddsOneOrFillsAKindWithinItsIds) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    // The first number in add and fill is the kind, 0 to 3. The rows test the limits: machine 127
    // is accepted, 128 and 0 are not; skill ends at 31 and supplement at 63. A plain "all" fills
    // the four kinds in order.
    const struct {
        const char* line;
        int result;
        std::vector<std::string> asked;
    } cases[] = {
        {"stk mac 127", 1, {"add(0,127)"}},
        {"stk mac 128", 0, {}},
        {"stk machine 0", 0, {}},
        {"stk wep 1", 1, {"add(1,1)"}},
        {"stk skl 31", 1, {"add(2,31)"}},
        {"stk skill 32", 0, {}},
        {"stk sup 63", 1, {"add(3,63)"}},
        {"stk supplement 64", 0, {}},
        {"stk wep all", 1, {"fill(1)"}},
        {"stk all", 1, {"fill(0)", "fill(1)", "fill(2)", "fill(3)"}},
        {"stk frob", 0, {}},
    };
    for (const auto& c : cases) {
        asked.clear();
        EXPECT_EQ(Run(c.line), c.result) << c.line;
        EXPECT_EQ(asked, c.asked) << c.line;
    }
}

TEST_F(ConsoleCommandTest, KnightLevelsAndTheAffinityWithItsDocumentedOrder) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    // "max 25" sets the affinity first and then rejects the level: every affinity is 7, no
    // level changed.
    EXPECT_EQ(Run("char max 25"), 0);
    for (const auto& k : knights) {
        EXPECT_EQ(k.affinity, 7);
        EXPECT_EQ(k.levels[0], 0);
    }
    // Keeps a copy with every affinity at 7 and the levels checked above at 0, which the pop
    // further down has to bring back.
    EXPECT_EQ(Run("char push"), 1);
    EXPECT_EQ(Run("char aff 3"), 1);
    EXPECT_EQ(knights[12].affinity, 3);
    // A value above the limit is lowered to 7 here, not rejected as a level would be.
    EXPECT_EQ(Run("char aff 9"), 1);
    for (const auto& k : knights) EXPECT_EQ(k.affinity, 7);
    EXPECT_EQ(Run("char max"), 1);  // level 20 for all
    EXPECT_EQ(knights[0].levels, (std::array<int, 6>{20, 20, 20, 20, 20, 20}));
    // The experience follows the level as three times its cube: level 20 gives 3 * 8000 = 24000,
    // and level 4 below gives 3 * 64 = 192.
    EXPECT_EQ(knights[0].experience[5], 24000);
    // The leading ~ selects the fourth level, not the affinity, which stays 7. The last number
    // limits the change to knight 2, so knight 1 keeps level 20.
    EXPECT_EQ(Run("char ~aff 4 2"), 1);
    EXPECT_EQ(knights[2].levels[3], 4);
    EXPECT_EQ(knights[2].experience[3], 192);
    EXPECT_EQ(knights[2].affinity, 7);
    EXPECT_EQ(knights[1].levels[3], 20);
    EXPECT_EQ(Run("char int 5 12"), 1);
    EXPECT_EQ(knights[12].levels, (std::array<int, 6>{20, 20, 5, 20, 20, 20}));
    EXPECT_EQ(Run("char sen 21"), 0);
    EXPECT_EQ(Run("char str 5 13"), 0);
    EXPECT_EQ(Run("char str -1"), 0);
    EXPECT_EQ(Run("char str 5 1 x"), 0);
    EXPECT_EQ(knights[1].levels[0], 20);
    EXPECT_EQ(Run("char pop"), 1);  // back to the pushed copy
    EXPECT_EQ(knights[12].levels[2], 0);
    EXPECT_EQ(knights[12].affinity, 7);
    // The pop before this one used up the kept copy, so a second has nothing to restore.
    EXPECT_EQ(Run("char pop"), 0);  // nothing kept any more
}

TEST_F(ConsoleCommandTest, LongUnknownAndEmptyWordsAreRejectedWithoutHarm) {
    CQZDraw* draw = CreateBattle();
    ASSERT_NE(draw, nullptr);
    // Far longer than any command word and, read as a number, far beyond any integer type, so it
    // tries both the splitting into words and the parsing of numbers.
    const std::string longWord(4000, '9');
    for (const char* command : {"view", "dark", "unit", "obj", "fx", "num", "scp", "flg", "stk", "char"}) {
        // The long word is placed as subcommand and as argument, and the last entry holds bytes
        // outside ASCII. Each of the ten commands gets all five endings, which makes 50 lines.
        for (const std::string& rest :
             std::vector<std::string>{longWord, "set " + longWord, "get " + longWord + " " + longWord,
                                      "add " + longWord + " 1 1", "\x83\x41\x83\x42"}) {
            EXPECT_EQ(Run(std::string(command) + " " + rest), 0) << command;
        }
    }
    // No line may have reached the battle, not even for the part before the bad word.
    EXPECT_TRUE(asked.empty());
}
