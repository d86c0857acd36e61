// The marks and overlays of the battle map: mark ids with their offsets, effects placed by the
// spell's rule, range layers whose looks wait for the frame, the grid, the cell mask, the
// object list, the unit markers, the order the frame sends them in and the ground picture.
#include <gtest/gtest.h>

#include <memory>

#include "media/Dib.h"
#include "platform/Messages.h"
#include "render/PackCell.h"
#include "render/QZDraw.h"
#include "tests/render/SceneFixture.h"

using rendertest::FakeMap;
using rendertest::FakeUnit;
using rendertest::Hex;
using rendertest::SceneTest;

namespace {

// A map with a raised cell (3, 4): ground 6 and an obstacle of 4 that is standing but
// destructible, so its ground height (10) and surface height (6) differ.
FakeMap MarksMap() {
    FakeMap m(10, 10, 6);
    m.Obstacle(3, 4, 4, 20, 1);
    return m;
}

}  // namespace

TEST_F(SceneTest, MarkIdsReachTheLibraryWithTheirOffsetsAndZeroClears) {
    CQZDraw* draw = CreateWithMap(MarksMap());
    ASSERT_NE(draw, nullptr);
    const std::string ground = Hex(PackCell(3, 4, 10)), surface = Hex(PackCell(3, 4, 6));
    struct Case {
        std::function<void()> call;
        std::string sent;
    };
    const Case cases[] = {
        {[&] { draw->EffectMarks().SetFixed(3, 4, 7); }, "SetFixedMark(" + surface + ",307)"},
        {[&] { draw->EffectMarks().SetFixed(3, 4, 0); }, "SetFixedMark(" + surface + ",0)"},
        {[&] { draw->EffectMarks().SetMark(3, 4, 2); }, "SetMapMark(" + ground + ",402)"},
        {[&] { draw->EffectMarks().SetMark(3, 4, 0); }, "SetMapMark(" + ground + ",0)"},
        {[&] { draw->Scope().SetUnitMark(3, 4, 1); }, "SetUnitMark(" + ground + ",501)"},
        {[&] { draw->Scope().SetUnitMark(3, 4, 0); }, "SetUnitMark(" + ground + ",0)"},
        {[&] { draw->Scope().SetCursor(3, 4, 1); }, "SetCursorMark(" + surface + ",601)"},
        {[&] { draw->Scope().HideCursor(); }, "SetCursorMark(0,0)"},
        {[&] { draw->Scope().ClearUnitMarks(); }, "ClearUnitMarks"},
        {[&] { draw->EffectMarks().Clear(); }, "ClearEffectMarks"},
        {[&] { draw->NumberMarks().Set(3, 4, 25, -1); }, "SetNumber(" + ground + ",25,FFFFFFFF)"},
        {[&] { draw->NumberMarks().Set(3, 4, 8, static_cast<int>(0xFF00FF00u)); },
         "SetNumber(" + ground + ",8,FF00FF00)"},
        {[&] { draw->NumberMarks().Remove(3, 4); }, "RemoveNumber(" + ground + ")"},
        {[&] { draw->NumberMarks().Clear(); }, "ClearNumbers"},
    };
    for (const Case& c : cases) {
        lib.Clear();
        c.call();
        EXPECT_EQ(lib.Ops(), (std::vector<std::string>{c.sent}));
    }
}

TEST_F(SceneTest, EffectsOfSurfaceSpellsStandOnTheSurfaceOthersOnTheGround) {
    CQZDraw* draw = CreateWithMap(MarksMap());
    ASSERT_NE(draw, nullptr);
    surfaceSpells = {8, 98};
    const std::string ground = Hex(PackCell(3, 4, 10)), surface = Hex(PackCell(3, 4, 6));
    const struct {
        int id;
        std::string cell;
    } cases[] = {{8, surface}, {98, surface}, {9, ground}, {0, ground}, {201, ground}};
    surfaceSpells.insert(201);  // not a spell number: the rule does not ask
    surfaceSpells.insert(0);
    for (const auto& c : cases) {
        lib.Clear();
        draw->EffectMarks().AddEffect(3, 4, c.id, 12);
        EXPECT_EQ(lib.Ops(),
                  (std::vector<std::string>{"AddEffect(" + c.cell + "," + std::to_string(c.id) + ",12,1.00)"}))
            << c.id;
    }
    // Without the rule every effect stands on the ground.
    TheSceneServices().effectOnSurface = {};
    lib.Clear();
    draw->EffectMarks().AddEffect(3, 4, 8, 0);
    EXPECT_EQ(lib.Count("AddEffect(" + ground + ",8,0,1.00)"), 1);
    lib.effectRunning = 1;
    EXPECT_EQ(draw->EffectMarks().IsPlaying(), 1);
}

