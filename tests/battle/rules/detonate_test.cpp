// What the attack rules say to the player in the running game's message window: the detonation
// question for each of the player's bombs with the point hook and the end of the battle, and the
// notices of a worn or lost weapon.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/GameParts.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/MessageBoxAnswer.h"
#include "app/PrivateMessages.h"
#include "battle/rules/GameControl.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "render/Hook.h"
#include "render/QZDraw.h"
#include "tests/support/app/PumpHook.h"
#include "tests/support/app/SampleGame.h"
#include "tests/support/battle/AttackFixture.h"

namespace {

using testsupport::AttackFixture;

// The yes/no box is centred and 175 below (the sample frame is 660 x 150); its buttons (56 x 20)
// stand at x 586 of the box, yes at y 98, no at y 122.
constexpr int kButtonX = 70 + 586 + 28;
constexpr int kYesY = (600 - 150) / 2 + 175 + 98 + 10;
constexpr int kNoY = (600 - 150) / 2 + 175 + 122 + 10;

// "爆破してよろしいですか？"
const std::string kAskDetonate =
    "\x94\x9a\x94\x6a\x82\xb5\x82\xc4\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81\x48";
// "今の攻撃によって、使用した武装が損壊しました。" and "...破損しました。"
const std::string kWeaponLost =
    "\x8d\xa1\x82\xcc\x8d\x55\x8c\x82\x82\xc9\x82\xe6\x82\xc1\x82\xc4\x81\x41\x8e\x67\x97\x70\x82\xb5\x82\xbd\x95\x90"
    "\x91\x95\x82\xaa\x91\xb9\x89\xf3\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42@$c";
const std::string kWeaponWorn =
    "\x8d\xa1\x82\xcc\x8d\x55\x8c\x82\x82\xc9\x82\xe6\x82\xc1\x82\xc4\x81\x41\x8e\x67\x97\x70\x82\xb5\x82\xbd\x95\x90"
    "\x91\x95\x82\xaa\x94\x6a\x91\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42@$c";

// Sees the main window's messages before the window does: notices and message-window texts, and
// clicks the scripted answer of each question as it opens.
class MessageSpy : public CHookClient {
public:
    explicit MessageSpy(MainWindow& w) : m_window(w) { g_draw->Hooks().Add(this); }

    int Hook(plat::HWND, plat::UINT message, plat::WPARAM wParam, plat::LPARAM) override {
        if (message == MSG_SHOW_NOTICE) notices.emplace_back(reinterpret_cast<const char*>(wParam));
        if (message == MSG_SHOW_MESSAGE_WINDOW) {
            const auto* request = reinterpret_cast<const MessageWindowRequest*>(wParam);
            questions.emplace_back(request->text);
            const bool yes = !answers.empty() && answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            testsupport::PostClick(m_window.Handle(), kButtonX, yes ? kYesY : kNoY);
        }
        return 0;
    }

    std::vector<std::string> notices;
    std::vector<std::string> questions;
    std::vector<bool> answers;

private:
    MainWindow& m_window;
};

class ResultParts : public GameParts {
public:
    void EndBattleResult(MainWindow&, int result) override { results.push_back(result); }
    std::vector<int> results;
};

class DetonateTest : public testsupport::SampleGameTest {
protected:
    ResultParts parts;
    ScopedGameParts installed{parts};

    // A box still waiting after `seconds` (a click missed it) is ended with 99: a question test
    // fails instead of hanging, and a notice (which waits for the player's click) is closed.
    MainWindow& StartGuarded(int seconds) {
        MainWindow& w = Start();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        hook = std::make_unique<testsupport::PumpHook>();
        hook->Poll([&w, deadline] {
            if (std::chrono::steady_clock::now() > deadline && w.m_messageAnswer == kNoAnswer) w.m_messageAnswer = 99;
            return false;
        });
        return w;
    }

