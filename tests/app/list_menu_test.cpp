// The list menu: its layout, and the real menu of the running main window chosen by mouse and
// wheel and cancelled by the right button while its loop waits; the command menu built on it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GuiManager.h"
#include "app/GuiRequests.h"
#include "app/ListMenu.h"
#include "app/MainWindow.h"
#include "app/MessageWindow.h"
#include "app/PrivateMessages.h"
#include "app/ScrollList.h"
#include "media/Dib.h"
#include "platform/Encoding.h"
#include "platform/Input.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "tests/support/TempSettingsDir.h"
#include "tests/support/TempWorkDir.h"
#include "tests/support/app/HeadlessGame.h"
#include "tests/support/app/PumpHook.h"
#include "tests/support/app/SampleGame.h"
#include "tools/SampleMessages.h"
#include "tools/SamplePictures.h"

namespace {

using testsupport::PostClick;
using testsupport::PostRightClick;
using testsupport::PostWheel;

constexpr int kRescuedSelection = 999;  // a menu the test failed to answer in time

std::vector<std::string> Items(int count, const std::string& text) { return std::vector<std::string>(count, text); }

// A game in a fresh folder with the sample data, run to its title screen. A menu still open
// after ten seconds is ended (and the test marked as failed) instead of hanging it.
class ListMenuTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::WriteSampleFolder(work.Path()); }
    void TearDown() override {
        EXPECT_FALSE(rescued);
        hook.reset();
        if (game) {
            EXPECT_EQ(game->Close(), 0);
        }
    }

    MainWindow& Start() {
        game = std::make_unique<testsupport::HeadlessGame>();
        EXPECT_TRUE(game->Started());
        EXPECT_TRUE(testsupport::RunToTitle(*game));
        MainWindow& w = game->Window();
        hook = std::make_unique<testsupport::PumpHook>();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        hook->Poll([this, &w, deadline] {
            if (std::chrono::steady_clock::now() < deadline) return false;
            for (ScrollList* list : w.m_scrollLists) {
                list->changed = 1;
                list->selection = kRescuedSelection;
                rescued = true;
            }
            return false;
        });
        return w;
    }

    plat::HWND Main() { return game->Window().Handle(); }

    static ListMenuRequest Request(int x, int y, const std::vector<std::string>* items, int rows) {
        ListMenuRequest r;
        r.x = x;
        r.y = y;
        r.items = items;
        r.rows = rows;
        r.fontSize = 12;
        r.rowHeight = 12;
        r.cancellable = 1;
        return r;
    }

    // Copies: the controls go with the menu's layer.
    static std::vector<GuiControl> CurrentLayerControls() {
        std::vector<GuiControl> controls;
        for (const GuiControl* c : g_guiManager->m_controls)
            if (c && c->layer == GuiLayer) controls.push_back(*c);
        return controls;
    }

    // Everything the menu set up is gone again.
    void ExpectMenuClosed(const MainWindow& w) {
        EXPECT_EQ(w.m_layerCount, 0);
        EXPECT_EQ(GuiLayer, 0);
        EXPECT_EQ(w.m_popupLevel, 0);
        EXPECT_TRUE(w.m_popups.empty());
        EXPECT_TRUE(w.m_scrollLists.empty());
        EXPECT_EQ(w.m_menuPictureA, nullptr);
        EXPECT_EQ(w.m_menuPictureB, nullptr);
        EXPECT_EQ(g_guiManager->m_messageWindows.size(), 1u);
        EXPECT_EQ(g_guiManager->m_controls.size(), 3u);
        EXPECT_FALSE(g_guiManager->LockRequested());
    }

    testsupport::TempWorkDir work;
    testsupport::TempSettingsDir settings;
    std::unique_ptr<testsupport::HeadlessGame> game;
    std::unique_ptr<testsupport::PumpHook> hook;
    bool rescued = false;
};

}  // namespace

