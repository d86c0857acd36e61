// The end of the session (SIGTERM, SIGINT): an open question or menu ends with its cancel and
// the game then closes the normal way, in bounded time; the close box keeps waiting.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/GuiManager.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/Termination.h"
#include "platform/Window.h"
#include "tests/support/app/PumpHook.h"
#include "tests/support/app/SampleGame.h"

namespace {

using namespace std::chrono_literals;

class EndSessionTest : public testsupport::SampleGameTest {};

}  // namespace

TEST_F(EndSessionTest, AnOpenQuestionOrMenuIsCancelledAndTheGameEnds) {
    const std::vector<std::string> items{"abcd", "efgh"};
    const struct {
        const char* what;
        int expected;  // the cancel the caller gets
        bool menu;
        bool nested;
    } cases[] = {
        {"a yes/no question", 7, false, false},
        {"a menu that cannot be cancelled by the right button", -1, true, false},
        {"a question above a question", 7, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow& w = Start();
        testsupport::PumpHook hook;
        int inner = 0;
        bool closedInsideTheWait = false;
        hook.Post([&] {
            // The close box is refused while the question waits.
            plat::SendMessage(w.Handle(), plat::WM_CLOSE);
            closedInsideTheWait = !plat::IsWindow(w.Handle());
            if (c.nested) {
                hook.Post([] { plat::RequestTermination(); });
                inner = ShowMessageWindow("\x82\xA2", 4, 16, -200, "");
            } else {
                plat::RequestTermination();
            }
        });
        const auto start = std::chrono::steady_clock::now();
        int answer = 0;
        if (c.menu) {
            ListMenuRequest r;
            r.x = 100;
            r.y = 100;
            r.items = &items;
            r.cancellable = 0;
            answer = ShowChoiceMenu(r);
        } else {
            answer = ShowMessageWindow("\x82\xA0", 4, 16, -1, "");
        }
        EXPECT_FALSE(closedInsideTheWait);
        EXPECT_EQ(answer, c.expected);
        if (c.nested) EXPECT_EQ(inner, 7);
        EXPECT_TRUE(game->RunUntil([&] { return game->Ended(); }, 2s));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
        EXPECT_EQ(game->ExitCode(), 0);
        EXPECT_EQ(g_guiManager, nullptr);  // closed the normal way: the GUI is gone
        game.reset();
    }
}

TEST_F(EndSessionTest, AtTheTitleTheGameEndsAtOnce) {
    MainWindow& w = Start();
    (void)w;
    plat::RequestTermination();
    EXPECT_TRUE(game->RunUntil([&] { return game->Ended(); }, 2s));
    EXPECT_EQ(game->ExitCode(), 0);
}