TEST_F(SceneTest, LayerCellsGoAtOnceButLooksWaitForTheFrame) {
    CQZDraw* draw = CreateWithMap(MarksMap());
    ASSERT_NE(draw, nullptr);
    CScopeLayer& layer = draw->Scope().Layer(0);
    EXPECT_EQ(layer.Colour(), 0x7FFF0000u);
    EXPECT_EQ(draw->Scope().Layer(1).Colour(), 0x7F0000FFu);
    EXPECT_FALSE(layer.Dirty());
    layer.SetLook(2, 0x80FF0000u, 9);
    EXPECT_TRUE(lib.calls.empty());
    layer.AddCell(5, 7);
    layer.RemoveCell(2, 3);
    EXPECT_EQ(lib.Ops(), (std::vector<std::string>{"AddLayerCell(0,705)", "RemoveLayerCell(0,302)"}));
    lib.Clear();
    draw->Update();
    EXPECT_EQ(lib.Count("SetLayerHeights(0,callback)"), 1);
    EXPECT_EQ(lib.Count("SetLayerLook(0,2,80FF0000,9)"), 1);
    EXPECT_EQ(lib.lastHeights, &HeightCallback);
    lib.Clear();
    draw->Update();
    EXPECT_EQ(lib.Count("SetLayerLook(0,2,80FF0000,9)"), 0);  // sent once
    layer.Clear();
    EXPECT_EQ(lib.Count("ClearLayer(0)"), 1);
    // Every layer again, each with its own look.
    draw->Scope().MarkAllDirty();
    lib.Clear();
    draw->Update();
    EXPECT_EQ(lib.Count("SetLayerLook(0,2,80FF0000,9)"), 1);
    EXPECT_EQ(lib.Count("SetLayerLook(1,0,7F0000FF,0)"), 1);
    EXPECT_EQ(lib.Count("SetLayerLook(2,0,0,0)"), 1);
}

TEST_F(SceneTest, TheGridHoldsEveryCellOfTheUsedAreaInRowOrder) {
    FakeMap m(50, 50, 0);
    for (int y = 1; y <= 48; ++y)
        for (int x = 1; x <= 48; ++x) m.heights[m.Index(x, y)] = 3;
    CQZDraw* draw = CreateWithMap(m);
    ASSERT_NE(draw, nullptr);
    draw->Update();  // the load left the grid due: it is sent empty
    EXPECT_EQ(lib.Count("SetLayerCells(2,null,0)"), 1);
    EXPECT_EQ(lib.Count("SetLayerLook(2,0,0,0)"), 1);
    lib.Clear();
    ASSERT_EQ(draw->FilterMessage(plat::WM_KEYDOWN, plat::VK_F1, KeyLParam(false)), 0);  // F1, at level 0
    EXPECT_TRUE(draw->Grid().On());
    draw->Update();
    const std::vector<std::string> ops = lib.Ops();
    const auto at = std::find(ops.begin(), ops.end(), "SetLayerCells(2,cells,2304)");
    ASSERT_NE(at, ops.end());
    EXPECT_EQ(*(at + 1), "SetLayerHeights(2,callback)");
    EXPECT_EQ(*(at + 2), "SetLayerLook(2,1,7FFFFFFF,0)");
    ASSERT_EQ(lib.lastCells.size(), 2304u);
    EXPECT_EQ(lib.lastCells[0], 0x0101u);
    EXPECT_EQ(lib.lastCells[1], 0x0102u);
    EXPECT_EQ(lib.lastCells[48], 0x0201u);
    EXPECT_EQ(lib.lastCells[2303], 0x3030u);
    lib.Clear();
    draw->Update();
    EXPECT_EQ(lib.Count("SetLayerCells(2,cells,2304)"), 0);
    ASSERT_EQ(draw->FilterMessage(plat::WM_KEYDOWN, plat::VK_F1, KeyLParam(false)), 0);
    draw->Update();
    EXPECT_EQ(lib.Count("SetLayerCells(2,null,0)"), 1);
}

TEST_F(SceneTest, TheGridWaitsForAMap) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    draw->Grid().Set(1);
    lib.Clear();
    draw->Update();
    EXPECT_EQ(lib.Count("SetLayerCells(2,cells,0)") + lib.Count("SetLayerCells(2,null,0)"), 0);
    EXPECT_TRUE(draw->Grid().Dirty());
}

