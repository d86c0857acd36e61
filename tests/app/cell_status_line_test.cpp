// The map cell status line of the battle frame: the column, row, cover, height and terrain of the
// cell under the cursor in four pieces over the status picture, the cursor mark on the cell,
// and the turn number over the status panel's frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameParts.h"
#include "app/MainWindow.h"
#include "app/TextImage.h"
#include "media/Dib.h"
#include "platform/Encoding.h"
#include "platform/Input.h"
#include "render/PackCell.h"
#include "render/QZDraw.h"
#include "tests/render/RecordingDraw.h"
#include "tests/render/SceneFixture.h"
#include "tests/support/app/SampleGame.h"

namespace {

constexpr std::uint32_t kStatusColour = 0x203050;
constexpr std::uint32_t kFrameColour = 0x607080;

std::unique_ptr<CDib> Filled(int w, int h, std::uint32_t rgb) {
    auto d = std::make_unique<CDib>();
    d->Create(w, h, 1, 0);
    d->DrawRGB(0, 0, w - 1, h - 1, kRopSet, rgb, kDrawFilled);
    return d;
}

// The battle controller's turn and the status panel's frame, as the battle would give them.
class BattleParts : public GameParts {
public:
    int BattleTurn(const MainWindow&) const override { return turn; }
    const CDib* StatusPanelFrame(const MainWindow&) const override { return frame.get(); }
    int turn = 7;
    std::unique_ptr<CDib> frame = Filled(520, 120, kFrameColour);
};

class CellStatusLineTest : public testsupport::SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // The recording library and its factory are in place before a test calls Start(), so that
        // the game's draw calls end up in lib.
        rendertest::RecordingDraw::current = &lib;
        SetDrawFactoryOverride(&rendertest::RecordingFactory);
        // The lambda holds this fixture's address, so TearDown must take it out of the services
        // before the fixture goes.
        TheSceneServices().mapView = [this](BattleMapView& v) {
            v = map.View();
            return true;
        };
        map.Obstacle(3, 3, 4, 20, 1);    // a tree: passable in flight
        map.Obstacle(4, 3, 4, 255, 0);   // a wall
        map.kinds[map.Index(5, 3)] = 0;  // no terrain
        map.kinds[map.Index(6, 3)] = 63;
        map.kinds[map.Index(8, 3)] = 20;  // a name of ten bytes
        map.heights[map.Index(7, 12)] = 2;
        // The high byte 1 is there to show that it stays out of the line, which must read cover 3
        // and not 259.
        map.CellState16(7, 12, BattleMapView::kCoverOffset, 0x0103);  // cover 3 in the low byte
    }
    void TearDown() override {
        // The game is closed while its recording library and map view are still in place; only
        // then are they taken away.
        SampleGameTest::TearDown();
        SetDrawFactoryOverride(nullptr);
        rendertest::RecordingDraw::current = nullptr;
        TheSceneServices() = SceneServices{};
    }
    MainWindow& StartBattleFrame() {
        MainWindow& mw = Start();
        mw.m_statusPicture = Filled(70, 58, kStatusColour).release();
        return mw;
    }
    // What the box must show for a line: the status picture with the four pieces of the line.
    static std::unique_ptr<CDib> ExpectedBox(const MainWindow& mw, const std::string& line) {
        auto box = std::make_unique<CDib>();
        box->Create(800, 600, 32, 0);
        box->Blit(mw.m_statusPicture, 445, 530, 0);
        // Both are palette indices, so the text only gets its colours when the reference picture's
        // palette is copied to it below.
        const std::uint8_t fore = mw.m_referPicture->GetPixelIndex(200, 0), back = 4;
        std::unique_ptr<CDib> text(MakeTextImage(line, 12, 0, 0, &fore, &back));
        text->CopyPalette(mw.m_referPicture);
        // The cuts fit 6 pixels a byte: in " 7/12 3 2" the column and row take 5 bytes (0 to 30),
        // cover and height 2 each (to 42 and 54), and the name after them 8 (to 102). Each piece
        // starts at x 446, 15 pixels below the one before.
        const struct { int left, right, y; } pieces[] = {{0, 30, 531}, {30, 42, 546}, {42, 54, 561}, {54, 102, 576}};
        for (const auto& p : pieces)
            box->BlitRect(text.get(), 446, p.y, plat::RECT{p.left, 0, p.right, text->GetHeight()}, 4);
        return box;
    }
    // Differences within the box, but for the turn number's corner, drawn after it.
    static int BoxDifferences(const CDib& a, const CDib& b) {
        int wrong = 0;
        for (int y = 530; y < 588; ++y)
            for (int x = 445; x < 515; ++x) {
                // The turn number's patch is 28 x 19 at (488, 551), so it covers x 488 to 515 and
                // y 551 to 569; the box itself ends at x 514.
                if (x >= 488 && y >= 551 && y < 570) continue;
                wrong += a.GetPixelRGB(x, y) != b.GetPixelRGB(x, y);
            }
        return wrong;
    }
    std::vector<std::string> CursorOps() const {
        std::vector<std::string> ops;
        for (const std::string& op : lib.Ops())
            if (op.rfind("SetCursorMark", 0) == 0) ops.push_back(op);
        return ops;
    }

    rendertest::RecordingDraw lib;
    // A 20 x 20 map whose untouched cells stand at height 3: the expected lines show 3 for them
    // and 3 + 4 = 7 for the tree.
    rendertest::FakeMap map{20, 20, 3, 1};
};

