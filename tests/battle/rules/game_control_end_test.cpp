// The ends of a battle that the turn cycle reaches, with the real main window: the controls are
// gone and the render lock free when the scenario's battle-over hook runs, the hook runs before
// the result files are written, and 2028 follows.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/GameParts.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "tests/support/app/SampleGame.h"
#include "tests/support/battle/BattleGlobals.h"

namespace {

class ResultParts : public GameParts {
public:
    explicit ResultParts(std::vector<std::string>& log) : m_log(log) {}
    void EndBattleResult(MainWindow&, int result) override { m_log.push_back("result " + std::to_string(result)); }

private:
    std::vector<std::string>& m_log;
};

class GameControlEndTest : public testsupport::SampleGameTest {
protected:
    std::vector<std::string> log;
    ResultParts parts{log};
    ScopedGameParts installed{parts};
    testsupport::BattleGlobals globals;
};

TEST_F(GameControlEndTest, EveryEndRunsTheHookThenWritesTheResultThenReturns) {
    MainWindow& mw = Start();
    struct Case {
        const char* name;
        int from;        // the phase before the step
        int check;       // the phase check's answer (phases 3 and 5)
        int advance;     // the turn step's answer (phase 1)
        int hookAnswer;  // the battle-over hook's answer
        const char* result;
    };
    const Case cases[] = {
        {"player check 1", 2, 1, 1, 0, "result 0"},
        {"player check 2", 2, 2, 1, 1, "result 1"},
        {"enemy check 1", 4, 1, 1, 2, "result 0"},
        {"enemy check 2", 4, 2, 1, 1, "result 1"},
        {"no player squad, hook 1", 7, 0, -1, 1, "result 0"},
        {"no player squad, hook 0", 7, 0, -1, 0, "result 1"},
        {"no player squad, hook 2", 7, 0, -1, 2, "result 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::RemoveMessages(0, std::numeric_limits<plat::UINT>::max());
        log.clear();
        BattleServices& s = TheBattleServices();
        s.playerPhaseHook = [&] { return c.check; };
        s.enemyPhaseHook = [&] { return c.check; };
        s.advanceTurn = [&](int) { return c.advance; };
        s.battleEndHook = [&](int retreat) {
            log.push_back("hook " + std::to_string(retreat) + (g_guiManager->m_controls.empty() ? " no controls" : "") +
                          (g_guiManager->LockRequested() ? " locked" : ""));
            return c.hookAnswer;
        };
        auto* control = new GameControl(&mw);
        const plat::HWND h = control->Handle();
        control->turn = 5;
        control->phase = static_cast<std::uint8_t>(c.from);
        control->StepPhase(0);
        EXPECT_EQ(log, (std::vector<std::string>{"hook 0 no controls", c.result}));
        plat::MSG msg;
        EXPECT_FALSE(plat::PeekMessage(&msg, h, MSG_BATTLE_STEP, MSG_BATTLE_STEP, plat::PM_REMOVE));
        ASSERT_TRUE(
            plat::PeekMessage(&msg, mw.Handle(), MSG_RETURN_FROM_BATTLE, MSG_RETURN_FROM_BATTLE, plat::PM_REMOVE));
        EXPECT_EQ(msg.wParam, 0u);
        plat::SendMessage(h, plat::WM_CLOSE);
    }
}

}  // namespace
