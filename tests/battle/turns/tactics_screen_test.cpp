// The battle map's screen: its cell markers, the nine controls it puts up, the commands that a
// pending command of the player's turn holds back, the end of the turn and the retreat on yes
// and no, the turns of the view, the map click through the cell under the cursor, and the
// tactics information screen's pages and tabs.
#include "battle/turns/TacticsScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ControlTables.h"
#include "app/GameParts.h"
#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "battle/rules/BattleServices.h"
#include "battle/turns/AllMap.h"
#include "battle/turns/TacticsInfoScreen.h"
#include "campaign/tables/CampaignState.h"
#include "media/MessageText.h"
#include "platform/MessageQueue.h"
#include "render/Hook.h"
#include "render/QZDraw.h"
#include "tests/support/app/PumpHook.h"
#include "tests/support/turns/BattleTurnsFixture.h"

namespace {

// The standard question box's yes and no buttons (the sample frame is 660 x 150 and centred
// 175 below the middle; its buttons stand at x 586, y 98 and 122).
constexpr int kButtonX = 70 + 586 + 28;
// On the 600-pixel-high screen the box's top lies at 225 + 175 = 400, so yes is clicked at y 508
// and no at y 532, ten pixels inside each button.
constexpr int kYesY = (600 - 150) / 2 + 175 + 98 + 10;
constexpr int kNoY = (600 - 150) / 2 + 175 + 122 + 10;

// Writes down every question and clicks the next scripted answer (no when there is none).
class Answers : public CHookClient {
public:
    // Registration goes through g_draw both here and in the destructor, so the object has to be
    // built and destroyed while g_draw exists; the fixture resets it before the base TearDown for
    // that reason.
    explicit Answers(MainWindow& w) : m_window(w) { g_draw->Hooks().Add(this); }
    ~Answers() override { g_draw->Hooks().Remove(this); }
    int Hook(plat::HWND, plat::UINT message, plat::WPARAM wParam, plat::LPARAM) override {
        if (message != MSG_SHOW_MESSAGE_WINDOW) return 0;
        // wParam carries a pointer to the request. Its text is copied into a string at once, so
        // the tests can read it long after the box has closed.
        questions.emplace_back(reinterpret_cast<const MessageWindowRequest*>(wParam)->text);
        // Answers are used up from the front, one a question. An unscripted question still gets a
        // click, on no, so the box is not left waiting.
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        testsupport::PostClick(m_window.Handle(), kButtonX, yes ? kYesY : kNoY);
        return 0;
    }
    std::vector<std::string> questions;
    std::vector<bool> answers;

private:
    MainWindow& m_window;
};

// The end-of-battle files as the game parts are asked for them.
class ResultParts : public GameParts {
public:
    void EndBattleResult(MainWindow&, int result) override { results.push_back(result); }
    std::vector<int> results;
};

class TacticsScreenTest : public testsupport::BattleTurnsTest {
protected:
    // The screen and the map are hung on the window as raw pointers, so this fixture has to detach
    // them again itself. The final DispatchAll works off what the setup has queued, so that a
    // test's own checks of the queue start afresh.
    void SetUp() override {
        BattleTurnsTest::SetUp();
        StartBattle();
        tactics = std::make_unique<CTacticsScreen>(mw);
        mw->m_tactics = tactics.get();
        mw->m_allMap = new CAllMap(3, Map());
        answers = std::make_unique<Answers>(*mw);
        tactics->AddTacticsButtons();
        DispatchAll();
    }
    // The question hook goes first, while the window and g_draw still stand. The map was made with
    // new and is deleted here; m_tactics is cleared before the screen it points to is destroyed,
    // and all of this comes before the base takes the battle down.
    void TearDown() override {
        answers.reset();
        delete mw->m_allMap;
        mw->m_allMap = nullptr;
        mw->m_tactics = nullptr;
        tactics.reset();
        BattleTurnsTest::TearDown();
    }
    // Skips empty slots and keeps the manager's order, so comparisons with the result check the
    // order of the controls as well as their presence.
    static std::vector<int> ControlIds() {
        std::vector<int> ids;
        for (const GuiControl* c : g_guiManager->m_controls)
            if (c) ids.push_back(c->id);
        return ids;
    }
    // Runs a command as a click on its control would; what it posts stays queued.
    void Command(int id) { tactics->OnCommand(id); }
    // The filter admits this one message and leaves others queued. PM_REMOVE takes it out, so a
    // second call tells whether it was posted twice.
    bool ReturnPosted() {
        plat::MSG msg;
        return plat::PeekMessage(&msg, mw->Handle(), MSG_RETURN_FROM_BATTLE, MSG_RETURN_FROM_BATTLE, plat::PM_REMOVE);
    }