TEST(ListMenuLayout, SizesRowsAndPlacesTheMenuOnTheScreen) {
    CDib wide;
    ASSERT_TRUE(wide.Create(100, 40, 24, 0));
    const std::vector<std::string> three{"ab", "abcd", "abc"};
    const std::vector<std::string> twelve = Items(12, "abcd");
    const std::vector<std::string> mixed{
        "\x82\xA0"
        "a"};  // three bytes: a two-byte character and "a"
    const struct {
        const char* what;
        int x, y;
        const std::vector<std::string>* items;
        int rows, fontSize, rowHeight;
        const CDib* background;
        int layoutRows, rowHeightOut, textWidth, shown;
        bool bar;
        plat::RECT rect;
        plat::POINT offset;
    } cases[] = {
        // One case a line.
        // clang-format off
        {"three items, rows 4", 100, 100, &three, 4, 12, 12, nullptr, 10, 12, 24, 3, false, {100, 100, 136, 148}, {6, 6}},
        {"twelve items, rows 10", 100, 100, &twelve, 10, 12, 14, nullptr, 10, 14, 24, 10, true, {100, 100, 148, 252}, {6, 6}},
        {"past the right and bottom edges", 790, 590, &three, 4, 12, 12, nullptr, 10, 12, 24, 3, false, {764, 552, 800, 600}, {6, 6}},
        {"ending one short of the edge", 763, 551, &three, 4, 12, 12, nullptr, 10, 12, 24, 3, false, {763, 551, 799, 599}, {6, 6}},
        {"above and left of the screen", -20, -5, &three, 4, 12, 12, nullptr, 10, 12, 24, 3, false, {0, 0, 36, 48}, {6, 6}},
        {"a wider background", 10, 10, &three, 4, 12, 12, &wide, 10, 12, 24, 3, false, {10, 10, 110, 46}, {0, 0}},
        {"row height below the font", 0, 0, &mixed, 10, 16, 10, nullptr, 10, 16, 24, 1, false, {0, 0, 36, 28}, {6, 6}},
        {"font size 0", 0, 0, &three, 10, 0, 0, nullptr, 10, 1, 0, 3, false, {0, 0, 12, 15}, {6, 6}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ListMenuLayout l = LayOutListMenu(c.x, c.y, *c.items, c.rows, c.fontSize, c.rowHeight, c.background);
        EXPECT_EQ(l.rows, c.layoutRows);
        EXPECT_EQ(l.rowHeight, c.rowHeightOut);
        EXPECT_EQ(l.textWidth, c.textWidth);
        EXPECT_EQ(l.shownRows, c.shown);
        EXPECT_EQ(l.scrollBar, c.bar);
        EXPECT_EQ(l.rect.left, c.rect.left);
        EXPECT_EQ(l.rect.top, c.rect.top);
        EXPECT_EQ(l.rect.right, c.rect.right);
        EXPECT_EQ(l.rect.bottom, c.rect.bottom);
        EXPECT_EQ(l.rowOffset, c.offset);
    }
}

TEST_F(ListMenuTest, AShortListIsChosenByAClickOnItsRow) {
    MainWindow& w = Start();
    const std::vector<std::string> items{"abcd", "ef", "\x82\xA0\x82\xA2"};
    std::vector<GuiControl> controls;
    ScrollList record;
    hook->Post([&] {
        controls = CurrentLayerControls();
        record = *w.m_scrollLists.back();
        EXPECT_EQ(w.m_popupLevel, 1);
        EXPECT_TRUE(w.m_popups.empty());  // no scroll bar, no pop-up record
        EXPECT_EQ(w.m_layerCount, 1);
        EXPECT_FALSE(g_guiManager->LockRequested());
        PostClick(Main(), 206 + 5, 156 + 12 + 6);  // the second row
    });
    EXPECT_EQ(ShowChoiceMenu(Request(200, 150, &items, 4)), 1);
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0].id, 1110);
    EXPECT_EQ(controls[0].kind, GuiControl::kListHighlight);
    EXPECT_EQ(controls[0].rect.left, 206);
    EXPECT_EQ(controls[0].rect.top, 156);
    EXPECT_EQ(controls[0].Width(), 24 + 2);
    EXPECT_EQ(controls[0].Height(), 3 * 12);
    EXPECT_EQ(controls[0].frames, 12);
    EXPECT_EQ(controls[0].vertical, 2);
    EXPECT_EQ(record.visible, 10);  // rows 4 counts as 10, though three are shown
    EXPECT_EQ(record.rows, 3);
    EXPECT_EQ(record.rowsId, 1110);
    EXPECT_EQ(record.upId, ScrollList::kNoControl);
    EXPECT_EQ(record.boxLeft, 200);
    EXPECT_EQ(record.sliceX, 6);
    EXPECT_EQ(record.width, 24);
    ExpectMenuClosed(w);
}

