// The campaign screens opened by screen type. Until their own rules land each one is the plain
// stand-in panel with a button back to the title.
#pragma once

#include "app/PlaceholderScreen.h"
#include "platform/Window.h"

// Type 1: the event screen; nextType is the screen that follows the event script.
class CEventScreen : public CPlaceholderScreen {
public:
    explicit CEventScreen(int nextType) : CPlaceholderScreen(1), m_nextType(nextType) {}
    int NextType() const { return m_nextType; }

private:
    int m_nextType;
};

// Type 2.
class CScenarioSelect : public CPlaceholderScreen {
public:
    CScenarioSelect() : CPlaceholderScreen(2) {}
};

// Type 10: the mission result.
class CResultScreen : public CPlaceholderScreen {
public:
    CResultScreen() : CPlaceholderScreen(10) {}
};

// Type 12.
class CWorldMapScreen : public CPlaceholderScreen {
public:
    CWorldMapScreen() : CPlaceholderScreen(12) {}
};

// Type 16: options, save, load and the return to the title.
class CSystemScreen : public CPlaceholderScreen {
public:
    CSystemScreen() : CPlaceholderScreen(16) {}
    // The way to the title ends a running battle first, as the menu's title command does.
    void OnCommand(int id) override;
};

// Types 15 and 18 are windows of their own, children of the main window: they take ticks
// while they live and delete themselves when they are closed.
class CSceneWindow : public plat::Window, public CPlaceholderScreen {
public:
    CSceneWindow(int screenType, const char* title) : CPlaceholderScreen(screenType), m_title(title) {}
    // Creates the window under the main window, registers its tick and shows its panel.
    bool Create(plat::HWND parent);
    const char* Title() const { return m_title; }
    plat::LRESULT WindowProc(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) override;

protected:
    void OnFinalRelease() override { delete this; }

private:
    const char* m_title;
};

class CEndingWindow : public CSceneWindow {
public:
    CEndingWindow() : CSceneWindow(15, "Ending") {}
};

class CPrologueDialog : public CSceneWindow {
public:
    CPrologueDialog() : CSceneWindow(18, "Prologue") {}
};