TEST_F(SceneTest, TheCellMaskIsThePlayersSightCountOfEachCell) {
    FakeMap m(6, 5);
    m.CellState16(2, 1, 0, 3);   // seen by three
    m.CellState16(4, 4, 0, -1);  // any count but 0 is seen
    m.CellState16(0, 0, 10, 5);  // the enemy's sight does not count
    m.CellState16(5, 0, 2, 1);   // nor the second field
    CQZDraw* draw = CreateWithMap(m);
    ASSERT_NE(draw, nullptr);
    draw->CellMask().MarkDirty();
    draw->Update();
    ASSERT_EQ(lib.Count("SetCellMask(30)"), 1);
    std::vector<std::uint8_t> want(30, 0);
    want[1 * 6 + 2] = 1;
    want[4 * 6 + 4] = 1;
    EXPECT_EQ(lib.lastMask, want);
    lib.Clear();
    draw->Update();
    EXPECT_EQ(lib.Count("SetCellMask(30)"), 0);
}

TEST_F(SceneTest, TheObjectListNamesStandingObstaclesThatAreNotFixed) {
    FakeMap m(8, 8);
    m.Obstacle(1, 1, 5, 10, 0);      // 0: standing
    m.Obstacle(2, 1, 5, 0, 0);       // 1: destroyed
    m.Obstacle(3, 1, 5, 255, 1, 1);  // 2: fixed
    m.Obstacle(4, 1, 5, 255, 3);     // 3: standing
    m.objectCells.push_back(999);    // 4: a list entry off the map
    CQZDraw* draw = CreateWithMap(m);
    ASSERT_NE(draw, nullptr);
    draw->Update();
    lib.Clear();
    draw->ObjectList().MarkDirty();
    draw->Update();
    EXPECT_EQ(lib.Count("SetVisibleObjects(2)"), 1);
    EXPECT_EQ(lib.lastObjects, (std::vector<std::uint32_t>{0, 3}));
    // Heights may have changed with the objects: the layers, the grid and the markers follow
    // (layer 2 once as a range layer, once as the grid).
    EXPECT_EQ(lib.Count("SetLayerHeights(0,callback)"), 1);
    EXPECT_EQ(lib.Count("SetLayerHeights(1,callback)"), 1);
    EXPECT_EQ(lib.Count("SetLayerHeights(2,callback)"), 2);
    EXPECT_TRUE(draw->UnitMarkers().Dirty());  // no battle yet
    // Without a map the list waits.
    map.reset();
    draw->ObjectList().MarkDirty();
    lib.Clear();
    draw->Update();
    EXPECT_EQ(lib.Count("SetVisibleObjects(0)"), 0);
    EXPECT_TRUE(draw->ObjectList().Dirty());
}

TEST_F(SceneTest, UnitMarkersComeFromTheControllersRecordsAndWaitForABattle) {
    CQZDraw* draw = CreateWithMap(MarksMap());
    ASSERT_NE(draw, nullptr);
    auto unit = [](int parts, int x, int y, UnitMarkerInfo info, bool destroyed = false) {
        FakeUnit u;
        u.parts = parts;
        u.info = info;
        u.place = {x, y, destroyed};
        return u;
    };
    // kind, reserved, hp, hpState, points, hide, flags
    units[1] = unit(15, 3, 4, {7, 0, 120, 2, 14, 1, 0x05});  // player: every field
    units[2] = unit(11, 5, 5, {9, 0, 80, 3, 9, 3, 0x02});    // identified enemy: no points or states
    units[3] = unit(1, 6, 6, {0, 0, 0, 0, 0, 0, 0});         // unidentified enemy
    units[4] = unit(0x100, 6, 7, {1, 0, 5, 5, 5, 0, 0});     // low byte 0: no marker
    units[5] = unit(15, 0, 0, {1, 0, 5, 5, 5, 0, 0});        // at (0, 0): no marker
    units[6] = unit(15, 0, 5, {2, 0, 5, 5, 5, 3, 0});        // at (0, 5): a marker
    units[7] = unit(15, 2, 2, {1, 0, 5, 5, 5, 0, 0}, true);  // destroyed
    units[255] = unit(1, 9, 9, {0, 0, 0, 0, 0, 0, 0});       // the last unit number
    draw->UnitMarkers().MarkDirty();
    draw->Update();
    EXPECT_EQ(lib.Count("ClearUnitMarkers"), 0);  // no battle controller yet
    EXPECT_TRUE(draw->UnitMarkers().Dirty());
    battle = true;
    lib.Clear();
    draw->Update();
    std::vector<std::string> markers;
    for (const std::string& op : lib.Ops())
        if (op == "ClearUnitMarkers" || op.rfind("AddUnitMarker", 0) == 0) markers.push_back(op);
    const std::vector<std::string> want{
        "ClearUnitMarkers",
        "AddUnitMarker(" + Hex(PackCell(3, 4, 10)) +
            ",7,43,120,14)",                                         // low hp 1, invisible 2, condition 8, concealed 32
        "AddUnitMarker(" + Hex(PackCell(5, 5, 6)) + ",9,16,80,-1)",  // armed reaction 16
        "AddUnitMarker(" + Hex(PackCell(6, 6, 6)) + ",0,0,-1,-1)",
        "AddUnitMarker(" + Hex(PackCell(0, 5, 6)) + ",2,4,5,5)",  // found 4
        "AddUnitMarker(" + Hex(PackCell(9, 9, 6)) + ",0,0,-1,-1)",
    };
    EXPECT_EQ(markers, want);
    EXPECT_FALSE(draw->UnitMarkers().Dirty());
}

