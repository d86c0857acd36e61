// The game's own scenario host on the running game: the waits and the obstacle rebuild that the
// gate sweeps of the built-in hooks ask for reach the main window's draw system.
#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "campaign/ScenarioHost.h"
#include "render/QZDraw.h"
#include "tests/support/app/SampleGame.h"

namespace {

class ScenarioHostGameTest : public testsupport::SampleGameTest {
protected:
    void TearDown() override {
        g_mainWindow = nullptr;
        SampleGameTest::TearDown();
    }
};

TEST_F(ScenarioHostGameTest, WaitsDrawFramesAndObstaclesAreRebuilt) {
    MainWindow& window = Start();
    ASSERT_NE(window.GetDraw(), nullptr);
    ScenarioHost& host = TheScenarioHost();
    // Without the battle's main window the host reaches nothing.
    host.MarkObjectsDirty();
    EXPECT_FALSE(window.GetDraw()->ObjectList().Dirty());

    g_mainWindow = &window;
    host.MarkObjectsDirty();
    EXPECT_TRUE(window.GetDraw()->ObjectList().Dirty());
    const std::uint32_t before = window.GetDraw()->LastTick();
    host.Wait(100);
    EXPECT_GE(window.GetDraw()->LastTick(), before + 6) << "100 ms are six ticks of the 60 Hz counter";
}

}  // namespace
