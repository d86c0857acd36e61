// A running game at its title screen with the sample data and the battle panels' pictures, for
// the tests of the battle's modal panels: a pump hook runs the test's clicks inside the panel's
// message loop, and a panel still open after ten seconds is ended (the test then fails)
// instead of hanging it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "app/ScrollList.h"
#include "media/Dib.h"
#include "tests/support/app/PumpHook.h"
#include "tests/support/app/SampleGame.h"
#include "tools/BmpWriter.h"
#include "tools/SampleBattlePanels.h"

namespace paneltest {

// Machines whose portraits the tests' "data\Unit.bmp" holds.
inline std::vector<tools::PanelPortrait> TestPortraits() {
    return {{3, "\x83\x41", false}, {14, "\x83\x43", true}, {27, "\x83\x45", false}};
}

class PanelTest : public testsupport::SampleGameTest {
protected:
    void SetUp() override {
        testsupport::SampleGameTest::SetUp();
        tools::WriteSampleBattlePanels(work.Path(), TestPortraits());
        mw = &Start();
        hook = std::make_unique<testsupport::PumpHook>();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        hook->Poll([this, deadline] {
            if (std::chrono::steady_clock::now() < deadline) return false;
            rescued = true;
            for (ScrollList* list : mw->m_scrollLists) list->changed = 1;
            Rescue();
            return false;
        });
    }
    void TearDown() override {
        EXPECT_FALSE(rescued) << "a panel did not end by itself";
        hook.reset();
        testsupport::SampleGameTest::TearDown();
    }
    // What ends a panel that waits for something else than its lists.
    virtual void Rescue() {}

    plat::HWND Main() const { return mw->Handle(); }

    // Runs the action inside the panel's loop once the input posted before it has been handled
    // with what it posts in turn (a click's list request, a wheel's scroll).
    void Then(std::function<void()> action) {
        hook->Post([this, action] { hook->Post([this, action] { hook->Post(action); }); });
    }

    // The frame composed now, as the screen shows it.
    const CDib& Shot() {
        mw->Render();
        return *mw->m_frontPicture;
    }
    static std::uint32_t Pixel(const CDib& picture, int x, int y) { return picture.GetPixelRGB(x, y) & 0xFFFFFF; }

    // With VRX_PANEL_SHOTS naming a folder, the frame is also written there as name.bmp, for a
    // person to look at.
    void SaveShot(const CDib& frame, const std::string& name) {
        const char* folder = std::getenv("VRX_PANEL_SHOTS");
        if (!folder || !*folder) return;
        tools::BmpImage im;
        im.width = frame.GetWidth();
        im.height = frame.GetHeight();
        im.bitCount = 24;
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) {
                const std::uint32_t rgb = Pixel(frame, x, y);
                im.pixels.insert(im.pixels.end(), {static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
                                                   static_cast<std::uint8_t>(rgb >> 16)});
            }
        tools::WriteFileBytes(std::filesystem::path(folder) / (name + ".bmp"), tools::WriteBmp(im));
    }

    // Copies of the controls of the current layer (they go with the panel).
    static std::vector<GuiControl> LayerControls() {
        std::vector<GuiControl> controls;
        for (const GuiControl* c : g_guiManager->m_controls)
            if (c && c->layer == GuiLayer) controls.push_back(*c);
        return controls;
    }
    static const GuiControl* Find(const std::vector<GuiControl>& controls, int id) {
        for (const GuiControl& c : controls)
            if (c.id == id) return &c;
        return nullptr;
    }

    // Everything a panel put up is gone again: the title's layer, lists and pop-ups as before.
    void ExpectClosed(std::size_t lists = 0, std::size_t popups = 0) {
        EXPECT_EQ(mw->m_layerCount, 0);
        EXPECT_EQ(GuiLayer, 0);
        EXPECT_EQ(mw->m_scrollLists.size(), lists);
        EXPECT_EQ(mw->m_popups.size(), popups);
        EXPECT_EQ(g_guiManager->m_controls.size(), 3u);
        EXPECT_FALSE(g_guiManager->LockRequested());
        std::size_t windows = 0;
        for (std::size_t i = 1; i < g_guiManager->m_messageWindows.size(); ++i)
            if (g_guiManager->m_messageWindows[i]) ++windows;
        EXPECT_EQ(windows, 0u);
    }

    MainWindow* mw = nullptr;
    std::unique_ptr<testsupport::PumpHook> hook;
    bool rescued = false;
};

}  // namespace paneltest
