// Loading the two map files: what a good pair gives, every refused file with its box, and
// CInit's binding of the scenario hooks before any file is read.
#include "battle/rules/BattleServices.h"
#include "battle/rules/Init.h"
#include "battle/rules/MapFiles.h"
#include "battle/rules/TerrainTable.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "tests/support/InstallFolders.h"
#include "tests/support/battle/BattleMapFixture.h"
#include "tools/MapFileWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::BoxRecorder;
using testsupport::InstallFolders;
using tools::Bytes;
using tools::MapImage;
using tools::MapObstacle;

// A 6 x 4 map whose cells are told apart by their bytes, with two obstacles.
MapImage SmallMap() {
    // Height and kind start at 0 here, but the loop below writes over both in all 24 cells, so
    // only the size comes from this call.
    MapImage m = MapImage::Filled(6, 4, 0, 0);
    for (int i = 0; i < 24; ++i) {
        m.heights[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(10 + i);
        // Kinds cycle through 1 to 19 and never reach 0: cell 18 gets 19, cell 19 starts again at
        // 1 and cell 23 gets 5. Heights run from 10 to 33 without repeating, so a swapped row or
        // column shows up in them.
        m.kinds[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(1 + i % 19);
    }
    // The second obstacle stands in the last cell of the map, x 5 and y 3, so both coordinates are
    // tried at their highest accepted value.
    m.obstacles = {{2, 1, 5, kObstacleLow, 200, 0}, {5, 3, 9, kObstacleSolid, 255, 7}};
    return m;
}

// Takes its bytes by value, like the helpers below, so a test can derive many broken files from
// one good one. The length must not exceed the size, or resize would add zero bytes instead of
// cutting.
Bytes Cut(Bytes b, std::size_t length) {
    b.resize(length);
    return b;
}

Bytes Append(Bytes b, std::initializer_list<std::uint8_t> more) {
    b.insert(b.end(), more);
    return b;
}

// The text's bytes followed by the bytes of b from `from` on.
Bytes TextThen(const std::string& text, const Bytes& b, std::size_t from) {
    // With `from` set to the length of the old header, only the header changes and the body stays
    // good, so a refusal can only come from the header.
    Bytes out(text.begin(), text.end());
    out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(from), b.end());
    return out;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The index is not checked, so it must lie inside the bytes.
Bytes With(Bytes b, std::size_t at, std::uint8_t value) {
    b[at] = value;
    return b;
}

class MapLoaderTest : public ::testing::Test {
protected:
    void Put(int n, const std::optional<Bytes>& atr, const std::optional<Bytes>& btm) {
        // A nullopt writes nothing, which stands for a missing file; empty Bytes would write a
        // file of length zero, and that is refused with a different box.
        if (atr) m_install.Put(InstallFolders::hdd, AttributeFileName(n), *atr);
        if (btm) m_install.Put(InstallFolders::hdd, BottomFileName(n), *btm);
    }

    // The test framework builds a new fixture for each test, so files put here by one test are not
    // left to the next through this member.
    InstallFolders m_install;
};

TEST_F(MapLoaderTest, FileNamesByMapNumber) {
    EXPECT_EQ(AttributeFileName(3), "data\\map03.atr");
    EXPECT_EQ(BottomFileName(4), "data\\map04.btm");
    // The number is padded to two digits but not cut to them.
    EXPECT_EQ(AttributeFileName(105), "data\\map105.atr");
}

TEST_F(MapLoaderTest, GoodFilesFillTheMap) {
    const MapImage image = SmallMap();
    Put(7, tools::BuildAttributeFile(image), tools::BuildBottomFile(image.obstacles));
    // The map starts larger than the file's and is then marked with a unit, a cell mark and a
    // changed terrain entry, so anything the load fails to reset is caught below.
    TacticalMap map = testsupport::FlatMap(30, 30);
    map.SetUnitAt(1, 1, 9);
    map.StateAt(1, 1)->mark = 2;
    map.terrainTable[1][3] = 99;
    BoxRecorder boxes;
    ASSERT_EQ(LoadMapFiles(map, 7), 1);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(map.width, 6);
    EXPECT_EQ(map.height, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Cells are stored row by row, so x 2, y 1 is 1 * 6 + 2 = 8 and x 5, y 3 is 23, the
            // two indices expected in obstacleList.
            const int i = y * 6 + x;
            EXPECT_EQ(map.GroundHeight(x, y), 10 + i);
            EXPECT_EQ(map.TerrainKind(x, y), 1 + i % 19);
            EXPECT_EQ(map.UnitAt(x, y), 0) << "a fresh cell index";
            EXPECT_EQ(*map.StateAt(x, y), CellState{}) << "fresh cell states";
        }
    }
    // The file keeps type before hp; the cell keeps hp before type.
    EXPECT_EQ(map.Obstacle(2, 1), (ObstacleCell{5, 200, kObstacleLow, 0}));
    EXPECT_EQ(map.Obstacle(5, 3), (ObstacleCell{9, 255, kObstacleSolid, 7}));
    EXPECT_EQ(map.Obstacle(3, 1), ObstacleCell{});
    EXPECT_EQ(map.obstacleList, (std::vector<std::int32_t>{8, 23}));
    ASSERT_EQ(map.terrainTable.size(), 64u);
    EXPECT_EQ(map.terrainTable[1], DefaultTerrainTable()[1]) << "a fresh copy of the defaults";
    for (std::size_t size : {map.cellIndex.size(), map.heights.size(), map.terrainKinds.size(), map.cellStates.size(),
                             map.obstacles.size()}) {
        // The arrays keep room for 50 x 50 cells whatever the size of the loaded map, here only 24
        // cells.
        EXPECT_EQ(size, 2500u);
    }
}

TEST_F(MapLoaderTest, FullSizeMapAndTrailingBytes) {
    // The largest accepted size together with the highest accepted kind: the terrain table has 64
    // entries, so 63 is its last index.
    MapImage image = MapImage::Filled(50, 50, 3, 63);
    image.obstacles = {{49, 49, 1, kObstacleDeck, 10, 0}};
    // Bytes after the last kind or the last obstacle record are ignored, not refused.
    Put(8, Append(tools::BuildAttributeFile(image), {1, 2, 3}),
        Append(tools::BuildBottomFile(image.obstacles), {9, 9}));
    TacticalMap map;
    BoxRecorder boxes;
    ASSERT_EQ(LoadMapFiles(map, 8), 1);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(map.TerrainKind(49, 49), 63);
    EXPECT_EQ(map.Obstacle(49, 49).hp, 10);
    // The last cell of a full map: 49 * 50 + 49 = 2499.
    EXPECT_EQ(map.obstacleList, (std::vector<std::int32_t>{2499}));
}

TEST_F(MapLoaderTest, NoObstaclesLoads) {
    const MapImage image = SmallMap();
    // The image still lists its obstacles, but the bottom file is built from an empty list, so the
    // cell at 2, 1 must come out empty.
    Put(9, tools::BuildAttributeFile(image), tools::BuildBottomFile({}));
    TacticalMap map;
    ASSERT_EQ(LoadMapFiles(map, 9), 1);
    EXPECT_TRUE(map.obstacleList.empty());
    EXPECT_EQ(map.Obstacle(2, 1), ObstacleCell{});
}

// Every way a file can be refused, each with its box; the map stays as it was.
TEST_F(MapLoaderTest, RefusedFilesShowTheirBox) {
    const MapImage image = SmallMap();
    const Bytes atr = tools::BuildAttributeFile(image);
    const Bytes btm = tools::BuildBottomFile(image.obstacles);
    const std::size_t head = 14;   // "MapAttribute3\n"
    const std::size_t cells = 24;  // 6 x 4
    // Width is the byte right after the header and height the next one. The cells behind them are
    // left alone, and the expected box is the one for the size, not for the heights.
    const auto withSize = [&](std::uint8_t w, std::uint8_t h) { return With(With(atr, head, w), head + 1, h); };
    // Past the header, the two size bytes and 24 heights, the kinds start at byte 40, so this
    // changes byte 45, the sixth cell's kind.
    const auto withKind = [&](std::uint8_t kind) { return With(atr, head + 2 + cells + 5, kind); };
    // The header takes 11 bytes, the record size byte 11 and the count bytes 12 and 13. Records of
    // 6 bytes follow, so a cut at 14 + 6 + 5 leaves the second one a byte short.
    const std::size_t record = 14;  // "MapBottom4\n", size, count
    struct Case {
        const char* what;
        std::optional<Bytes> atr;
        std::optional<Bytes> btm;
        const char* box;
    };
    const Case cases[] = {
        {"no attribute file", std::nullopt, btm, kTextAttributeNotFound},
        {"empty attribute file", Bytes{}, btm, kTextNotAttributeFile},
        {"CR LF header", TextThen("MapAttribute3\r\n", atr, head), btm, kTextNotAttributeFile},
        {"another header", TextThen("MapAttribute2\n", atr, head), btm, kTextNotAttributeFile},
        {"header without its line feed", Text("MapAttribute3"), btm, kTextNotAttributeFile},
        {"no width", Cut(atr, head), btm, kTextAttributeBroken},
        {"no height", Cut(atr, head + 1), btm, kTextAttributeBroken},
        {"width 0", withSize(0, 4), btm, kTextAttributeBroken},
        {"height 0", withSize(6, 0), btm, kTextAttributeBroken},
        {"width 51", withSize(51, 1), btm, kTextAttributeBroken},
        {"height 255", withSize(1, 255), btm, kTextAttributeBroken},
        {"no heights", Cut(atr, head + 2), btm, kTextHeightBroken},
        {"one height short", Cut(atr, head + 2 + cells - 1), btm, kTextHeightBroken},
        {"no kinds", Cut(atr, head + 2 + cells), btm, kTextKindsBroken},
        {"one kind short", Cut(atr, head + 2 + 2 * cells - 1), btm, kTextKindsBroken},
        {"a kind past the table", withKind(64), btm, kTextKindsBroken},
        {"kind 255", withKind(255), btm, kTextKindsBroken},
        {"no map-bottom file", atr, std::nullopt, kTextBottomNotFound},
        {"empty map-bottom file", atr, Bytes{}, kTextBottomBroken},
        {"CR LF map-bottom header", atr, TextThen("MapBottom4\r\n", btm, 11), kTextBottomBroken},
        {"no record size", atr, Cut(btm, 11), kTextBottomBroken},
        {"record size 5", atr, With(btm, 11, 5), kTextBottomBroken},
        {"no count", atr, Cut(btm, 12), kTextBottomBroken},
        {"half a count", atr, Cut(btm, 13), kTextBottomBroken},
        {"no records", atr, Cut(btm, 14), kTextBottomBroken},
        {"a short record", atr, Cut(btm, 14 + 6 + 5), kTextBottomBroken},
        {"an obstacle right of the map", atr, With(btm, record, 6), kTextBottomBroken},
        {"an obstacle below the map", atr, With(btm, record + 1, 4), kTextBottomBroken},
    };
    for (const Case& c : cases) {
        // Fresh folders for each case, so a file left by an earlier case cannot stand in for one
        // that should be missing.
        InstallFolders install;
        if (c.atr) install.Put(InstallFolders::hdd, AttributeFileName(3), *c.atr);
        if (c.btm) install.Put(InstallFolders::hdd, BottomFileName(3), *c.btm);
        // Size and height differ from the files' 6 x 4, so a load that changed the map before
        // refusing would show. This matters most for the map-bottom cases, where the attribute
        // file is good.
        TacticalMap map = testsupport::FlatMap(9, 9, 7);
        BoxRecorder boxes;
        EXPECT_EQ(LoadMapFiles(map, 3), 0) << c.what;
        // Comparing the whole list also proves that a refusal shows exactly one box.
        EXPECT_EQ(boxes.texts, std::vector<std::string>{c.box}) << c.what;
        EXPECT_EQ(boxes.captions, std::vector<std::string>{""}) << c.what;
        EXPECT_EQ(map.width, 9) << c.what;
        EXPECT_EQ(map.GroundHeight(8, 8), 7) << c.what;
    }
}

// CInit binds the scenario's hooks before it opens a file.
class InitLoadTest : public MapLoaderTest {
protected:
    void SetUp() override { m_saved = TheBattleServices(); }
    // The services are shared by the whole program, and the last case leaves a lambda in them that
    // refers to locals of the test, so the saved copy has to go back.
    void TearDown() override { TheBattleServices() = m_saved; }

    BattleServices m_saved;
};

TEST_F(InitLoadTest, HooksAreBoundFirst) {
    const MapImage image = SmallMap();
    // Only map 4 is installed. Asking for map 5 tells the last two cases apart: refused hooks give
    // no box, while bound hooks lead on to the missing file and its box.
    Put(4, tools::BuildAttributeFile(image), tools::BuildBottomFile(image.obstacles));
    struct Case {
        const char* what;
        std::function<int(int)> bind;
        int mapNumber;
        int result;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"no binding service", {}, 4, 1, {}},
        {"the hooks bind", [](int) { return 1; }, 4, 1, {}},
        {"the hooks are refused: no file is opened", [](int) { return 0; }, 5, 0, {}},
        {"bound, but the map is missing", [](int) { return 1; }, 5, 0, {kTextAttributeNotFound}},
    };
    for (const Case& c : cases) {
        std::vector<int> bound;
        TheBattleServices().bindScenarioHooks = [&](int n) {
            bound.push_back(n);
            return c.bind(n);
        };
        // An empty std::function throws when called, so this case removes the wrapper as well and
        // leaves the service itself unset.
        if (!c.bind) TheBattleServices().bindScenarioHooks = {};
        TacticalMap map;
        auto* init = new CInit(0, map);
        ASSERT_NE(init->Handle(), 0u);
        BoxRecorder boxes;
        EXPECT_EQ(init->LoadTacticalMap(c.mapNumber), c.result) << c.what;
        EXPECT_EQ(boxes.texts, c.boxes) << c.what;
        EXPECT_EQ(map.IsLoaded(), c.result == 1) << c.what;
        if (c.bind) {
            // The hooks are bound exactly once, with the number of the map being loaded.
            EXPECT_EQ(bound, std::vector<int>{c.mapNumber}) << c.what;
        }
        // The handle is copied first because init must not be used once the window has closed.
        const plat::HWND handle = init->Handle();
        plat::SendMessage(handle, plat::WM_CLOSE);  // the window frees itself
        EXPECT_FALSE(plat::IsWindow(handle)) << c.what;
    }
}

}  // namespace
