#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "tests/support/RecordingWindow.h"

using namespace plat;
using testsupport::RecordingWindow;

namespace {

// Runs a script from its idle steps: the log shows how idle calls and messages interleave.
class ScriptedApp : public Application {
public:
    bool InitInstance() override { return true; }
    bool OnIdle(long count) override {
        log.push_back("idle" + std::to_string(count));
        return onIdle(count);
    }
    std::function<bool(long)> onIdle;
    std::vector<std::string> log;
};

class MessageLoopTest : public ::testing::Test {
protected:
    void SetUp() override { ResetMessageQueue(); }
    void TearDown() override { ResetMessageQueue(); }
};

}  // namespace

TEST_F(MessageLoopTest, IdleRunsUntilFalseAndOnlyIdleMessagesRearmIt) {
    ScriptedApp app;
    RecordingWindow w;
    w.onMessage = [&](UINT m, WPARAM wp, LPARAM) -> LRESULT {
        app.log.push_back(m == WM_PAINT ? "paint" : "user" + std::to_string(wp));
        if (m == WM_USER && wp == 1) PostMessage(w.Handle(), WM_PAINT);  // does not re-arm
        if (m == WM_PAINT) PostMessage(w.Handle(), WM_USER, 2);
        if (m == WM_USER && wp == 2) PostQuitMessage(9);
        return 0;
    };
    int round = 0;
    app.onIdle = [&](long count) {
        if (round == 0 && count == 2) {
            ++round;
            PostMessage(w.Handle(), WM_USER, 1);
            return true;  // a message now waits, so the loop stops calling idle
        }
        return true;
    };
    EXPECT_EQ(app.Run(), 9);
    // After user1 the idle count restarts at 0; paint and user2 are handled without idle in
    // between, because each was already waiting when the previous one finished.
    EXPECT_EQ(app.log, (std::vector<std::string>{"idle0", "idle1", "idle2", "user1", "paint", "user2"}));
}

TEST_F(MessageLoopTest, NonIdleMessageAfterIdleStoppedDoesNotCallIdleAgain) {
    ScriptedApp app;
    RecordingWindow w;
    std::thread quitter;
    w.onMessage = [&](UINT m, WPARAM, LPARAM) -> LRESULT {
        if (m == WM_PAINT) {
            app.log.push_back("paint");
            // The quit comes later from another thread: meanwhile the loop must block, not idle.
            quitter = std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                PostQuitMessage(0);
            });
        }
        return 0;
    };
    app.onIdle = [&](long count) {
        if (count == 0) PostMessage(w.Handle(), WM_PAINT);
        return false;
    };
    EXPECT_EQ(app.Run(), 0);
    quitter.join();
    EXPECT_EQ(app.log, (std::vector<std::string>{"idle0", "paint"}));
}

TEST_F(MessageLoopTest, PreTranslateMessageConsumesBeforeDispatch) {
    struct EatingWindow : RecordingWindow {
        bool PreTranslateMessage(MSG& m) override { return m.message == WM_KEYUP; }
    } w;
    struct App : ScriptedApp {
    } app;
    app.m_pMainWnd = &w;
    app.onIdle = [&](long) {
        PostMessage(w.Handle(), WM_KEYUP);
        PostMessage(w.Handle(), WM_KEYDOWN);
        PostQuitMessage(0);
        return false;
    };
    app.Run();
    EXPECT_EQ(w.Messages(), (std::vector<UINT>{WM_KEYDOWN}));
}

TEST(RunApplication, FailedStartReturnsOneWithoutLooping) {
    struct Failing : Application {
        bool InitInstance() override { return false; }
        bool OnIdle(long) override {
            ADD_FAILURE() << "no loop after a failed start";
            return false;
        }
    } app;
    EXPECT_EQ(RunApplication(app), 1);
}