// The status line is made of CP932 bytes, two for each of these characters, so a name of four
// fills the 8-byte name field.
std::string Cp932(const char* utf8) { return plat::Utf8ToCp932(utf8); }

std::string Packed(int x, int y, int h) {
    char text[32];
    std::snprintf(text, sizeof text, "SetCursorMark(%X,601)", PackCell(x, y, h));
    return text;
}

TEST_F(CellStatusLineTest, EachCellShowsItsLineAndTheCursorMarkWhereUnitsMayStand) {
    BattleParts parts;
    const ScopedGameParts installed(parts);
    MainWindow& mw = StartBattleFrame();
    struct Case {
        const char* what;
        int id, hovered;
        std::string line;
        std::vector<std::string> cursor;
    };
    // A hovered value holds the column in the low byte and the row above it: 7 | 12 << 8 is 0xC07.
    // Every expected list starts with SetCursorMark(0,0), so the mark is cleared before a new one
    // may be set. The tree's mark sits at ground height 3 although its line shows 7.
    const Case cases[] = {
        {"no cell under the cursor", MainWindow::kMapHotSpot, 0, "--/------        ", {"SetCursorMark(0,0)"}},
        {"picking off", MainWindow::kMapHotSpot, -1, "--/------        ", {"SetCursorMark(0,0)"}},
        {"the cursor off the map", 0, 7 | 12 << 8, "--/------        ", {"SetCursorMark(0,0)"}},
        {"plain ground",
         MainWindow::kMapHotSpot,
         7 | 12 << 8,
         " 7/12 3 2" + Cp932("平地") + "    ",
         {"SetCursorMark(0,0)", Packed(7, 12, 2)}},
        {"the map hot spot in the low bits",
         0x10000 | MainWindow::kMapHotSpot,
         7 | 12 << 8,
         " 7/12 3 2" + Cp932("平地") + "    ",
         {"SetCursorMark(0,0)", Packed(7, 12, 2)}},
        {"a tree adds its height",
         MainWindow::kMapHotSpot,
         3 | 3 << 8,
         " 3/ 3 0 7" + Cp932("平地") + "    ",
         {"SetCursorMark(0,0)", Packed(3, 3, 3)}},
        {"a wall: no entry",
         MainWindow::kMapHotSpot,
         4 | 3 << 8,
         " 4/ 3----" + Cp932("進入禁止"),
         {"SetCursorMark(0,0)"}},
        {"no terrain", MainWindow::kMapHotSpot, 5 | 3 << 8, " 5/ 3----" + Cp932("進入禁止"), {"SetCursorMark(0,0)"}},
        {"kind 63: no cursor mark",
         MainWindow::kMapHotSpot,
         6 | 3 << 8,
         " 6/ 3 0 3" + Cp932("進入禁止"),
         {"SetCursorMark(0,0)"}},
        {"a long name",
         MainWindow::kMapHotSpot,
         8 | 3 << 8,
         " 8/ 3 0 3" + Cp932("平地予備１"),
         {"SetCursorMark(0,0)", Packed(8, 3, 3)}},
    };
    // The long name must stay the last case, because the check after the loop reads the picture it
    // leaves behind. At 6 pixels a byte its 10 bytes need 60 pixels and the piece has 48, so the
    // fifth character must not show.
    for (const Case& c : cases) {
        mw.m_draw->MousePick().SetHovered(c.hovered);
        // Without this the operations of earlier cases would be compared too.
        lib.Clear();
        mw.DrawCellInfo(c.id);
        EXPECT_EQ(BoxDifferences(*mw.m_backPicture, *ExpectedBox(mw, c.line)), 0) << c.what;
        EXPECT_EQ(CursorOps(), c.cursor) << c.what;
    }
    // The pieces are cut at fixed columns: a long name ends at x 102 of the line.
    for (int y = 576; y < 588; ++y)
        for (int x = 446 + 48; x < 515; ++x) ASSERT_EQ(mw.m_backPicture->GetPixelRGB(x, y), kStatusColour);
}