TEST_F(ListMenuTest, ALongListScrollsByTheWheelAndAnswersTheRowUnderTheClick) {
    MainWindow& w = Start();
    std::vector<std::string> items;
    for (int i = 0; i < 12; ++i) items.push_back("row" + std::to_string(i));
    std::vector<int> ids;
    int thumb = 0, track = 0;
    hook->Post([&] {
        for (const GuiControl& c : CurrentLayerControls()) {
            ids.push_back(c.id);
            if (c.id == 1113) {
                thumb = c.thumbLength;
                track = c.Height();
            }
        }
        ASSERT_EQ(w.m_popups.size(), 1u);
        EXPECT_EQ(w.m_popups[0]->level, 1);
        EXPECT_EQ(w.m_popups[0]->scrollDown->id, 1112);
        EXPECT_EQ(w.m_popups[0]->scrollUp->id, 1111);
        // Two turns toward the user scroll two rows; then the third row shown is clicked.
        PostWheel(Main(), -120, 120, 150);
        PostWheel(Main(), -120, 120, 150);
        PostClick(Main(), 106 + 5, 106 + 2 * 12 + 6);
    });
    EXPECT_EQ(ShowChoiceMenu(Request(100, 100, &items, 10)), 4);
    EXPECT_EQ(ids, (std::vector<int>{1110, 1111, 1112, 1113}));
    EXPECT_EQ(track, 10 * 12 - 24);
    EXPECT_EQ(thumb, track * 10 / 12);
    ExpectMenuClosed(w);
}

// Every window closed (2051 with -1) while the menu waits: the menu's list no longer reaches
// its window, so the wheel, the buttons, the track and 2059 redraw nothing, and a click still
// chooses a row.
TEST_F(ListMenuTest, AMenuWhoseWindowWasClosedUnderItScrollsAndAnswersWithoutIt) {
    MainWindow& w = Start();
    std::vector<std::string> items;
    for (int i = 0; i < 12; ++i) items.push_back("row" + std::to_string(i));
    bool windowGone = false;
    std::vector<int> firstRows;
    // Each step runs once the scroll requests of the one before (posted by its handlers) are
    // through; it writes down the first row shown.
    std::vector<std::function<void()>> steps = {
        [&] {
            CloseMessageWindow(-1);
            windowGone = w.m_scrollLists.back()->window.Get() == nullptr;
            // Text width 30: the scroll column at x 136, the up button at y 106, the track
            // from 118 with an 80-pixel thumb, two rows to scroll.
            PostWheel(Main(), -120, 120, 150);
        },
        [&] { PostClick(Main(), 142, 112); },  // the up button
        [&] { PostClick(Main(), 142, 206); },  // the track below the thumb: a page
        [&] { plat::SendMessage(Main(), MSG_REFRESH_SCROLL_LISTS, 0, 0); },
        [&] { PostWheel(Main(), -120, 120, 150); },         // already at the end
        [&] { PostClick(Main(), 106 + 5, 106 + 12 + 6); },  // the second row shown
    };
    std::function<void(std::size_t)> run = [&](std::size_t n) {
        if (n > 0) firstRows.push_back(w.m_scrollLists.back()->first);
        steps[n]();
        if (n + 1 < steps.size()) hook->Post([&, n] { hook->Post([&, n] { run(n + 1); }); });
    };
    hook->Post([&] { run(0); });
    const int chosen = ShowChoiceMenu(Request(100, 100, &items, 10));
    EXPECT_TRUE(windowGone);
    EXPECT_EQ(firstRows, (std::vector<int>{1, 0, 2, 2, 2}));
    EXPECT_EQ(chosen, 3);
    ExpectMenuClosed(w);
}

TEST_F(ListMenuTest, TheRightButtonCancelsOnlyACancellableMenu) {
    MainWindow& w = Start();
    const std::vector<std::string> items{"abcd", "efgh"};
    hook->Post([&] { PostRightClick(Main(), 500, 500); });
    EXPECT_EQ(ShowChoiceMenu(Request(100, 100, &items, 10)), -1);
    ExpectMenuClosed(w);

    ListMenuRequest firm = Request(100, 100, &items, 10);
    firm.cancellable = 0;
    bool openAfterRightClick = false;
    hook->Post([&] {
        PostRightClick(Main(), 500, 500);
        int ticks = 0;
        hook->Poll([&, ticks]() mutable {
            if (++ticks < 3) return false;
            openAfterRightClick = w.m_layerCount == 1;
            PostClick(Main(), 106 + 5, 106 + 6);  // the first row
            return true;
        });
    });
    EXPECT_EQ(ShowChoiceMenu(firm), 0);
    EXPECT_TRUE(openAfterRightClick);
    ExpectMenuClosed(w);
}

TEST_F(ListMenuTest, AnEmptyListAnswersAtOnceWithoutTouchingTheScreen) {
    MainWindow& w = Start();
    const std::vector<std::string> none;
    EXPECT_EQ(ShowChoiceMenu(Request(100, 100, &none, 10)), -1);
    EXPECT_EQ(ShowChoiceMenu(Request(100, 100, nullptr, 10)), -1);
    ExpectMenuClosed(w);
}

