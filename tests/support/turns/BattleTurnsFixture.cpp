/*
 * Runs a small battle inside the started sample game. StartBattle hooks a NoticeCloser into the
 * message flow, gives the battle's controller to the main window, makes the four battle windows,
 * connects the services and empties the queue. After that, nothing moves until a test dispatches
 * messages, which also gives the closer its chances to click or to time out. TearDown disconnects
 * the services before it closes the windows, and frees the battle only once the main window has
 * let go of its controller.
 */
#include "tests/support/turns/BattleTurnsFixture.h"

#include <limits>

#include <gtest/gtest.h>

#include "app/GuiManager.h"
#include "app/MessageBoxAnswer.h"
#include "app/MessageWindow.h"
#include "app/PrivateMessages.h"
#include "battle/turns/BattleWindowServices.h"
#include "battle/turns/PlayerTurnServices.h"
#include "party/tables/SquadTable.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "render/QZDraw.h"
#include "tests/support/app/PumpHook.h"
#include "tools/FileRegistry.h"
#include "tools/SampleAnimations.h"

namespace testsupport {
namespace {

// Stores the window twice: in the main window's field before Create runs, and in the test's own
// pointer only after Create succeeds. A failed ASSERT_TRUE leaves this helper alone, so
// StartBattle carries on with `mine` still null.
template <class W>
void MakeWindow(MainWindow& mw, W*& field, W*& mine) {
    field = new W();
    ASSERT_TRUE(field->Create(&mw, field)) << typeid(W).name();
    mine = field;
}

// The close is sent, not posted, so it is handled before the field is cleared. A null field, left
// when the battle never got that far, is skipped.
template <class W>
void CloseWindow(W*& field) {
    if (field != nullptr) plat::SendMessage(field->Handle(), plat::WM_CLOSE);
    field = nullptr;
}

// The notice box is centred 175 below the middle (the sample frame is 660 x 150); its OK button
// (56 x 20) stands at x 586, y 122 of the box.
constexpr int kOkX = (800 - 660) / 2 + 586 + 28;
// The halves of the button's 56 x 20 are added to aim at its middle: x = 70 + 586 + 28 = 684 and y
// = 225 + 175 + 122 + 10 = 532.
constexpr int kOkY = (600 - 150) / 2 + 175 + 122 + 10;
// What the OK button answers.
constexpr int kBoxAnswerOk = 1;

}  // namespace

int NoticeCloser::Hook(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
    (void)lParam;
    // Only the main window's messages count. Each one other than a notice doubles as a poll of the
    // page waits and of the box timer, so neither is checked while no message comes in.
    if (window != m_window.Handle()) return 0;
    if (message == MSG_SHOW_NOTICE) {
        // The text is copied into a string here, so the list does not depend on the sender's
        // buffer.
        notices.emplace_back(reinterpret_cast<const char*>(wParam));
        // Posted, not sent: the click waits in the queue until the box that this message opens can
        // take it.
        PostClick(m_window.Handle(), kOkX, kOkY);
        m_lastClick = std::chrono::steady_clock::now();
        return 0;
    }
    AnswerPageWait();
    EndAForgottenBox();
    return 0;
}

// Runs on the main window's thread, where the message windows' ticks step them, so their state
// is read between steps.
void NoticeCloser::AnswerPageWait() {
    if (g_guiManager == nullptr) return;
    bool waiting = false;
    for (const CMessageWindow* w : g_guiManager->m_messageWindows) {
        if (w == nullptr || (w->m_state != kMessageWaitClick && w->m_state != kMessageWaitClickThenScroll)) continue;
        waiting = true;
        // The window and its click mark together identify a wait. Without this test every further
        // message would post another click for the same wait; a new wait of the same window has
        // another mark and gets its own click.
        if (w == m_clickedWindow && w->m_clickMark == m_clickedMark) continue;
        m_clickedWindow = w;
        m_clickedMark = w->m_clickMark;
        PostClick(m_window.Handle(), kOkX, kOkY);
        m_lastClick = std::chrono::steady_clock::now();
    }
    // Between waits nothing is remembered, so a later window at the same address is clicked too.
    if (!waiting) m_clickedWindow = nullptr;
}

void NoticeCloser::EndAForgottenBox() {
    const bool waiting = WaitingBoxCount() > 0;
    const auto now = std::chrono::steady_clock::now();
    if (waiting && !m_boxWaiting) m_lastClick = now;  // a box began waiting: its time starts
    m_boxWaiting = waiting;
    // Time counts from the last click or from the start of the wait, whichever is later. With 30 s
    // of patience, a click at 0 s and a box that begins waiting at 50 s, the failure comes at 80 s
    // and not at once.
    if (!waiting || now - m_lastClick < patience) return;
    ADD_FAILURE() << "a message box still waits "
                  << std::chrono::duration_cast<std::chrono::seconds>(now - m_lastClick).count()
                  << " s after the last click on it (the click was lost); answered OK so the test can end";
    // Writes the answer straight into the main window, since another click could be lost as well.
    // Restarting the time then limits the failures to one per span of patience instead of one per
    // message.
    m_window.m_messageAnswer = kBoxAnswerOk;
    m_lastClick = now;
}

void BattleTurnsTest::SetUp() {
    SampleGameTest::SetUp();
    tools::WriteFileBytes(work.Path() / "data" / "anim.pck", tools::SampleAnimationPack());
}

MainWindow& BattleTurnsTest::StartBattle(int w, int h) {
    mw = &Start();
    g_mainWindow = mw;
    m_notices = std::make_unique<NoticeCloser>(*mw);
    if (g_draw != nullptr) g_draw->Hooks().Add(m_notices.get());
    battle = std::make_unique<BattleFixture>(w, h);
    mw->m_gameControl = &battle->Control();
    MakeWindow(*mw, mw->m_animation, animation);
    MakeWindow(*mw, mw->m_arriveWindow, arrive);
    MakeWindow(*mw, mw->m_playerWindow, player);
    MakeWindow(*mw, mw->m_enemyWindow, enemy);
    ConnectBattleWindows(*mw);
    // Making and connecting the windows may leave messages behind; dropping them lets a test count
    // only what it causes itself.
    plat::RemoveMessages(0, std::numeric_limits<plat::UINT>::max());
    return *mw;
}

void BattleTurnsTest::TearDown() {
    if (mw != nullptr) {
        DisconnectBattleWindows();
        CloseWindow(mw->m_animation);
        CloseWindow(mw->m_arriveWindow);
        CloseWindow(mw->m_playerWindow);
        CloseWindow(mw->m_enemyWindow);
        mw->m_gameControl = nullptr;
    }
    battle.reset();
    m_notices.reset();
    if (g_mainWindow == mw) g_mainWindow = nullptr;
    SampleGameTest::TearDown();
}

// Clears the whole row first, so slots past the given members are zero. The list must not be
// longer than the row's member slots.
SquadRecord& BattleTurnsTest::Squad(int row, std::initializer_list<int> members, std::uint8_t wait) {
    SquadRecord& squad = SquadTable[static_cast<std::size_t>(row)];
    squad = {};
    std::size_t slot = 0;
    for (const int n : members) squad.members[slot++] = static_cast<std::uint8_t>(n);
    squad.wait = wait;
    return squad;
}

// The limit ends a battle whose messages keep posting new ones. WM_QUIT is taken out of the queue
// and ends the loop without being counted.
int BattleTurnsTest::DispatchAll(int limit) {
    int n = 0;
    plat::MSG msg;
    while (n < limit && plat::PeekMessage(&msg, 0, 0, 0, plat::PM_REMOVE)) {
        if (msg.message == plat::WM_QUIT) break;
        plat::DispatchMessage(msg);
        ++n;
    }
    return n;
}

// Both ends of the filter are the same message, so one step at most is removed and all other
// messages stay queued.
bool BattleTurnsTest::ControllerGotAStep() {
    plat::MSG msg;
    return plat::PeekMessage(&msg, Control().Handle(), MSG_BATTLE_STEP, MSG_BATTLE_STEP, plat::PM_REMOVE);
}

// The qualifier is needed: inside the class the plain name finds this member, which takes no map.
int BattleTurnsTest::MarkedCells() { return testsupport::MarkedCells(Map()); }

std::function<int(const std::string&)> BattleTurnsTest::ScriptedAsk(std::deque<int>& answers,
                                                                    std::vector<std::string>& questions) {
    // Both containers are captured by reference, so they must outlive the returned function; in
    // return a test can add answers later and read the questions as they come.
    return [&answers, &questions](const std::string& text) {
        questions.push_back(text);
        if (answers.empty()) return playerturn::kNo;
        const int a = answers.front();
        answers.pop_front();
        return a;
    };
}

// The table row is shared by every slot that holds this id, so arming a second unit with the same
// id and other values changes the first unit's bow too.
WeaponSlot& BattleTurnsTest::ArmBow(UnitRecord& u, const Bow& bow, std::uint8_t rounds, std::uint8_t durability) {
    WeaponRecord& w = WeaponTable[bow.id];
    w = {};
    w.id = bow.id;
    w.kind = kWeaponBow;
    w.damageDice = bow.damageDice;
    w.damageBonus = bow.damageBonus;
    w.maxRange = bow.maxRange;
    w.reliability = 100;
    w.lineOfFire = 20;
    w.handUse = 1;
    w.cost = bow.cost;
    WeaponSlot& slot = u.weapons[0];
    slot = {};
    slot.weapon = bow.id;
    slot.durability = durability;
    slot.ammunition = rounds;
    slot.hand = 1;
    return slot;
}

}  // namespace testsupport
