/*
 * Exercises the control and window lists of CGuiManager and its render lock. Controls go in
 * through AddControl, which answers with their index, and leave by layer. The lock tests start a
 * worker thread, take the lock, which waits for the worker's grant, release it and stop the
 * thread. Two of them take the lock with no worker to grant it and check that the call still
 * returns.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/GuiManager.h"
#include "app/MessageWindow.h"

namespace {

// The GuiControl constructor reads its layer from the global GuiLayer, so the global is set just
// for the construction and put back to 0 for the code that follows.
GuiControl* Control(std::uint8_t layer, std::uint16_t id) {
    GuiLayer = layer;
    auto* c = new GuiControl(GuiControl::kButton, 0, 0, 10, 10, 0, 1, 0, 0, 1, 0, id, nullptr);
    GuiLayer = 0;
    return c;
}

struct CountingWindow : CMessageWindow {
    explicit CountingWindow(int* deleted) : m_deleted(deleted) {}
    ~CountingWindow() override { ++*m_deleted; }
    int* m_deleted;
};

}  // namespace

TEST(GuiControlRecord, ConstructorTakesTheCurrentLayerAndHalfOpenRectangle) {
    GuiLayer = 3;
    GuiControl c(GuiControl::kShapedButton, 10, 20, 30, 40, GuiControl::kDisabled, 4, 5, 6, 2, 1, 1234, nullptr);
    GuiLayer = 0;
    EXPECT_EQ(c.layer, 3);
    EXPECT_EQ(c.id, 1234);
    EXPECT_EQ(c.state, GuiControl::kDisabled);
    EXPECT_TRUE(c.Contains(10, 20));
    EXPECT_TRUE(c.Contains(29, 39));
    EXPECT_FALSE(c.Contains(30, 20));
    EXPECT_FALSE(c.Contains(10, 40));
}

TEST(GuiManagerControls, IndicesFollowTheOrderAndCloseUpAfterALayerIsRemoved) {
    CGuiManager gui;
    EXPECT_EQ(gui.AddControl(Control(0, 1)), 0);
    EXPECT_EQ(gui.AddControl(Control(1, 2)), 1);
    EXPECT_EQ(gui.AddControl(Control(0, 3)), 2);
    EXPECT_EQ(gui.AddControl(Control(1, 4)), 3);
    EXPECT_EQ(gui.AddControl(Control(2, 5)), 4);

    // Layer 1 holds ids 2 and 4. Once they are gone, 1, 3 and 5 keep their order at indices 0 to
    // 2, and the next control gets index 3.
    gui.DeleteControls(false, 1);
    ASSERT_EQ(gui.m_controls.size(), 3u);
    EXPECT_EQ(gui.m_controls[0]->id, 1);
    EXPECT_EQ(gui.m_controls[1]->id, 3);
    EXPECT_EQ(gui.m_controls[2]->id, 5);
    EXPECT_EQ(gui.AddControl(Control(0, 6)), 3);

    // With true the layer argument does not limit the removal: id 5 on layer 2 goes as well.
    gui.DeleteControls(true, 0);
    EXPECT_TRUE(gui.m_controls.empty());
}

TEST(GuiManagerControls, ReleaseDeletesWindowsFromEntryOneAndKeepsEntryZeroEmpty) {
    // The counter lives outside the block, so a second deletion by the manager's destructor after
    // Release would still be counted.
    int deleted = 0;
    {
        CGuiManager gui;
        ASSERT_EQ(gui.m_messageWindows.size(), 1u);
        EXPECT_EQ(gui.m_messageWindows[0], nullptr);
        gui.m_messageWindows.push_back(new CountingWindow(&deleted));
        gui.m_messageWindows.push_back(nullptr);
        gui.m_messageWindows.push_back(new CountingWindow(&deleted));
        gui.AddControl(Control(0, 1));
        gui.Release();
        EXPECT_EQ(deleted, 2);
        EXPECT_TRUE(gui.m_controls.empty());
        EXPECT_TRUE(gui.m_messageWindows.empty());
    }
    EXPECT_EQ(deleted, 2);  // nothing deleted twice
}

TEST(RenderLock, TakeWaitsForTheWorkersGrantAndAnyReleaseFreesIt) {
    CGuiManager gui;
    gui.StartThread();
    gui.TakeLock(5);
    EXPECT_EQ(gui.m_lockRequest.load(), 5);  // stored unchanged
    EXPECT_EQ(gui.m_lockGranted.load(), 1);
    gui.TakeLock();  // a second take waits for a fresh grant
    EXPECT_EQ(gui.m_lockGranted.load(), 1);
    gui.ReleaseLock();  // one release frees it: the lock does not count
    EXPECT_FALSE(gui.LockRequested());
    EXPECT_EQ(gui.m_lockGranted.load(), 0);
    gui.ReleaseLock();  // releasing a free lock is harmless
    EXPECT_FALSE(gui.LockRequested());
    gui.StopThread();
    EXPECT_FALSE(gui.ThreadRunning());
}

TEST(RenderLock, ManyTakesNeverLoseAGrant) {
    CGuiManager gui;
    gui.StartThread();
    // Fifty takes in five seconds leave 100 ms for each on average.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 50; ++i) {
        gui.TakeLock();
        ASSERT_EQ(gui.m_lockGranted.load(), 1) << i;
        gui.ReleaseLock();
    }
    // Each take costs at most about one worker period.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    gui.StopThread();
}

TEST(RenderLock, ATakeAfterTheWorkerWasToldToStopReturns) {
    CGuiManager gui;
    gui.StartThread();
    gui.m_stop = 1;  // the main window's close: nothing grants any more
    // Gives the worker time to see m_stop, so that the take below finds nobody granting. The
    // request stays recorded even though no grant comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    gui.TakeLock();  // must not wait forever
    EXPECT_TRUE(gui.LockRequested());
    gui.StopThread();
    EXPECT_FALSE(gui.ThreadRunning());
}

TEST(RenderLock, WithoutAWorkerATakeDoesNotHang) {
    CGuiManager gui;
    gui.TakeLock();
    EXPECT_TRUE(gui.LockRequested());
    gui.ReleaseLock();
}