TEST_F(ListMenuTest, WithoutItsTextureThePanelIsBlackAndRowTintsStillShow) {
    std::filesystem::remove(work.Path() / "data" / "texa.bmp");
    MainWindow& w = Start();
    ASSERT_FALSE(w.m_texturePicture && w.m_texturePicture->HasPixels());
    const std::vector<std::string> items{"abcdefgh", "abcdefgh", "abcdefgh"};
    const std::uint32_t red = 0xFF0000, blue = 0x0000FF;
    const std::vector<const std::uint32_t*> colours{&red, nullptr, &blue};
    ListMenuRequest r = Request(100, 100, &items, 10);
    r.rowColours = &colours;
    r.pictureKind = 1;
    std::uint32_t frame = 0, inside = 0, tint[3] = {};
    hook->Post([&] {
        const CDib* panel = w.m_scrollLists.back()->background;
        frame = panel->GetPixelRGB(0, 0);
        inside = panel->GetPixelRGB(30, 6 + 12 + 6);
        for (int i = 0; i < 3; ++i) tint[i] = panel->GetPixelRGB(30, 6 + i * 12 + 6);
        PostRightClick(Main(), 500, 500);
    });
    EXPECT_EQ(ShowChoiceMenu(r), -1);
    EXPECT_NE(frame, 0u);  // the frame is drawn over the black
    EXPECT_EQ(inside, 0u);
    EXPECT_EQ(tint[0], 255u * 20 / 128 << 16);  // red blended at 20 of 128 over black
    EXPECT_EQ(tint[1], 0u);
    EXPECT_EQ(tint[2], 255u * 20 / 128);
    ExpectMenuClosed(w);
}

TEST_F(ListMenuTest, ABackgroundPictureReplacesFrameAndTextureAndTheRowsStartAtItsCorner) {
    MainWindow& w = Start();
    CDib background;
    ASSERT_TRUE(background.Create(120, 50, 24, 0));
    background.DrawRGB(0, 0, 119, 49, kRopSet, 0x336699, kDrawFilled);
    const std::vector<std::string> items{"abcd", "efgh", "ijkl"};
    ListMenuRequest r = Request(300, 200, &items, 10);
    r.background = &background;
    std::uint32_t corner = 0;
    plat::RECT area{};
    hook->Post([&] {
        corner = w.m_scrollLists.back()->background->GetPixelRGB(0, 0);
        area = CurrentLayerControls().front().rect;
        PostClick(Main(), 305, 200 + 2 * 12 + 6);  // the third row, from the menu's corner
    });
    EXPECT_EQ(ShowChoiceMenu(r), 2);
    EXPECT_EQ(corner, 0x336699u);
    EXPECT_EQ(area.left, 300);
    EXPECT_EQ(area.top, 200);
    ExpectMenuClosed(w);
}

TEST_F(ListMenuTest, TheCommandMenuMapsItsRowsAndACancelToItsCommands) {
    MainWindow& w = Start();
    const int results[4] = {1, 2, 6, 7};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        plat::SetCursorClientPos({100, 100});  // the menu opens at the cursor
        ScrollList record;
        hook->Post([&] {
            record = *w.m_scrollLists.back();
            PostClick(Main(), 106 + 5, 106 + row * 12 + 6);
        });
        EXPECT_EQ(RunCommandMenu(row % 2), results[row]);
        EXPECT_EQ(record.boxLeft, 100);
        EXPECT_EQ(record.boxTop, 100);
        EXPECT_EQ(record.rows, 4);
        EXPECT_EQ(record.rowHeight, 12);       // row height 12, font 10
        EXPECT_EQ(record.width, 10 / 2 * 10);  // the longest row is ten bytes
        ExpectMenuClosed(w);
    }
    plat::SetCursorClientPos({100, 100});
    hook->Post([&] { PostRightClick(Main(), 500, 500); });  // cancellable: the right button closes
    EXPECT_EQ(RunCommandMenu(1), 7);
    ExpectMenuClosed(w);
}

TEST(CommandMenu, TheFirstRowNamesMagicOrSkill) {
    EXPECT_EQ(plat::Cp932ToUtf8(CommandMenuItems(1)[0]), "魔法実行");
    EXPECT_EQ(plat::Cp932ToUtf8(CommandMenuItems(0)[0]), "技能実行");
    const std::vector<std::string> rest{"１つ戻す", "全てクリア", "閉じる"};
    for (int magic : {0, 1}) {
        const std::vector<std::string> items = CommandMenuItems(magic);
        ASSERT_EQ(items.size(), 4u);
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(plat::Cp932ToUtf8(items[static_cast<std::size_t>(i)]), rest[static_cast<std::size_t>(i - 1)]);
    }
}