    // Declared before installed, which refers to it: members are destroyed in reverse order, so
    // the parts outlive their installation.
    ResultParts parts;
    ScopedGameParts installed{parts};
    std::unique_ptr<CTacticsScreen> tactics;
    std::unique_ptr<Answers> answers;
};

const std::vector<int> kNineIds{1334, 1335, 1336, 1120, 1337, 1338, 1339, 1340, 1364};

TEST(TacticsMarkers, OneMarkerACellTheNewValuesReplacingTheOld) {
    CTacticsScreen screen(nullptr);
    screen.SetMarker(new CellMarker{3, 4, 1, 2});
    screen.SetMarker(new CellMarker{5, 4, 1, 1});
    // Same cell as the first marker, so the count stays at 2 and the cell now holds flag 0 and
    // count 7.
    screen.SetMarker(new CellMarker{3, 4, 0, 7});
    ASSERT_EQ(screen.MarkerCount(), 2u);
    const CellMarker* m = screen.FindMarker(3, 4);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->flag, 0);
    EXPECT_EQ(m->count, 7);
    // Column and row swapped: a lookup that mixed them up would find the marker of (3, 4) here.
    EXPECT_EQ(screen.FindMarker(4, 3), nullptr);
    // Null arguments and a cell without a marker must be ignored, leaving both markers in place.
    screen.SetMarker(nullptr);
    screen.RemoveMarker(nullptr);
    const plat::POINT elsewhere{9, 9};
    screen.RemoveMarker(&elsewhere);
    EXPECT_EQ(screen.MarkerCount(), 2u);
    const plat::POINT cell{3, 4};
    screen.RemoveMarker(&cell);
    EXPECT_EQ(screen.FindMarker(3, 4), nullptr);
    EXPECT_NE(screen.FindMarker(5, 4), nullptr);
    screen.ClearMarkers();
    EXPECT_EQ(screen.MarkerCount(), 0u);
    screen.SetMarker(new CellMarker{1, 1, 1, 1});
    EXPECT_EQ(screen.MarkerCount(), 1u) << "the list stays usable";
}

TEST_F(TacticsScreenTest, AddTacticsButtonsPutsUpTheNineControlsInTheTablesOrder) {
    EXPECT_EQ(ControlIds(), kNineIds);
    std::size_t i = 0;
    for (const GuiControl* c : g_guiManager->m_controls) {
        // Stops the test before a tenth control could index past the nine table rows compared
        // here.
        ASSERT_LT(i, 9u);
        EXPECT_EQ(c->listener, tactics.get());
        EXPECT_EQ(c->rect.left, TacticsControls[i].rect.left);
        EXPECT_EQ(c->rect.bottom, TacticsControls[i].rect.bottom);
        ++i;
    }
    EXPECT_FALSE(g_guiManager->LockRequested());
    // Again: the same nine, not eighteen.
    tactics->AddTacticsButtons();
    EXPECT_EQ(ControlIds(), kNineIds);
}

