#include "render/DebugConsole.h"

#include "drawlib/ConsoleLine.h"
#include "platform/Input.h"
#include "platform/Messages.h"
#include "render/ConsoleCommands.h"
#include "render/QZDraw.h"

CDebugConsole* g_debugConsole = nullptr;

namespace {

// The command words as the library registers them, in order.
constexpr ConsoleCommandEntry kCommands[] = {
    {"map", &ConsoleMap},    {"view", &ConsoleView},        {"dark", &ConsoleDark},      {"unit", &ConsoleUnit},
    {"obj", &ConsoleObject}, {"fx", &ConsoleEffect},        {"num", &ConsoleNumber},     {"scp", &ConsoleScope},
    {"flg", &ConsoleFlag},   {"stk", &ConsoleStockCommand}, {"char", &ConsoleCharacter},
};

}  // namespace

std::span<const ConsoleCommandEntry> ConsoleCommandTable() { return kCommands; }

CDebugConsole::CDebugConsole(CQZDraw& draw) : m_draw(draw) { g_debugConsole = this; }

CDebugConsole::~CDebugConsole() {
    if (g_debugConsole == this) g_debugConsole = nullptr;
}

void CDebugConsole::Register() {
    // A console already in the list keeps its entry: a removed entry is never reused, so adding
    // it again at each initialisation would fill the list.
    if (Owner() != &m_draw.Hooks()) m_draw.Hooks().Add(this);
    CDllDraw& dll = m_draw.Dll();
    dll.SetConsoleSize(m_setup);
    dll.ClearConsole(0);
    dll.ClearConsoleCommands();
    for (const ConsoleCommandEntry& c : ConsoleCommandTable()) dll.AddConsoleCommand(c.word, c.handler);
    m_handler = dll.GetConsoleHandler();
}

void CDebugConsole::Reset() { m_handler = nullptr; }

void CDebugConsole::SetOpen(int on) {
    on = on != 0 ? 1 : 0;
    if (on == m_open) return;
    m_open = on;
    m_draw.Dll().ShowConsole(on);
}

int CDebugConsole::Hook(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
    const int key = static_cast<int>(wParam);
    const bool ctrlEnter =
        message == plat::WM_KEYDOWN && key == plat::VK_RETURN && plat::GetKeyState(plat::VK_CONTROL) < 0;
    const bool f10Released = message == plat::WM_SYSKEYUP && key == plat::VK_F10;
    if (ctrlEnter || f10Released) {
        m_draw.Dll().NotifyConsole(window);
        if (m_draw.DebugLevel() <= 0) return 0;
        SetOpen(!m_open);
        return 1;
    }
    if (m_open) {
        // Lines come from the console's own input line only: a message from another program
        // (WM_COPYDATA) is never taken as a command, whatever its data says.
        return m_handler ? m_handler(window, message, wParam, lParam) : 0;
    }
    if (message == plat::WM_IME_STARTCOMPOSITION) {
        m_draw.Dll().NotifyConsole(window);
        return 1;
    }
    return 0;
}

void ConsolePrint(const char* text) {
    if (g_debugConsole && text) g_debugConsole->Draw().Dll().ConsolePrint(text);
}

void ConsoleSpace() {
    if (g_debugConsole) g_debugConsole->Draw().Dll().ConsoleSpace();
}

void ConsoleNewLine() {
    if (g_debugConsole) g_debugConsole->Draw().Dll().ConsoleNewLine();
}

bool IsWord(const char* a, const char* b) { return a && b && draw::SameConsoleWord(a, b); }

CQZDraw* GetConsoleDraw() { return g_debugConsole ? &g_debugConsole->Draw() : nullptr; }
