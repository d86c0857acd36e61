// The battle played in the game's real window on a virtual X display, by a player who only sees
// the window and uses the mouse: the developer's start puts the drill up, every click reaches
// the game as an event of the X server, boxes are answered by clicking their buttons, and
// cells are found on the screen through the draw library's pick. What the player sees is read
// back from the X server; the screen shots are kept in VRX_SCREENSHOT_DIR. Runs only under
// scripts/xvfb_window_check.sh (ctest's XvfbBattlePlayCheck), which starts the display.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/ListMenu.h"
#include "app/MainWindow.h"
#include "app/MessageBoxAnswer.h"
#include "app/MessageWindow.h"
#include "app/ScrollList.h"
#include "app/game/DeveloperStart.h"
#include "app/game/GameAssembly.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/PlayerWindow.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "render/QZDraw.h"
#include "tests/app/XvfbGrab.h"
#include "tests/app/game/CellsOnScreen.h"
#include "tests/support/TempSettingsDir.h"
#include "tests/support/TempWorkDir.h"
#include "tests/support/app/HeadlessGame.h"
#include "tests/support/app/PumpHook.h"
#include "tools/FileRegistry.h"

namespace {

constexpr int kDrill = 3;
constexpr std::uint16_t kYesButton = 1104;
using testsupport::CellId;
using testsupport::CellsOnScreen;

#if VRX_HAVE_X11

std::uint8_t Red(std::uint32_t c) { return static_cast<std::uint8_t>(c >> 16); }
std::uint8_t Blue(std::uint32_t c) { return static_cast<std::uint8_t>(c); }

// The game's own parts, as the program installs them.
class XvfbPlay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("VRX_XVFB_WINDOW_CHECK")) GTEST_SKIP() << "runs under scripts/xvfb_window_check.sh";
        ASSERT_EQ(tools::RunWriters(tools::SampleWriters(), work.Path()), 0);
        WriteSettingDword("EFFECT", 0);
        WriteSettingDword("FullScreen", 0);
        plat::SetMessageBoxHandler([](const std::string& text, const std::string& caption, plat::UINT) {
            ADD_FAILURE() << "message box " << caption << ": " << text;
            return plat::IDOK;
        });
    }
    void TearDown() override {
        hook.reset();
        game.reset();
        plat::SetMessageBoxHandler(nullptr);
    }

    // The game started as the program starts it, with the drill asked for.
    MainWindow& Start() {
        game = std::make_unique<testsupport::HeadlessGame>();
        EXPECT_TRUE(game->Started());
        hook = std::make_unique<testsupport::PumpHook>();
        hook->Poll([this] {
            Tick();
            return false;
        });
        return game->Window();
    }

    // ---- what the player sees and does

    // A box waits for its answer: its yes or OK button is clicked (at most every quarter of a
    // second, so one click closes one box or one page).
    bool AnswerBox() {
        MainWindow& mw = game->Window();
        if (mw.m_messageAnswer != kNoAnswer || g_guiManager == nullptr) return false;
        if (++boxWait < 8) return true;
        const GuiControl* button = nullptr;
        for (const GuiControl* c : g_guiManager->m_controls)
            if (c != nullptr &&
                (c->id == kYesButton || ((c->id == kOkButtonId || c->id == kOkButtonAltId) && button == nullptr)))
                button = c;
        if (button == nullptr) return true;
        boxWait = 0;
        ++boxesAnswered;
        apptest::ClickWindow(mw, (button->rect.left + button->rect.right) / 2,
                             (button->rect.top + button->rect.bottom) / 2);
        return true;
    }

    void Tick() {
        if (AnswerBox()) return;
        if (next < steps.size() && steps[next].ready()) {
            const std::function<void()> act = std::move(steps[next].act);
            insertAt = ++next;
            acting = true;
            act();
            acting = false;
        }
    }

    // The player's next step: when ready holds (and no box waits), act. A step added while a
    // step acts comes right after it.
    void Then(std::function<bool()> ready, std::function<void()> act) {
        if (acting)
            steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(insertAt++), {std::move(ready), std::move(act)});
        else
            steps.push_back({std::move(ready), std::move(act)});
    }
    bool Done() const { return next == steps.size(); }

    static std::optional<plat::POINT> ScreenPointOf(plat::POINT cell) {
        const std::map<int, plat::POINT> points = CellsOnScreen(*g_draw);
        const auto it = points.find(CellId(cell));
        if (it == points.end()) return std::nullopt;
        return it->second;
    }

    // The view brought to the cell if needed (as the player scrolls), then its screen point.
    static std::optional<plat::POINT> BringIntoView(plat::POINT cell) {
        if (auto p = ScreenPointOf(cell)) return p;
        g_draw->Camera().MoveTo(static_cast<float>(cell.x), static_cast<float>(cell.y));
        for (int i = 0; i < 60; ++i) g_draw->Update();
        return ScreenPointOf(cell);
    }

    // The pointer goes to the cell; once the map names it under the pointer, a click follows.
    void ClickCell(plat::POINT cell, unsigned button = Button1) {
        const std::optional<plat::POINT> p = BringIntoView(cell);
        ASSERT_TRUE(p) << "cell " << cell.x << "," << cell.y << " is not on the screen";
        MainWindow& mw = game->Window();
        apptest::MovePointer(mw, p->x, p->y);
        Then([cell] { return g_draw->MousePick().Hovered() == CellId(cell); },
             [this, p, button] { apptest::PressButton(game->Window(), p->x, p->y, button); });
    }

    // The newest scroll list (a menu or a picker's rows) shows; its row is clicked.
    void ClickRow(const ScrollList& list, int row) {
        const int x = list.boxLeft + list.sliceX + 12;
        const int y = list.boxTop + list.sliceY + row * list.rowHeight + list.rowHeight / 2;
        apptest::ClickWindow(game->Window(), x, y);
    }

    std::vector<std::uint32_t> Grab(const std::string& name) {
        std::vector<std::uint32_t> shown = apptest::GrabWindow(game->Window());
        EXPECT_EQ(shown.size(), 800u * 600u) << name;
        if (shown.size() == 800u * 600u) apptest::KeepScreenShot(shown, name);
        return shown;
    }
    static std::uint32_t At(const std::vector<std::uint32_t>& shown, plat::POINT p) {
        return shown[static_cast<std::size_t>(p.y) * 800 + static_cast<std::size_t>(p.x)];
    }

    // The player's turn runs with nothing open over it and no command waiting.
    bool PlayersTurnIdle() const {
        MainWindow& mw = game->Window();
        return mw.m_gameControl != nullptr && mw.m_gameControl->phase == GameControl::kPhasePlayerTurn &&
               mw.m_playerWindow != nullptr && mw.m_playerWindow->phaseActive != 0 &&
               mw.m_playerWindow->pendingCommand == 0 && mw.m_messageAnswer != kNoAnswer && mw.m_popupLevel == 0 &&
               mw.m_pumpDepth == 0;
    }

    testsupport::TempWorkDir work;
    testsupport::TempSettingsDir settings;
    testsupport::ScopedEnv driver{"SDL_VIDEODRIVER", "x11"};
    testsupport::ScopedEnv start{kStartBattleVariable, "3"};
    GameAssembly parts;
    ScopedGameParts installed{parts};
    std::unique_ptr<testsupport::HeadlessGame> game;
    std::unique_ptr<testsupport::PumpHook> hook;

    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    std::vector<Step> steps;
    std::size_t next = 0;
    std::size_t insertAt = 0;
    bool acting = false;
    int boxWait = 0;
    int boxesAnswered = 0;
};