TEST_F(TacticsScreenTest, APendingCommandHoldsBackTheButtonsButNotTheTurnsOfTheView) {
    // Any sign of the command getting through is checked after each id: a question, changed
    // controls, a controller step, a posted return or a new layer.
    player->pendingCommand = 1003;
    player->phaseActive = 1;
    for (int id : {1334, 1335, 1336, 1120}) {
        Command(id);
        EXPECT_TRUE(answers->questions.empty()) << id;
        EXPECT_EQ(ControlIds(), kNineIds) << id;
        EXPECT_FALSE(ControllerGotAStep()) << id;
        EXPECT_FALSE(ReturnPosted()) << id;
        EXPECT_EQ(mw->m_layerCount, 0) << id;
    }
    EXPECT_TRUE(parts.results.empty());
    Command(1337);
    EXPECT_EQ(mw->m_allMap->rotation, 1);
    Command(1338);
    Command(1338);
    EXPECT_EQ(mw->m_allMap->rotation, 3);
}

TEST_F(TacticsScreenTest, EndOfTheTurnOnNoChangesNothingOnYesLeavesTheHotAreasAndEndsThePhase) {
    player->phaseActive = 1;
    answers->answers = {false};
    Command(1334);
    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_EQ(answers->questions[0], GetMessageText(39) + "");
    EXPECT_EQ(ControlIds(), kNineIds);
    EXPECT_FALSE(ControllerGotAStep());
    answers->answers = {true};
    Command(1334);
    // The map's own buttons and the turns of the view are gone; these last three ids of the nine
    // remain.
    EXPECT_EQ(ControlIds(), (std::vector<int>{1339, 1340, 1364}));
    EXPECT_TRUE(ControllerGotAStep());
    EXPECT_FALSE(ControllerGotAStep()) << "one step only";
    EXPECT_EQ(player->phaseActive, 0);
}

