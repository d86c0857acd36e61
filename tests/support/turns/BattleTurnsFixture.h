// The battle of the battle turns' tests. The game runs headless at its title screen in a folder
// laid with the sample pictures, texts and effect animations; a small battle (BattleFixture: a
// flat map inside the 50 x 50 arrays, the test machines, units put down by row) has its
// controller held by the main window as in a battle; the battle's hidden windows (animations,
// arrivals, the player's and the enemy's turns) are made under the main window and the battle
// services lead to them as the battle set-up connects them. Scripted draws come from
// ScriptedRandom (tests/support/battle). Every notice the battle shows is written down and
// closed with a click on its OK button, as a player would.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "battle/rules/UnitRecord.h"
#include "battle/turns/AnimationWindow.h"
#include "battle/turns/ArriveWindow.h"
#include "battle/turns/EnemyWindow.h"
#include "battle/turns/PlayerWindow.h"
#include "party/tables/WeaponTable.h"
#include "render/Hook.h"
#include "tests/support/app/SampleGame.h"
#include "tests/support/battle/BattleFixture.h"

namespace testsupport {

// Sees the main window's messages first: writes down each notice's text and posts the click on
// the notice's OK button that ends it. A text that stops at a page wait ("@") drops the clicks
// already queued when the wait begins, so each such wait gets one click of its own once it waits.
// A box left waiting long after its last click (a click lost) fails the test and is answered OK,
// so the test goes on to its end instead of waiting for ever.
class NoticeCloser : public CHookClient {
public:
    explicit NoticeCloser(MainWindow& window) : m_window(window) {}
    int Hook(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) override;

    std::vector<std::string> notices;

    // How long a box may wait after the closer's last click before the click counts as lost.
    std::chrono::steady_clock::duration patience = std::chrono::seconds(30);

private:
    void AnswerPageWait();
    void EndAForgottenBox();

    MainWindow& m_window;
    // The wait last clicked: its window (compared, never used) and the click count it began at.
    const void* m_clickedWindow = nullptr;
    int m_clickedMark = 0;
    // The closer's last click, or the start of the box wait when it has not clicked since.
    std::chrono::steady_clock::time_point m_lastClick{};
    bool m_boxWaiting = false;
};

class BattleTurnsTest : public SampleGameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the game, then the battle on a w x h map of open ground: the controller in the main
    // window, the four windows made, the services connected, the queue empty.
    MainWindow& StartBattle(int w = 12, int h = 12);

    // A squad row with members (unit rows) in its slots from 0 on.
    SquadRecord& Squad(int row, std::initializer_list<int> members, std::uint8_t wait = 0);
    // A unit of a squad that has not arrived yet, riding `machine`, with (x, y) as stored cell.
    UnitRecord& Waiting(int n, std::uint8_t machine, int x = 0, int y = 0) { return battle->Waiting(n, machine, x, y); }
    UnitRecord& Place(int n, std::uint8_t machine, int x, int y) { return battle->Place(n, machine, x, y); }
    TacticalMap& Map() { return battle->Map(); }
    GameControl& Control() { return battle->Control(); }

    // Dispatches every waiting message (and what those post) until the queue is empty or the
    // limit of messages is reached; returns how many ran.
    int DispatchAll(int limit = 10000);
    // Takes 50002 for the controller out of the queue; true when one was there.
    bool ControllerGotAStep();
    // How many cells of the map carry a highlight mark.
    int MarkedCells();
    // The player's turn's yes/no question scripted: each question is written down in `questions`
    // and answered with the next of `answers`, no once they have run out.
    static std::function<int(const std::string&)> ScriptedAsk(std::deque<int>& answers,
                                                              std::vector<std::string>& questions);

    // What the bows of the tests differ in; the rest of the row is a plain bow that always works,
    // has a line of fire of 20 and is held in one hand.
    struct Bow {
        std::uint8_t id = 0;
        std::uint8_t cost = 0;  // AP of a shot
        std::uint8_t maxRange = 6;
        std::uint8_t damageDice = 0;
        std::uint8_t damageBonus = 0;
    };
    // Writes the bow's WeaponTable row and puts the bow in the unit's first slot, in one hand, with
    // these rounds and durability.
    static WeaponSlot& ArmBow(UnitRecord& u, const Bow& bow, std::uint8_t rounds, std::uint8_t durability = 10);

    // The notices shown since the battle started, in their order.
    const std::vector<std::string>& Notices() const { return m_notices->notices; }

    MainWindow* mw = nullptr;
    std::unique_ptr<BattleFixture> battle;
    AnimationWindow* animation = nullptr;
    ArriveWindow* arrive = nullptr;
    PlayerWindow* player = nullptr;
    EnemyWindow* enemy = nullptr;

private:
    std::unique_ptr<NoticeCloser> m_notices;
};

}  // namespace testsupport
