// What the library keeps of the battle map between frames: loading through the game's map view,
// marks, layers, the mask, and that only real changes ask for a new frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "drawlib/BattleScene.h"
#include "tests/drawlib/TestMap.h"

namespace draw {
namespace {

using drawtest::TestHost;
using drawtest::TestMap;

// Packs x into byte 0, y into byte 1 and the height into byte 2: Cell(2, 3, 7) is 0x00070302.
// Nothing is masked, so each value must lie in 0..255 or it spills into the next byte.
std::uint32_t Cell(int x, int y, int h = 0) { return static_cast<std::uint32_t>(x | y << 8 | h << 16); }

TEST(BattleScene, AMapLoadsOnlyFromAWholeViewOfTheGamesMap) {
    TestMap good(10, 8);
    TestMap wide(256, 1), empty(0, 0);
    TestMap noArrays(5, 5);
    struct Case {
        const char* what;
        const TestMap* map;
        std::function<void(draw::MapView&)> spoil;
        int result;
    };
    // An empty spoil leaves the view as the map built it. The last two cases start from a sound 5
    // by 5 map, so the one changed field is the only reason for a refusal. That map has no
    // obstacles, so its object list is null and a count of 3 promises entries that don't exist.
    const Case cases[] = {
        {"a whole map", &good, {}, 1},
        {"no map held", nullptr, {}, 0},
        {"wider than a byte", &wide, {}, 0},
        {"no cells", &empty, {}, 0},
        {"no heights", &noArrays, [](draw::MapView& v) { v.heights = nullptr; }, 0},
        {"objects without a list", &noArrays, [](draw::MapView& v) { v.objectCount = 3; }, 0},
    };
    for (const Case& c : cases) {
        // The host service is a plain function pointer, so the lambda below can't capture
        // anything. Statics are visible to it without a capture and carry the current case in.
        static std::function<void(draw::MapView&)> spoil;
        static const TestMap* map;
        spoil = c.spoil;
        map = c.map;
        draw::HostServices host{sizeof(draw::HostServices), [](int, draw::MapView* v) {
                                    if (!map) return 0;
                                    *v = map->View();
                                    // Calling an empty std::function throws, so the cases without
                                    // a change must skip the call.
                                    if (spoil) spoil(*v);
                                    return 1;
                                }};
        BattleScene scene(&host);
        EXPECT_EQ(scene.LoadMap(7), c.result) << c.what;
        draw::MapView v;
        EXPECT_EQ(scene.View(v), c.result == 1) << c.what;
        // A refused load leaves the number at 0, not at the 7 that was asked for.
        EXPECT_EQ(scene.MapNumber(), c.result ? 7 : 0) << c.what;
    }
    // Without host services, or with a table shorter than ours, no map loads.
    BattleScene none(nullptr);
    EXPECT_EQ(none.LoadMap(1), 0);
    TestHost host(&good);
    draw::HostServices shorter = *host.Services();
    // A size of 4 can't cover the function pointer that follows the size field. The change is made
    // to a copy, so the host's own table keeps its full size.
    shorter.size = 4;
    BattleScene old(&shorter);
    EXPECT_EQ(old.LoadMap(1), 0);
}

TEST(BattleScene, TheViewIsRefusedOnceTheGameHoldsAnotherMap) {
    TestMap a(10, 8), b(12, 8);
    TestHost host(&a);
    BattleScene scene(host.Services());
    ASSERT_EQ(scene.LoadMap(3), 1);
    draw::MapView v;
    EXPECT_TRUE(scene.View(v));
    // The view points into the map's own array instead of a copy, so it is valid only while that
    // map lives.
    EXPECT_EQ(v.heights, a.heights.data());
    // No call tells the scene about the change, so View has to ask the host again each time. Map b
    // differs in its width and in its array addresses.
    host.Set(&b);  // the game replaced its map without loading it here
    EXPECT_FALSE(scene.View(v));
    host.Set(nullptr);
    EXPECT_FALSE(scene.View(v));
}

TEST(BattleScene, MarksAreKeptByCellAndIdZeroRemovesThem) {
    TestMap m(10, 10);
    TestHost host(&m);
    BattleScene scene(host.Services());
    scene.LoadMap(1);
    scene.SetFixedMark(Cell(2, 3, 7), 305);
    scene.SetFixedMark(Cell(2, 3, 9), 306);  // the same cell: replaced
    // 200 lies above 127: read as a signed byte, the height would come back as -56.
    scene.SetMapMark(Cell(4, 4, 200), 401);
    scene.SetUnitMark(Cell(5, 5, 1) | 0xFF000000u, 501);  // byte 3 is ignored
    ASSERT_EQ(scene.FixedMarks().size(), 1u);
    EXPECT_EQ(scene.FixedMarks().at(CellKey(2, 3)).id, 306);
    EXPECT_EQ(scene.FixedMarks().at(CellKey(2, 3)).height, 9);
    EXPECT_EQ(scene.MapMarks().at(CellKey(4, 4)).height, 200);  // byte 2 read unsigned
    EXPECT_EQ(scene.UnitMarks().at(CellKey(5, 5)).id, 501);
    // The height here is 0 while the mark was set at 9. Only x and y choose the mark to remove.
    scene.SetFixedMark(Cell(2, 3), 0);
    EXPECT_TRUE(scene.FixedMarks().empty());
    scene.ClearEffectMarks();
    EXPECT_TRUE(scene.MapMarks().empty());
    EXPECT_EQ(scene.UnitMarks().size(), 1u);  // unit marks are cleared on their own
    scene.ClearUnitMarks();
    EXPECT_TRUE(scene.UnitMarks().empty());

    std::uint16_t key = 0;
    CellMark cursor;
    EXPECT_FALSE(scene.Cursor(key, cursor));
    scene.SetCursorMark(Cell(6, 2, 12), 601);
    ASSERT_TRUE(scene.Cursor(key, cursor));
    EXPECT_EQ(key, CellKey(6, 2));
    EXPECT_EQ(cursor.height, 12);
    scene.SetCursorMark(0, 0);
    EXPECT_FALSE(scene.Cursor(key, cursor));
    // The game hides the cursor and sets it again each frame: the same mark is the same state.
    scene.SetCursorMark(Cell(6, 2, 12), 601);
    // Kept by value, so that the later states are compared with this moment and not with
    // themselves.
    const BattleScene::CursorState shown = scene.CursorNow();
    const std::uint64_t revision = scene.Revision();
    scene.SetCursorMark(0, 0);
    EXPECT_FALSE(scene.CursorNow() == shown);
    scene.SetCursorMark(Cell(6, 2, 12), 601);
    EXPECT_TRUE(scene.CursorNow() == shown);
    // Hiding and showing the cursor leaves the revision alone. Code that decides whether to draw
    // must therefore compare CursorNow() as well as the revision.
    EXPECT_EQ(scene.Revision(), revision);
    scene.SetCursorMark(Cell(6, 3, 12), 601);
    EXPECT_FALSE(scene.CursorNow() == shown);
    scene.SetCursorMark(0, 0);

    scene.SetNumber(Cell(1, 1), 42, 0xFFFFFFFFu);  // -1: the default colour
    scene.SetNumber(Cell(1, 2), 7, 0xFF00FF00u);
    EXPECT_EQ(scene.Numbers().at(CellKey(1, 1)).colour, BattleScene::kDefaultNumberColour);
    EXPECT_EQ(scene.Numbers().at(CellKey(1, 2)).colour, 0xFF00FF00u);
    scene.RemoveNumber(Cell(1, 1, 30));  // whatever height it was set at
    EXPECT_EQ(scene.Numbers().size(), 1u);
    scene.ClearNumbers();
    EXPECT_TRUE(scene.Numbers().empty());
}

TEST(BattleScene, LayersCountTheirCellsOnceAndKeepTheirLooks) {
    BattleScene scene(nullptr);
    scene.AddLayerCell(0, 0x0305);
    scene.AddLayerCell(0, 0x0305);
    scene.AddLayerCell(1, 0x0305);
    // Layer n owns bit n, so layers 0 and 1 together give 1 | 2 = 3.
    EXPECT_EQ(scene.LayerBits(0x0305), 3);
    EXPECT_TRUE(scene.LayerHasCells(0));
    // One removal undoes both additions. If the repeated cell had been counted twice, the layer
    // would still claim to have cells.
    scene.RemoveLayerCell(0, 0x0305);
    EXPECT_EQ(scene.LayerBits(0x0305), 2);
    EXPECT_FALSE(scene.LayerHasCells(0));
    // The first cell is listed twice, and the list must still set a plain bit for it.
    const std::uint32_t cells[] = {0x0101, 0x0102, 0x0101};
    scene.SetLayerCells(2, cells, 3);
    EXPECT_EQ(scene.LayerBits(0x0101) & 4, 4);
    EXPECT_EQ(scene.LayerBits(0x0102) & 4, 4);
    // SetLayerCells replaces the layer's whole set, so an empty list clears it.
    scene.SetLayerCells(2, nullptr, 0);
    EXPECT_FALSE(scene.LayerHasCells(2));
    EXPECT_EQ(scene.LayerBits(0x0305), 2);  // other layers untouched
    scene.SetLayerLook(1, 1, 0x7FFFFFFFu, 5);
    EXPECT_TRUE(scene.Layer(1).Outlined());
    EXPECT_EQ(scene.Layer(1).colour, 0x7FFFFFFFu);
    // Layers outside 0..2 are ignored.
    const std::uint64_t before = scene.Revision();
    // 3 is the first number past the end and -1 the last before the start. An ignored call must
    // leave the revision as it was, or it would cost a frame that shows nothing new.
    scene.AddLayerCell(3, 0x0101);
    scene.SetLayerLook(-1, 0, 0, 0);
    scene.ClearLayer(7);
    EXPECT_EQ(scene.Revision(), before);
}

TEST(BattleScene, OnlyRealChangesAskForANewFrame) {
    TestMap m(10, 10);
    TestHost host(&m);
    BattleScene scene(host.Services());
    scene.LoadMap(1);
    struct Step {
        const char* what;
        std::function<void()> act;
        bool changes;
    };
    // The steps run in order on one scene, and each relies on the state left by those before it.
    // 0x10203 repeats the highlight because only its low 16 bits, 0x0203, name the cell, and
    // 0xFFFF stands for no cell. The mask comes from a temporary vector that dies with its
    // statement, so the scene may not hold on to the pointer. A mask of all ones hides nothing,
    // yet setting it counts as a change.
    const Step steps[] = {
        {"highlight", [&] { scene.SetHighlight(0x0203); }, true},
        {"the same highlight", [&] { scene.SetHighlight(0x10203); }, false},
        {"no highlight", [&] { scene.SetHighlight(0xFFFF); }, true},
        {"ground on", [&] { scene.ShowGround(true); }, true},
        {"ground on again", [&] { scene.ShowGround(true); }, false},
        {"remove a missing number", [&] { scene.RemoveNumber(Cell(9, 9)); }, false},
        {"clear no markers", [&] { scene.ClearUnitMarkers(); }, false},
        {"a marker", [&] { scene.AddUnitMarker(Cell(2, 2, 4), 3, 0, 10, 5); }, true},
        {"hide a hidden cursor", [&] { scene.SetCursorMark(0, 0); }, false},
        {"the same dark colour", [&] { scene.SetDarkColour(BattleScene::kDefaultDarkColour); }, false},
        {"a mask", [&] { scene.SetCellMask(std::vector<std::uint8_t>(100, 1).data(), 100); }, true},
        {"the camera", [&] { scene.SetCamera(Camera{}); }, true},
    };
    for (const Step& s : steps) {
        // Read anew for each step, so that an earlier change can't pass for this one.
        const std::uint64_t before = scene.Revision();
        s.act();
        EXPECT_EQ(scene.Revision() != before, s.changes) << s.what;
    }
}

TEST(BattleScene, TheMaskHidesOnlyCellsItMarksUnseen) {
    BattleScene scene(nullptr);
    EXPECT_TRUE(scene.Seen(0));  // no mask: everything is seen
    const std::uint8_t mask[] = {1, 0, 1, 0};
    scene.SetCellMask(mask, 4);
    EXPECT_TRUE(scene.Seen(0));
    EXPECT_FALSE(scene.Seen(1));
    EXPECT_FALSE(scene.Seen(3));
    EXPECT_TRUE(scene.Seen(4));  // past the mask
    // Cell 1 was hidden a moment ago. A null mask goes back to everything being seen, not to
    // everything being hidden.
    scene.SetCellMask(nullptr, 0);
    EXPECT_TRUE(scene.Seen(1));
}

TEST(BattleScene, ANewMapStartsWithoutTheLastBattlesMarks) {
    TestMap m(10, 10);
    TestHost host(&m);
    BattleScene scene(host.Services());
    scene.LoadMap(1);
    scene.SetFixedMark(Cell(1, 1), 301);
    scene.AddUnitMarker(Cell(1, 1), 1, 0, 1, 1);
    scene.AddLayerCell(0, 0x0101);
    scene.SetNumber(Cell(1, 1), 3, 0xFFFFFFFFu);
    scene.AddEffect(Cell(1, 1), 5, 0, 1, 0, 0);
    scene.SetLayerLook(0, 0, 0x7FFF0000u, 0);
    // The same map is loaded under another number, so it is the load itself that clears the marks,
    // not a difference in the map's data.
    ASSERT_EQ(scene.LoadMap(2), 1);
    EXPECT_TRUE(scene.FixedMarks().empty());
    EXPECT_TRUE(scene.Markers().empty());
    EXPECT_EQ(scene.LayerBits(0x0101), 0);
    EXPECT_TRUE(scene.Numbers().empty());
    EXPECT_TRUE(scene.Effects().Empty());
    EXPECT_EQ(scene.Layer(0).colour, 0x7FFF0000u);  // looks belong to the layers, not the map
    const draw::MapView v = m.View();
    // No area has been set, so it spans the whole map. The last column and row are inclusive: 10
    // cells end at 9.
    const MapArea a = scene.Area(v);
    EXPECT_EQ(a.lastColumn, 9);
    EXPECT_EQ(a.lastRow, 9);
    // The order is first column, first row, last column, last row. -5 rises to 0 and 40 falls to
    // 9, while rows 2 and 7 already fit and stay.
    scene.SetArea(-5, 2, 40, 7);  // clipped to the map
    const MapArea b = scene.Area(v);
    EXPECT_EQ(b.firstColumn, 0);
    EXPECT_EQ(b.lastColumn, 9);
    EXPECT_EQ(b.firstRow, 2);
    EXPECT_EQ(b.lastRow, 7);
}

TEST(BattleScene, ListedObjectsAreTheOnlyOnesShown) {
    BattleScene scene(nullptr);
    // 3 appears twice, which must do no harm. The two huge numbers must not decide how much memory
    // is reserved: the largest 32-bit value plus one wraps to 0.
    const std::uint32_t listed[] = {0, 3, 3, 70000, 0xFFFFFFFFu};
    scene.SetVisibleObjects(listed, 5);
    EXPECT_TRUE(scene.ObjectShown(0));
    EXPECT_FALSE(scene.ObjectShown(1));
    EXPECT_TRUE(scene.ObjectShown(3));
    EXPECT_FALSE(scene.ObjectShown(70000));  // beyond any map's list
    // A null list counts as empty whatever the count says, so object 0 goes from shown to hidden.
    scene.SetVisibleObjects(nullptr, 3);
    EXPECT_FALSE(scene.ObjectShown(0));
}

TEST(BattleScene, TheGroundPictureIsACopyReadEitherWayUp) {
    BattleScene scene(nullptr);
    std::uint32_t px[2][3] = {{1, 2, 3}, {4, 5, 6}};
    // Bottom-up: the top row is the last in memory and the stride negative.
    scene.SetGroundImage(px[1], -12, 3, 2);
    ASSERT_EQ(scene.Ground().width, 3);
    // The copy is stored top row first and without gaps: reading starts at px[1] and steps back 12
    // bytes, so pixel 0 is 4, and pixel 3, which opens the second row, is 1.
    EXPECT_EQ(scene.Ground().pixels[0], 4u);
    EXPECT_EQ(scene.Ground().pixels[3], 1u);
    px[1][0] = 99;  // the game frees or reuses its picture
    EXPECT_EQ(scene.Ground().pixels[0], 4u);
    const std::uint64_t version = scene.GroundVersion();
    // A row of 3 pixels needs 12 bytes, so a stride of 8 would make the rows overlap.
    scene.SetGroundImage(px[0], 8, 3, 2);  // a stride shorter than a row is no picture
    EXPECT_TRUE(scene.Ground().Empty());
    scene.SetGroundImage(nullptr, 0, 0, 0);
    EXPECT_TRUE(scene.Ground().Empty());
    // Dropping the picture also moves the version on, so whoever keeps something made from the old
    // picture can tell that it is out of date.
    EXPECT_GT(scene.GroundVersion(), version);
}

TEST(EffectQueue, IdsFamiliesAndLimits) {
    EffectQueue q;
    // Ids run from 0 to kEffectCount - 1. A refused effect isn't stored, so the first one accepted
    // below has index 0.
    EXPECT_FALSE(q.Add(0, 0, -1, 0, 1, 0, 0));
    EXPECT_FALSE(q.Add(0, 0, kEffectCount, 0, 1, 0, 0));
    EXPECT_TRUE(q.Add(0, 0, 0, 0, 1, 0, 0));
    // A negative delay becomes 0 and a scale that is not a number becomes 1. NAN needs a check of
    // its own, since its comparisons with both limits are false and a plain clamp can let it
    // through.
    EXPECT_TRUE(q.Add(0, 0, 247, -30, NAN, 0, 0));
    // Values that are too large are cut to the limits instead of being refused: the delay to
    // kMaxDelay, the scale to 8.
    EXPECT_TRUE(q.Add(0, 0, 100, 1 << 30, 1e9f, 0, 0));
    EXPECT_EQ(q.Effects()[1].delay, 0);
    EXPECT_EQ(q.Effects()[1].scale, 1.0f);
    EXPECT_EQ(q.Effects()[2].delay, EffectQueue::kMaxDelay);
    EXPECT_EQ(q.Effects()[2].scale, 8.0f);
    const struct {
        int id;
        EffectFamily family;
    } families[] = {{0, EffectFamily::Blast},     {49, EffectFamily::Blast},  {50, EffectFamily::Flash},
                    {120, EffectFamily::Sparkle}, {199, EffectFamily::Smoke}, {247, EffectFamily::Beam}};
    for (const auto& f : families) {
        EXPECT_EQ(EffectQueue::Family(f.id), f.family) << f.id;
        EXPECT_GT(EffectQueue::Length(f.id), 0);
        // The last test below relies on this limit of 60 ticks when it works out the latest
        // possible end.
        EXPECT_LE(EffectQueue::Length(f.id), 60);
    }
    // Three effects are already queued, so counting starts at the current size and stops exactly
    // at the limit. The next one must be refused.
    for (std::size_t i = q.Effects().size(); i < EffectQueue::kMaxQueued; ++i) q.Add(0, 0, 1, 0, 1, 0, 0);
    EXPECT_FALSE(q.Add(0, 0, 1, 0, 1, 0, 0));
}

TEST(EffectQueue, EffectsEndByTicksOrByTheClockWhicheverComesFirst) {
    // Read from the queue instead of written as a number, so the cases still hold if this effect's
    // length changes.
    const int length = EffectQueue::Length(10);
    struct Case {
        const char* what;
        std::uint32_t tick;
        std::uint64_t ms;
        bool running;
    };
    // Added at tick 100 and 5,000 ms with a delay of 6 ticks.
    const Case cases[] = {
        {"just added", 100, 5000, true},
        {"waiting for its delay", 105, 5000, true},
        {"last tick", static_cast<std::uint32_t>(100 + 6 + length - 1), 5000, true},
        {"ended by ticks", static_cast<std::uint32_t>(100 + 6 + length), 5000, false},
        {"ended by the clock, no tick came", 100, 5000 + static_cast<std::uint64_t>((6 + length) * 1000 / 60 + 17),
         false},
        {"a clock that went back", 100, 4000, true},
    };
    // The effect lives for delay plus length. If the length were 30, tick 135 would be its last
    // and 136 the first without it. By the clock, 36 ticks at 60 a second are 600 ms, and 17 ms
    // more cover one further tick, which gives 5617. A clock at 4000 lies before the start: an
    // unsigned difference would wrap to a huge age, so it must count as no time passed.
    for (const Case& c : cases) {
        // Prune removes what has ended, so each case needs a fresh queue.
        EffectQueue q;
        q.Add(0, 0, 10, 6, 1, 100, 5000);
        EXPECT_EQ(q.Prune(c.tick, c.ms), c.running) << c.what;
        EXPECT_EQ(q.Empty(), !c.running) << c.what;
    }
    // However long the delay asked for, an effect ends within the longest delay and length.
    EffectQueue q;
    q.Add(0, 0, 170, 1 << 30, 1, 0, 0);
    // The tick stays at 0, so only the clock can end the effect. The time is the longest delay
    // plus the longest length, turned into milliseconds, with 20 ms to spare for rounding.
    EXPECT_FALSE(q.Prune(0, static_cast<std::uint64_t>((EffectQueue::kMaxDelay + 60) * 1000 / 60 + 20)));
}

}  // namespace
}  // namespace draw