TEST_F(SceneTest, TheFrameSendsTheSceneInItsOrder) {
    CQZDraw* draw = CreateWithMap(MarksMap());
    ASSERT_NE(draw, nullptr);
    battle = true;
    draw->Update();
    draw->Camera().SetZoom(2.5f);
    draw->CellMask().MarkDirty();
    draw->ObjectList().MarkDirty();  // marks the layers, the grid and the markers too
    lib.Clear();
    draw->Update();
    std::vector<std::string> kinds;
    for (const std::string& op : lib.Ops()) {
        const std::string name = op.substr(0, op.find('('));
        if (kinds.empty() || kinds.back() != name) kinds.push_back(name);
    }
    const std::vector<std::string> want{"IsDeviceLost",    "SetCamera",        "SetCellMask",     "SetVisibleObjects",
                                        "SetLayerHeights", "SetLayerLook",     "SetLayerHeights", "SetLayerLook",
                                        "SetLayerHeights", "SetLayerLook",     "SetLayerCells",   "SetLayerHeights",
                                        "SetLayerLook",    "ClearUnitMarkers", "SetTick",         "Pick",
                                        "DrawFrame",       "Present"};
    EXPECT_EQ(kinds, want);
}

TEST_F(SceneTest, F7SwitchesTheGroundPictureOnlyForADeveloper) {
    lib.canDebugResult = 1;
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    lib.Clear();
    EXPECT_EQ(draw->FilterMessage(plat::WM_KEYDOWN, plat::VK_F1 + 6, KeyLParam(false)), 0);
    EXPECT_TRUE(lib.calls.empty());
    draw->FilterMessage(plat::WM_SYSKEYDOWN, plat::VK_F1 + 9, KeyLParam(false));  // F10: level 2
    lib.Clear();
    draw->FilterMessage(plat::WM_KEYDOWN, plat::VK_F1 + 6, KeyLParam(false));
    draw->FilterMessage(plat::WM_KEYDOWN, plat::VK_F1 + 6, KeyLParam(true));  // a repeat does nothing
    draw->FilterMessage(plat::WM_KEYDOWN, plat::VK_F1 + 6, KeyLParam(false));
    EXPECT_EQ(lib.Ops(), (std::vector<std::string>{"ShowGround(1)", "ShowGround(0)"}));
    EXPECT_FALSE(draw->Ground().On());
}

TEST_F(SceneTest, TheGroundPictureIsHandedOverBottomUpOrCleared) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    CDib picture;
    ASSERT_EQ(picture.Create(6, 3, 32, 0), 1);
    CDib small;
    ASSERT_EQ(small.Create(4, 4, 0, 0), 1);  // 8 bits: no ground picture
    CDib empty;
    lib.Clear();
    SetGroundImage(&picture);
    SetGroundImage(&small);
    SetGroundImage(&empty);
    SetGroundImage(nullptr);
    EXPECT_EQ(lib.Ops(), (std::vector<std::string>{"SetGroundImage(pixels,-24,6,3)", "SetGroundImage(null,0,0,0)",
                                                   "SetGroundImage(null,0,0,0)", "SetGroundImage(null,0,0,0)"}));
}