    std::unique_ptr<testsupport::PumpHook> hook;
};

// A controller of the running game over the fixture's battle (the fixture's own runs without a
// main window); it frees itself when its window closes.
struct RunningControl {
    GameControl* control;
    plat::HWND handle;
    explicit RunningControl(MainWindow& w) : control(new GameControl(&w)), handle(control->Handle()) {}
    ~RunningControl() {
        if (plat::IsWindow(handle)) plat::SendMessage(handle, plat::WM_CLOSE);
    }
};

void LayBomb(AttackFixture& f, int x, int y, int owner) {
    CellState& s = f.State(x, y);
    s.effectType = 34;
    s.effectTurns = 9;
    s.effectPower = 30;
    s.effectOwner = static_cast<std::int16_t>(owner);
    s.coverBonus = 7;
}

bool IsBomb(AttackFixture& f, int x, int y) { return f.State(x, y).effectType == 34; }

TEST_F(DetonateTest, EachOfThePlayersBombsIsOfferedInCellOrder) {
    MainWindow& w = StartGuarded(60);
    struct Case {
        const char* name;
        std::vector<bool> answers;  // for the bombs (3, 2), (7, 2) and (4, 6), in that order
        int hookAnswer;             // to the first bomb set off
        std::vector<plat::POINT> hooked;
        std::vector<int> results;
        int questions;
        std::vector<bool> left;  // bombs still there
    };
    const Case cases[] = {
        {"no, yes, yes", {false, true, true}, 0, {{7, 2}, {4, 6}}, {}, 3, {true, false, false}},
        {"all declined", {false, false, false}, 0, {}, {}, 3, {true, true, true}},
        {"a win ends the scan", {true, true, true}, 1, {{3, 2}}, {0}, 1, {false, true, true}},
        {"a loss ends the scan", {false, true, true}, 2, {{7, 2}}, {1}, 2, {true, false, true}},
        {"another answer goes on", {true, false, true}, 3, {{3, 2}, {4, 6}}, {}, 3, {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::RemoveMessages(0, std::numeric_limits<plat::UINT>::max());
        parts.results.clear();
        AttackFixture f;
        RunningControl running(w);
        MessageSpy spy(w);
        spy.answers = c.answers;
        LayBomb(f, 3, 2, kSidePlayer);
        LayBomb(f, 7, 2, kSidePlayer);
        LayBomb(f, 2, 4, kSideEnemy);  // never offered
        LayBomb(f, 4, 6, kSidePlayer);
        UnitRecord& near = f.Place(90, testsupport::kTestEnemyMachine, 7, 3);
        std::vector<plat::POINT> hooked;
        f.Services().obstacleHook = [&](plat::POINT cell) {
            hooked.push_back(cell);
            return hooked.size() == 1 ? c.hookAnswer : 0;
        };
        running.control->Detonate();
        EXPECT_EQ(spy.questions, std::vector<std::string>(static_cast<std::size_t>(c.questions), kAskDetonate));
        EXPECT_EQ(hooked, c.hooked);
        EXPECT_EQ(parts.results, c.results);
        EXPECT_EQ(IsBomb(f, 3, 2), c.left[0]);
        EXPECT_EQ(IsBomb(f, 7, 2), c.left[1]);
        EXPECT_EQ(IsBomb(f, 4, 6), c.left[2]);
        EXPECT_TRUE(IsBomb(f, 2, 4));
        // A bomb set off leaves nothing of its effect, cover included, whatever the hook said.
        for (const plat::POINT p : c.hooked) {
            const CellState& s = f.State(p.x, p.y);
            EXPECT_EQ(s.effectTurns + s.effectPower + s.effectOwner + s.coverBonus, 0);
        }
        EXPECT_EQ(near.hp < 100, !c.left[1]) << "the blast at (7, 2) reaches (7, 3)";
        plat::MSG msg;
        EXPECT_EQ(plat::PeekMessage(&msg, w.Handle(), MSG_RETURN_FROM_BATTLE, MSG_RETURN_FROM_BATTLE, plat::PM_REMOVE),
                  !c.results.empty());
    }
}

// Two bombs side by side: the first blast reaches the second bomb's cell without setting it
// off, so each is still asked for once, in cell order, and a unit standing on the second takes
// both blasts.
TEST_F(DetonateTest, ABombInTheBlastOfAnotherWaitsForItsOwnQuestion) {
    MainWindow& w = StartGuarded(60);
    plat::RemoveMessages(0, std::numeric_limits<plat::UINT>::max());
    AttackFixture f;
    RunningControl running(w);
    MessageSpy spy(w);
    spy.answers = {true, true};
    LayBomb(f, 4, 2, kSidePlayer);
    LayBomb(f, 5, 2, kSidePlayer);
    UnitRecord& between = f.Place(90, testsupport::kTestEnemyMachine, 5, 2);
    between.hp = 250;
    int hpAfterFirst = -1;
    std::vector<plat::POINT> hooked;
    f.Services().obstacleHook = [&](plat::POINT cell) {
        if (hooked.empty()) hpAfterFirst = between.hp;
        hooked.push_back(cell);
        return 0;
    };
    running.control->Detonate();
    EXPECT_EQ(spy.questions, std::vector<std::string>(2, kAskDetonate));
    EXPECT_EQ(hooked, (std::vector<plat::POINT>{{4, 2}, {5, 2}}));
    EXPECT_LT(hpAfterFirst, 250) << "the first blast reaches (5, 2)";
    EXPECT_LT(between.hp, hpAfterFirst) << "and the second bomb goes off under it";
    EXPECT_FALSE(IsBomb(f, 4, 2));
    EXPECT_FALSE(IsBomb(f, 5, 2));
    EXPECT_TRUE(parts.results.empty());
}

TEST_F(DetonateTest, OnlyThePlayersSideIsToldOfItsWeaponsWear) {
    MainWindow& w = StartGuarded(0);
    struct Case {
        bool player;
        int durability;
        std::vector<std::string> notices;
    };
    const Case cases[] = {
        {true, 3, {kWeaponWorn}},
        {true, 1, {kWeaponLost}},
        {false, 3, {}},
        {false, 1, {}},
    };
    for (const Case& c : cases) {
        AttackFixture f;
        RunningControl running(w);
        MessageSpy spy(w);
        f.Weapon(10, kWeaponMelee, 10, 4, 1).reliability = 0;  // every roll wears
        UnitRecord& u = f.Place(c.player ? 1 : 90,
                                c.player ? testsupport::kTestPlayerMachine : testsupport::kTestEnemyMachine, 4, 4);
        f.Arm(u, 0, 10).durability = static_cast<std::uint8_t>(c.durability);
        running.control->CheckWeaponWear(u, 0);
        EXPECT_EQ(spy.notices, c.notices) << (c.player ? "player " : "enemy ") << c.durability;
        EXPECT_EQ(u.weapons[0].durability, c.durability - 1);
    }
}

}  // namespace
