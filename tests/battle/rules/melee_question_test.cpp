// The question before the player's close combat with a known enemy, answered in the running
// game's message window.
#include <gtest/gtest.h>

#include <chrono>

#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/MessageBoxAnswer.h"
#include "battle/rules/GameControl.h"
#include "tests/support/app/PumpHook.h"
#include "tests/support/app/SampleGame.h"
#include "tests/support/battle/BattleFixture.h"

namespace {

using testsupport::BattleFixture;

// The yes/no box is centred and 175 below (the sample frame is 660 x 150); its buttons (56 x 20)
// stand at x 586 of the box, yes at y 98, no at y 122.
constexpr int kButtonX = 70 + 586 + 28;
constexpr int kYesY = (600 - 150) / 2 + 175 + 98 + 10;
constexpr int kNoY = (600 - 150) / 2 + 175 + 122 + 10;

class MeleeQuestionTest : public testsupport::SampleGameTest {};

TEST_F(MeleeQuestionTest, YesFightsAndNoDeclines) {
    MainWindow& w = Start();
    for (const int y : {kYesY, kNoY}) {
        BattleFixture f;
        UnitRecord& attacker = f.Place(1, testsupport::kTestPlayerMachine, 4, 4);
        UnitRecord& defender = f.Place(90, testsupport::kTestEnemyMachine, 5, 4);
        int exchanges = 0;
        f.Services().showMeleeExchange = [&](UnitRecord&, UnitRecord&, const MeleeResult&, const MeleeResult&) {
            ++exchanges;
        };
        testsupport::PumpHook hook;
        hook.Post([&] { testsupport::PostClick(w.Handle(), kButtonX, y); });
        // A box still waiting after ten seconds (the click missed it) is ended with 99: the test
        // fails instead of hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        hook.Poll([&w, deadline] {
            if (std::chrono::steady_clock::now() > deadline && w.m_messageAnswer == kNoAnswer) w.m_messageAnswer = 99;
            return false;
        });
        const int fought = f.Control().StartMelee(attacker, defender, 0);
        EXPECT_EQ(fought, y == kYesY ? 1 : 0);
        EXPECT_EQ(exchanges, fought);
    }
}

}  // namespace
