// A running game at its title screen with the title's controls taken away, for tests that
// put up controls, scroll lists, pop-ups and message windows of their own and drive the main
// window's mouse handlers directly. What a test adds through the helpers is taken away again
// before the game closes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "app/GameScreen.h"
#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "app/MessageWindow.h"
#include "app/ScrollList.h"
#include "media/Dib.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "tests/support/TempSettingsDir.h"
#include "tests/support/TempWorkDir.h"
#include "tests/support/app/HeadlessGame.h"
#include "tests/support/app/SampleGame.h"
#include "tools/SampleMessages.h"
#include "tools/SamplePictures.h"

namespace testsupport {

// A screen that writes down the commands it is given.
class RecordingScreen : public CGameScreen {
public:
    void OnCommand(int id) override { commands.push_back(id); }
    std::vector<int> commands;
};

class GuiInputGame : public ::testing::Test {
protected:
    void SetUp() override {
        WriteSampleFolder(work.Path());
        game = std::make_unique<HeadlessGame>();
        ASSERT_TRUE(game->Started());
        ASSERT_TRUE(RunToTitle(*game));
        mw = &game->Window();
        mw->RemoveControls(1);
        mw->LockRenderer(0);
        plat::RemoveMessages(0, std::numeric_limits<plat::UINT>::max());
        mw->m_hoverControl = -1;
        mw->m_pressedControl = -1;
        mw->m_buttonDown = 0;
        mw->m_dragPart = 255;
        mw->m_controlsEnabled = 1;
    }

    void TearDown() override {
        if (!game) return;
        DropLists();
        for (PopupRecord* r : popups) {
            std::erase(mw->m_popups, r);
            delete r;
        }
        if (g_guiManager)
            for (CMessageWindow* w : windows)
                std::replace(g_guiManager->m_messageWindows.begin(), g_guiManager->m_messageWindows.end(), w,
                             static_cast<CMessageWindow*>(nullptr));
        for (CMessageWindow* w : windows) delete w;
        mw->RemoveControls(1);
        mw->LockRenderer(0);
        plat::RemoveMessages(0, std::numeric_limits<plat::UINT>::max());
        EXPECT_EQ(game->Close(), 0);
    }

    // A control of the current layer handed to the GUI manager; its index.
    int Add(std::uint8_t kind, plat::RECT r, std::uint16_t id, CGameScreen* listener = nullptr) {
        auto* c =
            new GuiControl(kind, r.left, r.top, r.right, r.bottom, GuiControl::kNormal, 1, 0, 0, 0, 0, id, listener);
        return g_guiManager->AddControl(c);
    }
    GuiControl& At(int index) { return *g_guiManager->m_controls[static_cast<std::size_t>(index)]; }

    // A scroll list registered with the main window (after any registered before).
    ScrollList& AddList() {
        auto* list = new ScrollList();
        list->Reset(1);
        lists.push_back(list);
        mw->m_scrollLists.push_back(list);
        return *list;
    }

    // Takes the test's lists out of the main window and frees them with what they hold.
    void DropLists() {
        for (ScrollList* list : lists) {
            std::erase(mw->m_scrollLists, list);
            delete list->rowsPicture;
            delete list->background;
            delete list->window.Get();
            delete list;
        }
        lists.clear();
    }

    PopupRecord& AddPopup(plat::RECT r, GuiControl* down, GuiControl* up) {
        auto* p = new PopupRecord{mw->m_popupLevel, r, down, up};
        popups.push_back(p);
        mw->m_popups.push_back(p);
        return *p;
    }

    // A message window in the GUI manager's list, on a layer.
    CMessageWindow& AddWindow(int layer) {
        auto* w = new CMessageWindow();
        w->m_layer = layer;
        windows.push_back(w);
        g_guiManager->m_messageWindows.push_back(w);
        return *w;
    }

    // Moves there, presses and releases.
    void Click(int x, int y) {
        mw->OnMouseMove(0, x, y);
        mw->OnLButtonDown(0, x, y);
        mw->OnLButtonUp(0, x, y);
    }

    // Takes the first waiting message with this number out of the queue.
    static std::optional<plat::MSG> TakePosted(plat::UINT message) {
        plat::MSG msg;
        if (!plat::PeekMessage(&msg, 0, message, message, plat::PM_REMOVE)) return std::nullopt;
        return msg;
    }
    static int CountPosted(plat::UINT message) { return plat::RemoveMessages(message, message); }

    TempWorkDir work;
    TempSettingsDir settings;
    std::unique_ptr<HeadlessGame> game;
    MainWindow* mw = nullptr;
    std::vector<ScrollList*> lists;
    std::vector<PopupRecord*> popups;
    std::vector<CMessageWindow*> windows;
};

}  // namespace testsupport
