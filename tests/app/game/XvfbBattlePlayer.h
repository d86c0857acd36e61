// A player of the battle in the game's real window on a virtual X display, who only sees the
// window and uses the mouse: the developer's start puts a battle up, every click reaches the game
// as an event of the X server, boxes and the other side's reaction panels are answered by
// clicking their buttons, and cells are found on the screen through the draw library's pick.
// What the player sees is read back from the X server; the screen shots are kept in
// VRX_SCREENSHOT_DIR. Runs only under scripts/xvfb_window_check.sh, which starts the display.
//
// The player's acts are steps: each waits until what it needs shows, then acts, all inside the
// game's own message pumps (a PumpHook checks them at every tick), so a step may click into a
// question or a panel that waits in a loop of its own.
#pragma once

#if VRX_HAVE_X11

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "app/MessageBoxAnswer.h"
#include "app/MessageWindow.h"
#include "app/ScrollList.h"
#include "app/game/DeveloperStart.h"
#include "app/game/GameAssembly.h"
#include "battle/rules/GameControl.h"
#include "battle/turns/PlayerWindow.h"
#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "render/QZDraw.h"
#include "tests/app/XvfbGrab.h"
#include "tests/app/game/CellsOnScreen.h"
#include "tests/support/TempSettingsDir.h"
#include "tests/support/TempWorkDir.h"
#include "tests/support/app/HeadlessGame.h"
#include "tests/support/app/PumpHook.h"
#include "tools/FileRegistry.h"