TEST_F(CellStatusLineTest, TheTurnNumberStandsOverThePanelsFrame) {
    BattleParts parts;
    const ScopedGameParts installed(parts);
    MainWindow& mw = StartBattleFrame();
    const std::uint8_t fore = mw.m_referPicture->GetPixelIndex(200, 0), back = 4;
    for (int turn : {7, 12}) {
        parts.turn = turn;
        mw.DrawCellInfo(0);
        auto want = std::make_unique<CDib>();
        want->Create(800, 600, 32, 0);
        want->BlitRect(parts.frame.get(), 488, 551, plat::RECT{484, 96, 512, 115}, 0);
        // A one-digit turn is padded on the left, so both texts are two characters wide.
        std::unique_ptr<CDib> text(MakeTextImage(turn == 7 ? " 7" : "12", 12, 0, 0, &fore, &back));
        text->CopyPalette(mw.m_referPicture);
        want->Blit(text.get(), 496, 555, 4);
        int wrong = 0, lit = 0;
        for (int y = 551; y < 570; ++y)
            for (int x = 488; x < 516; ++x) {
                wrong += mw.m_backPicture->GetPixelRGB(x, y) != want->GetPixelRGB(x, y);
                // Counted apart from wrong, since a text left blank in both pictures would match
                // perfectly.
                lit += mw.m_backPicture->GetPixelRGB(x, y) != kFrameColour;
            }
        EXPECT_EQ(wrong, 0) << turn;
        EXPECT_GT(lit, 10) << turn;  // the digits are there
    }
}

TEST_F(CellStatusLineTest, AnOrdinaryFrameFollowsTheCursorOnlyInABattlesMapView) {
    MainWindow& mw = StartBattleFrame();
    // The hovered cell is the same for all rows, so the results differ only through the cursor
    // position and the two flags.
    mw.m_draw->MousePick().SetHovered(7 | 12 << 8);
    // At y 430 the cursor is below the map cells' control, which ends at 422. Outside a battle or
    // its map view not even SetCursorMark(0,0) is expected, so the list is empty.
    const struct {
        int inBattle, mapScroll;
        plat::POINT cursor;
        std::vector<std::string> cursorOps;
    } cases[] = {
        {1, 1, {400, 200}, {"SetCursorMark(0,0)", Packed(7, 12, 2)}},
        {1, 1, {400, 430}, {"SetCursorMark(0,0)"}},  // over the bottom panel: dashes
        {1, 1, {35, 200}, {"SetCursorMark(0,0)"}},   // the map's hole starts at 36
        {0, 1, {400, 200}, {}},
        {1, 0, {400, 200}, {}},
    };
    for (const auto& c : cases) {
        mw.m_inBattle = c.inBattle;
        mw.m_mapScroll = c.mapScroll;
        plat::SetCursorClientPos(c.cursor);
        lib.Clear();
        mw.Present();
        EXPECT_EQ(CursorOps(), c.cursorOps) << c.cursor.x << "," << c.cursor.y;
    }
    mw.m_inBattle = 0;
    mw.m_mapScroll = 0;
}

}  // namespace
