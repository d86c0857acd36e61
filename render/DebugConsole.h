// The developer console: a hook of the render core that sees every window message before the
// developer keys. Ctrl+Enter or the release of F10 opens and closes it while the developer level
// is above 0; while it is open every message goes to the draw library's console handler first,
// which edits the input line. The game's commands are registered with the library at every
// render-core initialisation; lines come only from the console's own input line.
#pragma once

#include "drawlib/DrawInterface.h"
#include "platform/Types.h"
#include "render/Hook.h"

class CQZDraw;

class CDebugConsole final : public CHookClient {
public:
    // The panel's height the console asks the library for, in tenths of the frame.
    static constexpr int kSetupValue = 5;

    explicit CDebugConsole(CQZDraw& draw);
    ~CDebugConsole() override;

    int Hook(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) override;

    // Joins the hook list and registers every command word with the library.
    void Register();
    // Forgets the library's handler (the render core shuts down).
    void Reset();
    // Shows or hides the console when that changes.
    void SetOpen(int on);

    int Open() const { return m_open; }
    CQZDraw& Draw() const { return m_draw; }
    draw::MessageFilter Handler() const { return m_handler; }

private:
    CQZDraw& m_draw;
    int m_open = 0;
    int m_setup = kSetupValue;
    draw::MessageFilter m_handler = nullptr;
};

// The console while it exists.
extern CDebugConsole* g_debugConsole;

// The console's output (nothing without a console).
void ConsolePrint(const char* text);
void ConsoleSpace();
void ConsoleNewLine();
// Two words the same but for the case of their letters.
bool IsWord(const char* a, const char* b);
// The console's scene root, or null.
CQZDraw* GetConsoleDraw();