namespace testsupport {

inline constexpr std::uint16_t kYesButton = 1104;
inline constexpr std::uint16_t kMapHotAreaId = 1340;  // the battle map's own click area

inline std::uint8_t Red(std::uint32_t c) { return static_cast<std::uint8_t>(c >> 16); }
inline std::uint8_t Blue(std::uint32_t c) { return static_cast<std::uint8_t>(c); }

// The control of the id on the GUI manager's list, or null.
inline const GuiControl* ShownControl(std::uint16_t id) {
    if (g_guiManager == nullptr) return nullptr;
    for (const GuiControl* c : g_guiManager->m_controls)
        if (c != nullptr && c->id == id) return c;
    return nullptr;
}

inline plat::POINT MiddleOf(const plat::RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class XvfbBattlePlayer : public ::testing::Test {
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

    // The game started as the program starts it, with the battle the fixture's environment asks
    // for.
    MainWindow& Start() {
        game = std::make_unique<HeadlessGame>();
        EXPECT_TRUE(game->Started());
        hook = std::make_unique<PumpHook>();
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
        if (beforeAnswer) beforeAnswer();
        const plat::POINT p = MiddleOf(button->rect);
        apptest::ClickWindow(mw, p.x, p.y);
        return true;
    }

    // Another answer the player gives whenever it is asked for (a panel of the other side's
    // turn, say): the first of the ids shown is clicked, at the same pace as the boxes. False
    // when none shows.
    // A panel clicked is given a second (32 ticks) to close before its button, or the same
    // button of the next panel, is clicked again, so each panel takes one answer however slow
    // the build (a panel whose button stays, as the close-combat one's first click, gets its
    // next click after that second).
    bool AnswerPanel() {
        if (panelAnswers.empty()) return false;
        if (lastPanelAnswer != 0) {
            if (ShownControl(lastPanelAnswer) == nullptr || ++panelCloseWait >= 32)
                lastPanelAnswer = 0;
            else
                return true;
        }
        for (const std::uint16_t id : panelAnswers) {
            const GuiControl* c = ShownControl(id);
            if (c == nullptr) continue;
            if (++boxWait < 8) return true;
            boxWait = 0;
            lastPanelAnswer = id;
            panelCloseWait = 0;
            ++panelsAnswered[id];
            const plat::POINT p = MiddleOf(c->rect);
            apptest::ClickWindow(game->Window(), p.x, p.y);
            return true;
        }
        return false;
    }

    // The game has not yet taken every mouse message of the X server's events. Posted messages
    // go before input, so while the game's own posts keep coming (ticks whose work outlasts the
    // tick) a click can wait in the queue; the player's next act waits for it, else a click
    // meant for the map would meet the hover of the control clicked before.
    static bool MouseInputWaiting() {
        return plat::PeekMessage(nullptr, 0, plat::WM_MOUSEFIRST, plat::WM_MOUSELAST, plat::PM_NOREMOVE);
    }

    void Tick() {
        CheckDeadline();
        if (MouseInputWaiting()) return;
        if (AnswerBox() || AnswerPanel()) return;
        if (next < steps.size() && steps[next].ready()) {
            const std::function<void()> act = std::move(steps[next].act);
            insertAt = ++next;
            acting = true;
            act();
            acting = false;
        }
    }

    // The play must be over by the deadline. The steps run inside the game's own loops, which a
    // lost click can leave waiting for ever (a question, a panel, a phase): past the deadline
    // the test fails, says where the play stood, and the program ends, since no loop above it
    // would return.
    void CheckDeadline() const {
        if (std::chrono::steady_clock::now() < deadline) return;
        ADD_FAILURE() << "the play is not over after its time: " << StoppedAt();
        std::fflush(stdout);
        std::_Exit(1);
    }
    // Sets the deadline from now on.
    void PlayWithin(std::chrono::seconds limit) { deadline = std::chrono::steady_clock::now() + limit; }

    // The player's next step: when ready holds (and no box waits), act. A step added while a
    // step acts comes right after it. The name tells a reader where the play stopped.
    void Then(std::function<bool()> ready, std::function<void()> act, std::string name = {}) {
        Step step{std::move(ready), std::move(act), std::move(name)};
        if (acting)
            steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(insertAt++), std::move(step));
        else
            steps.push_back(std::move(step));
    }
    bool Done() const { return next == steps.size(); }
    // Where the play stands, for a failure's message.
    std::string StoppedAt() const {
        std::string text = "stopped before step " + std::to_string(next);
        if (next < steps.size() && !steps[next].name.empty()) text += " (" + steps[next].name + ")";
        const MainWindow& mw = game->Window();
        text += "; hovered control " + std::to_string(mw.m_hoverControl) + ", controls enabled " +
                std::to_string(mw.m_controlsEnabled) + ", popup level " + std::to_string(mw.m_popupLevel) +
                ", pump depth " + std::to_string(mw.m_pumpDepth) +
                (mw.m_messageAnswer == kNoAnswer ? ", a box waits" : "");
        if (g_draw != nullptr) text += ", picked cell id " + std::to_string(g_draw->MousePick().Hovered());
        if (mw.m_gameControl != nullptr) text += ", phase " + std::to_string(mw.m_gameControl->phase);
        if (mw.m_playerWindow != nullptr)
            text += ", pending command " + std::to_string(mw.m_playerWindow->pendingCommand);
        text += "; controls shown:";
        if (g_guiManager != nullptr)
            for (const GuiControl* c : g_guiManager->m_controls)
                if (c != nullptr) text += " " + std::to_string(c->id);
        return text;
    }

    static std::optional<plat::POINT> ScreenPointOf(plat::POINT cell) {
        const std::map<int, plat::POINT> points = CellsOnScreen(*g_draw);
        const auto it = points.find(CellId(cell));
        if (it == points.end()) return std::nullopt;
        return it->second;
    }

    // The cells in view that a click reaches: the points that no control but the map's own hot
    // area lies over (the minimap, the buttons and the bottom strip take clicks where they lie).
    static std::map<int, plat::POINT> ClickableCells() {
        std::map<int, plat::POINT> points = CellsOnScreen(*g_draw);
        std::erase_if(points, [](const auto& entry) {
            if (g_guiManager == nullptr) return false;
            const plat::POINT p = entry.second;
            for (const GuiControl* c : g_guiManager->m_controls)
                if (c != nullptr && c->id != kMapHotAreaId && p.x >= c->rect.left && p.x < c->rect.right &&
                    p.y >= c->rect.top && p.y < c->rect.bottom)
                    return true;
            return false;
        });
        return points;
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
        ClickCellAt(cell, *p, button);
    }

    // The same at the screen point where the cell shows now.
    void ClickCellAt(plat::POINT cell, plat::POINT p, unsigned button = Button1) {
        apptest::MovePointer(game->Window(), p.x, p.y);
        Then([cell] { return g_draw->MousePick().Hovered() == CellId(cell); },
             [this, p, button] { apptest::PressButton(game->Window(), p.x, p.y, button); },
             "the pointer over cell " + std::to_string(cell.x) + "," + std::to_string(cell.y));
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

    TempWorkDir work;
    TempSettingsDir settings;
    ScopedEnv driver{"SDL_VIDEODRIVER", "x11"};
    GameAssembly parts;
    ScopedGameParts installed{parts};
    std::unique_ptr<HeadlessGame> game;
    std::unique_ptr<PumpHook> hook;

    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
        std::string name;
    };
    std::vector<Step> steps;
    std::size_t next = 0;
    std::size_t insertAt = 0;
    bool acting = false;
    int boxWait = 0;
    int boxesAnswered = 0;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    // The buttons AnswerPanel clicks, first shown first, and how often each was clicked.
    std::vector<std::uint16_t> panelAnswers;
    std::map<std::uint16_t, int> panelsAnswered;
    std::uint16_t lastPanelAnswer = 0;  // the button last clicked while its panel may still show
    int panelCloseWait = 0;
    // Runs right before a box's button is clicked.
    std::function<void()> beforeAnswer;
};

}  // namespace testsupport

#endif