// A cell the unit can reach by the move's marks, two or more cells away (so the move asks its
// question), with no unit on it.
std::optional<plat::POINT> ReachableCellAway(const PlayerWindow& player, const UnitRecord& u) {
    if (!player.moveCosts) return std::nullopt;
    std::optional<plat::POINT> best;
    for (int y = 1; y < TheTacticalMap().height - 1; ++y)
        for (int x = 1; x < TheTacticalMap().width - 1; ++x) {
            const CellState* s = TheTacticalMap().StateAt(x, y);
            const MoveCostEntry* e = player.moveCosts->Entry(x, y);
            if (s == nullptr || e == nullptr || s->mark == 0 || e->state != kMoveDestination) continue;
            if (TheTacticalMap().UnitAt(x, y) != 0) continue;
            const int d = CHexMap::Distance({x, y}, {u.cellX, u.cellY});
            if (d >= 2 && d <= 3 && !best) best = plat::POINT{x, y};
        }
    return best;
}

// The player's turn of the drill in the window: a click on an own unit opens its command menu
// with the unit's commands, the move command shows the range layer over the reachable cells,
// and a click on one of them moves the unit there, after the move's question answered yes.
TEST_F(XvfbPlay, AClickOnAnOwnUnitOpensItsMenuAndTheMoveGoesWhereClicked) {
    MainWindow& mw = Start();
    int n = 0;
    plat::POINT from{}, to{}, menuAt{};
    std::vector<std::uint32_t> before, menu, range, after;
    CommandList commands;
    const ScrollList* menuList = nullptr;

    Then([&] { return PlayersTurnIdle(); },
         [&] {
             // The first unit of the party on the map that may move.
             for (int k = 1; k < 80 && n == 0; ++k) {
                 const UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(k)];
                 if (u.machineType != 0 && mw.m_unitData->IsOnMap(u) && mw.m_unitData->IsEnemySide(u) == 0 &&
                     (u.blockMask & 1) == 0)
                     n = k;
             }
             ASSERT_NE(n, 0) << "no unit of the party on the map";
             UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
             from = {u.cellX, u.cellY};
             mw.m_playerWindow->BuildCommandList(u, commands);
             ASSERT_FALSE(commands.ids.empty());
             ASSERT_TRUE(BringIntoView(from));
             // The pointer rests off the map, so no highlight is in the shot before.
             apptest::MovePointer(mw, 400, 590);
         });
    Then([] { return true; }, [&] { before = Grab("player_turn_before.png"); });
    Then([] { return true; },
         [&] {
             const std::optional<plat::POINT> p = ScreenPointOf(from);
             ASSERT_TRUE(p);
             menuAt = *p;
             ClickCell(from);
         });
    // The command menu opens at the click with the unit's commands.
    Then([&] { return mw.m_popupLevel > 0 && !mw.m_scrollLists.empty(); },
         [&] {
             menuList = mw.m_scrollLists.back();
             ASSERT_EQ(menuList->rows, static_cast<int>(commands.ids.size()));
         });
    Then([] { return true; },
         [&] {
             menu = Grab("player_turn_menu.png");
             const ListMenuLayout l = LayOutListMenu(menuAt.x, menuAt.y, commands.names, 10, 10, 12, nullptr);
             EXPECT_EQ(menuList->boxLeft, l.rect.left);
             EXPECT_EQ(menuList->boxTop, l.rect.top);
             // Each row shown shows text on its band; the move rows' band is tinted blue.
             ASSERT_EQ(l.shownRows, std::min<int>(10, static_cast<int>(commands.ids.size())));
             for (std::size_t r = 0; r < static_cast<std::size_t>(l.shownRows); ++r) {
                 SCOPED_TRACE(r);
                 int changed = 0, bluish = 0, total = 0;
                 const int top = l.rect.top + l.rowOffset.y + static_cast<int>(r) * l.rowHeight;
                 for (int y = top; y < top + l.rowHeight; ++y)
                     for (int x = l.rect.left + l.rowOffset.x; x < l.rect.left + l.rowOffset.x + l.textWidth; ++x) {
                         const std::uint32_t c = At(menu, {x, y});
                         changed += c != At(before, {x, y});
                         bluish += Blue(c) > Red(c) + 40;
                         ++total;
                     }
                 EXPECT_GT(changed, total / 2) << "the menu covers the map";
                 if (command::IsMove(commands.ids[r])) {
                     EXPECT_GT(bluish, total / 3) << "a move row's band";
                 }
             }
         });
    // The move row: the range layer over the reachable cells.
    Then([] { return true; },
         [&] {
             std::size_t row = 0;
             while (row < commands.ids.size() && commands.ids[row] != command::kCombatMove) ++row;
             ASSERT_LT(row, commands.ids.size()) << "the combat move is offered";
             ClickRow(*menuList, static_cast<int>(row));
         });
    Then([&] { return mw.m_popupLevel == 0 && mw.m_playerWindow->pendingCommand == command::kCombatMove; },
         [&] {
             ASSERT_TRUE(mw.m_playerWindow->moveCosts);
             apptest::MovePointer(mw, 400, 590);
         });
    Then([] { return true; },
         [&] {
             range = Grab("player_turn_range.png");
             // Cells in view: the reachable ones turn bluer under the layer, the others stay.
             const MoveCostMap& costs = *mw.m_playerWindow->moveCosts;
             const std::map<int, plat::POINT> onScreen = CellsOnScreen(*g_draw);
             int reachable = 0, tinted = 0, other = 0, same = 0;
             for (int y = 1; y < TheTacticalMap().height - 1; ++y)
                 for (int x = 1; x < TheTacticalMap().width - 1; ++x) {
                     if (CHexMap::Distance({x, y}, from) > 8 || TheTacticalMap().UnitAt(x, y) != 0) continue;
                     const auto p = onScreen.find(CellId({x, y}));
                     if (p == onScreen.end()) continue;
                     const std::uint32_t was = At(before, p->second), now = At(range, p->second);
                     if (costs.Entry(x, y)->state == kMoveDestination && TheTacticalMap().StateAt(x, y)->mark != 0) {
                         ++reachable;
                         tinted += Blue(now) > Blue(was) && Red(now) < Red(was);
                     } else {
                         ++other;
                         same += now == was;
                     }
                 }
             EXPECT_GT(reachable, 5);
             EXPECT_GT(tinted, reachable * 9 / 10) << "the range layer over the reachable cells";
             EXPECT_GT(other, 5);
             EXPECT_GT(same, other * 9 / 10) << "no layer over the cells out of reach";
             const std::optional<plat::POINT> target = ReachableCellAway(*mw.m_playerWindow, BattleUnitTable[n]);
             ASSERT_TRUE(target);
             to = *target;
             ClickCell(to);
         });
    // The move's question is answered yes by its button; the unit walks there.
    Then(
        [&] {
            return !mw.m_playerWindow->MoveRunning() && BattleUnitTable[n].cellX == to.x &&
                   BattleUnitTable[n].cellY == to.y && mw.m_messageAnswer != kNoAnswer;
        },
        [&] { ClickCell(to, Button3); });
    // The right click ends the move command: no marks and no layer are left.
    Then([&] { return mw.m_playerWindow->pendingCommand == 0; }, [&] { apptest::MovePointer(mw, 400, 590); });
    Then([] { return true; }, [&] { after = Grab("player_turn_after.png"); });

    ASSERT_TRUE(game->RunUntil([&] { return Done() || HasFatalFailure(); }, std::chrono::seconds(90)))
        << "stopped before step " << next;
    ASSERT_FALSE(HasFatalFailure());
    const UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(n)];
    EXPECT_EQ(TheTacticalMap().UnitAt(to.x, to.y), n);
    EXPECT_EQ(TheTacticalMap().UnitAt(from.x, from.y), 0);
    EXPECT_GE(boxesAnswered, 2) << "the turn's notice and the move's question";
    (void)u;
    // The unit's picture left its cell and stands on the new one.
    const auto changedAround = [&](plat::POINT cell) {
        const std::optional<plat::POINT> p = ScreenPointOf(cell);
        int n = 0;
        if (!p) return -1;
        for (int y = p->y - 12; y <= p->y + 4; ++y)
            for (int x = p->x - 8; x <= p->x + 8; ++x) n += At(after, {x, y}) != At(before, {x, y});
        return n;
    };
    EXPECT_GT(changedAround(from), 20);
    EXPECT_GT(changedAround(to), 20);
}

#else
TEST(XvfbPlay, NeedsXlib) { FAIL() << "built without Xlib: the window cannot be played"; }
#endif

}  // namespace