TEST_F(TacticsScreenTest, RetreatCountsAsTheScenariosHookSays) {
    // With yes, a hook answer of 1 gives result 0, while 0 and 2 both give result 1. With no, the
    // hook is not even asked and no result is recorded.
    const struct {
        bool yes;
        int hookAnswer;
        std::vector<int> results;
    } cases[] = {{false, 1, {}}, {true, 1, {0}}, {true, 0, {1}}, {true, 2, {1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yes << " " << c.hookAnswer);
        // A retreat on yes takes the controls away, so they are put up anew for the following
        // case.
        tactics->AddTacticsButtons();
        DispatchAll();
        parts.results.clear();
        std::vector<int> asked;
        TheBattleServices().battleEndHook = [&](int retreat) {
            asked.push_back(retreat);
            return c.hookAnswer;
        };
        answers->answers = {c.yes};
        tactics->OnCommand(1335);
        EXPECT_EQ(parts.results, c.results);
        EXPECT_EQ(asked, c.yes ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(ReturnPosted(), c.yes);
        EXPECT_FALSE(ReturnPosted());
        EXPECT_EQ(ControlIds().empty(), c.yes);
        DispatchAll();
    }
    // The hook captured locals of the loop by reference and must not stay in the shared services
    // once they are gone.
    TheBattleServices().battleEndHook = nullptr;
}

TEST_F(TacticsScreenTest, TheMapClickGoesToTheCellUnderTheCursorOnly) {
    std::vector<std::string> clicks;
    // The click reaches the battle through the game parts' map click.
    class Clicks : public ResultParts {
    public:
        explicit Clicks(std::vector<std::string>& out) : m_out(out) {}
        void OnMapCellClicked(MainWindow&, int, int, int flags, int column, int row) override {
            m_out.push_back(std::to_string(flags) + ":" + std::to_string(column) + "," + std::to_string(row));
        }

    private:
        std::vector<std::string>& m_out;
    } clickParts(clicks);
    ScopedGameParts installedClicks(clickParts);
    // The hovered value packs the row in the high byte and the column in the low one: 0x0503 is
    // column 3, row 5, hence "0:3,5" with flags 0. Both 0 and -1 stand for no cell, and an empty
    // want marks those cases.
    for (const auto& [hovered, want] : {std::pair{0x0503, "0:3,5"}, std::pair{0, ""}, std::pair{-1, ""}}) {
        clicks.clear();
        g_draw->MousePick().SetHovered(hovered);
        plat::POINT cell;
        EXPECT_EQ(tactics->GetCursorCell({0, 0}, cell), *want != 0);
        // On failure the cell is still written, as (-1, -1).
        if (*want == 0) {
            EXPECT_EQ(cell, (plat::POINT{-1, -1}));
        }
        Command(1340);
        EXPECT_EQ(clicks, *want ? std::vector<std::string>{want} : std::vector<std::string>{}) << hovered;
    }
}

// ---- the tactics information screen

class TacticsInfoTest : public TacticsScreenTest {
protected:
    // The ids of the current layer's controls.
    static std::vector<int> LayerIds() {
        std::vector<int> ids;
        // Comparing with GuiLayer keeps out the nine map controls, which lie on a lower layer
        // while the information screen is open.
        for (const GuiControl* c : g_guiManager->m_controls)
            if (c && c->layer == GuiLayer) ids.push_back(c->id);
        return ids;
    }
};

TEST(TacticsInfoPages, TextNumbersByPageAndScenario) {
    // The number is a page base plus 256 times the scenario: page 0 has base 151, so scenario 3
    // gives 151 + 768 = 919. Pages 1 to 4 have bases 154 to 157. Page 5 is out of range and falls
    // back to page 2's base, 155 + 256 = 411.
    const struct {
        int page, scenario, text;
    } cases[] = {{0, 3, 919}, {1, 3, 922}, {2, 3, 923}, {3, 3, 924},
                 {4, 3, 925}, {0, 0, 151}, {5, 1, 411}, {2, 255, (155 + 256 * 255) & 0xFFFF}};
    for (const auto& c : cases) EXPECT_EQ(CTacticsInfoScreen::PageTextNumber(c.page, c.scenario), c.text);
}

TEST_F(TacticsInfoTest, EachPageHidesItsOwnTabAndTheScreenTakesAwayAllItPutUp) {
    CurrentScenario = 3;
    std::vector<std::vector<int>> seen;
    std::vector<std::string> texts;
    testsupport::PumpHook hook;
    CTacticsInfoScreen* shown = nullptr;
    int step = 0;
    const std::vector<int> pages{0, 2, 4, 1, 3};
    // Runs while Run holds the control flow below. Each of the five steps notes the page on show
    // and then switches to the next one; the last step sends 1103, which ends Run. At step 0, for
    // example, page 0 is noted and 1115 + 2 = 1117 opens page 2.
    hook.Poll([&] {
        if (shown == nullptr) return false;
        if (step < 5) {
            seen.push_back(LayerIds());
            texts.push_back(std::to_string(shown->page));
            if (step < 4)
                shown->OnCommand(1115 + pages[static_cast<std::size_t>(step) + 1]);
            else
                shown->OnCommand(1103);
            ++step;
        }
        return false;
    });
    CTacticsInfoScreen info(mw);
    shown = &info;
    // The baseline is taken before Run, so message windows that were already open do not count as
    // left behind.
    const std::size_t windowsBefore = [] {
        std::size_t n = 0;
        for (std::size_t i = 1; i < g_guiManager->m_messageWindows.size(); ++i)
            n += g_guiManager->m_messageWindows[i] != nullptr;
        return n;
    }();
    EXPECT_EQ(info.Run(), 1);
    ASSERT_EQ(seen.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        std::vector<int> want;
        // The tab of the page on show is missing from the list: page 2 leaves 1115, 1116, 1118 and
        // 1119, followed by 1103.
        for (int p = 0; p < 5; ++p)
            if (p != pages[k]) want.push_back(1115 + p);
        want.push_back(1103);
        EXPECT_EQ(seen[k], want) << "page " << pages[k];
        EXPECT_EQ(texts[k], std::to_string(pages[k]));
    }
    // All closed: the layer, the panel and the text box; the map's controls as before.
    EXPECT_EQ(mw->m_layerCount, 0);
    EXPECT_EQ(GuiLayer, 0);
    EXPECT_EQ(ControlIds(), kNineIds);
    std::size_t windows = 0;
    for (std::size_t i = 1; i < g_guiManager->m_messageWindows.size(); ++i)
        windows += g_guiManager->m_messageWindows[i] != nullptr;
    EXPECT_EQ(windows, windowsBefore);
}

}  // namespace
