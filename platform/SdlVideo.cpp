/*
 * Turns SDL events into window messages on the game's queue. InitVideo installs g_source, whose
 * Pump drains SDL and hands each event to TranslateSdlEvent; the helpers for keys and mouse
 * buttons update the shared key state first, then post through Queue, which adds the time and the
 * cursor's screen position. Users are counted, so the source stays installed from the first
 * InitVideo to the matching last ShutdownVideo.
 */
#include "platform/SdlVideo.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/Clock.h"
#include "platform/Encoding.h"
#include "platform/Input.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/NativeWindow.h"

namespace plat {
namespace {

int g_videoUsers = 0;
// Stays 0 until InitVideo registers an event type, and Wake does nothing while it is 0.
std::atomic<Uint32> g_wakeEvent{0};
bool g_headless = false;

// Built from the current key state, so a button's own change must be recorded before this is
// called.
WPARAM MouseKeyFlags() {
    WPARAM f = 0;
    if (GetKeyState(VK_LBUTTON) < 0) f |= MK_LBUTTON;
    if (GetKeyState(VK_RBUTTON) < 0) f |= MK_RBUTTON;
    if (GetKeyState(VK_MBUTTON) < 0) f |= MK_MBUTTON;
    if (GetKeyState(VK_SHIFT) < 0) f |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0) f |= MK_CONTROL;
    return f;
}

// An id that matches no native window falls back to the main window; 0 means there is no window at
// all, and Queue drops the message.
HWND OwnerOf(Uint32 windowId) {
    if (NativeWindow* w = NativeWindow::FromSdlId(windowId)) return w->Owner();
    NativeWindow* main = NativeWindow::Main();
    return main ? main->Owner() : 0;
}

void Queue(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == 0) return;
    POINT screen = GetCursorPos();
    SetQueueCursorPos(screen);
    QueueInputMessage({hwnd, message, wParam, lParam, TimeGetTime(), screen});
}

void QueueMouse(Uint32 windowId, UINT message, int x, int y) {
    // The new position is stored before Queue reads the cursor for the message's screen point.
    SetCursorClientPos({x, y});
    Queue(OwnerOf(windowId), message, MouseKeyFlags(), MakeLParam(x, y));
}

void TranslateButton(const SDL_MouseButtonEvent& b, bool down) {
    int vk = 0;
    UINT msg = 0;
    switch (b.button) {
        case SDL_BUTTON_LEFT:
            vk = VK_LBUTTON;
            msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            break;
        case SDL_BUTTON_RIGHT:
            vk = VK_RBUTTON;
            msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            break;
        case SDL_BUTTON_MIDDLE:
            vk = VK_MBUTTON;
            msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            break;
        default: return;
    }
    // Recorded before the message is built, so a left press carries MK_LBUTTON and its release
    // does not.
    SetKeyDown(vk, down);
    QueueMouse(b.windowID, msg, b.x, b.y);
}

void TranslateWheel(const SDL_MouseWheelEvent& w) {
    int steps = w.y;
    if (w.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
    // The distance goes in the high word as 16 bits, above the key flags. With WHEEL_DELTA at 120,
    // one step towards the user is -120, stored as 0xFF88; the cast through uint16_t keeps the
    // sign from spreading into higher bits.
    if (steps == 0) return;
    // Positive deltas turn away from the user; the point is in screen coordinates.
    const WPARAM wParam =
        MouseKeyFlags() | (static_cast<WPARAM>(static_cast<std::uint16_t>(steps * WHEEL_DELTA)) << 16);
    const POINT screen = GetCursorPos();
    Queue(OwnerOf(w.windowID), WM_MOUSEWHEEL, wParam, MakeLParam(screen.x, screen.y));
}

// Keys whose WM_CHAR the text input does not produce.
int ControlChar(int vk) {
    switch (vk) {
        case VK_RETURN: return '\r';
        case VK_BACK: return '\b';
        case VK_ESCAPE: return 0x1B;
        case VK_TAB: return '\t';
        default: return 0;
    }
}

void TranslateKey(const SDL_KeyboardEvent& k, bool down) {
    const int vk = VirtualKeyFromSdl(k.keysym.sym, k.keysym.scancode);
    if (vk == 0) return;
    // Must be read before SetKeyDown overwrites the state, or each press would look like a repeat.
    const bool wasDown = GetKeyState(vk) < 0 || k.repeat != 0;
    SetKeyDown(vk, down);
    // The general key stays down while either side is held: releasing left Ctrl with right Ctrl
    // still down leaves VK_CONTROL down. Shift works the same way below.
    if (vk == VK_LCONTROL || vk == VK_RCONTROL)
        SetKeyDown(VK_CONTROL, GetKeyState(VK_LCONTROL) < 0 || GetKeyState(VK_RCONTROL) < 0);
    if (vk == VK_LSHIFT || vk == VK_RSHIFT)
        SetKeyDown(VK_SHIFT, GetKeyState(VK_LSHIFT) < 0 || GetKeyState(VK_RSHIFT) < 0);
    const bool alt = (k.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
    // F10 and Alt combinations are system keys, as the desktop sends them.
    const bool systemKey = alt || vk == VK_F10;
    SetKeyDown(VK_MENU, (k.keysym.mod & KMOD_ALT) != 0 || (vk == VK_MENU && down));
    // Packs the key details as window messages expect: repeat count 1, scan code in bits 16 to 23,
    // Alt in bit 29, previously down in bit 30, release in bit 31. The scan code is the low byte
    // of SDL's own number, so the A key (4) gives 0x00040001 on a first press and 0xC0040001 on
    // release.
    LPARAM lp = 1 | (static_cast<LPARAM>(k.keysym.scancode & 0xFF) << 16);
    if (alt) lp |= LPARAM{1} << 29;
    if (wasDown) lp |= LPARAM{1} << 30;
    if (!down) lp |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
    const HWND owner = OwnerOf(k.windowID);
    const UINT msg = systemKey ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // The message names the general Ctrl or Shift key; which side it was can only be learned from
    // the key state.
    const WPARAM wp = static_cast<WPARAM>(vk == VK_LCONTROL || vk == VK_RCONTROL ? VK_CONTROL
                                          : vk == VK_LSHIFT || vk == VK_RSHIFT   ? VK_SHIFT
                                                                                 : vk);
    Queue(owner, msg, wp, lp);
    // Queued after the key message, and again for each repeat, since repeats also arrive as
    // key-down events. System keys produce no character.
    if (down && !systemKey)
        if (int c = ControlChar(vk)) Queue(owner, WM_CHAR, static_cast<WPARAM>(c), lp);
}

// Typed text arrives as UTF-8; the game reads one CP932 byte per WM_CHAR, lead byte first.
void TranslateText(const SDL_TextInputEvent& t) {
    const HWND owner = OwnerOf(t.windowID);
    // Going through uint8_t keeps a lead byte such as 0x82 from being sign-extended in wParam.
    for (char c : Utf8ToCp932(t.text)) Queue(owner, WM_CHAR, static_cast<std::uint8_t>(c), 1);
}

void TranslateWindowEvent(const SDL_WindowEvent& w) {
    const HWND owner = OwnerOf(w.windowID);
    switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE: Queue(owner, WM_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetActiveWindow(owner);
            Queue(owner, WM_ACTIVATE, 1, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Cleared only if this window is still the active one, so a focus gain already handled
            // for another window is not undone.
            if (GetActiveWindow() == owner) SetActiveWindow(0);
            Queue(owner, WM_ACTIVATE, 0, 0);
            break;
        case SDL_WINDOWEVENT_EXPOSED: Queue(owner, WM_PAINT, 0, 0); break;
        default: break;
    }
}

class SdlInputSource final : public InputSource {
public:
    void Pump() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) TranslateSdlEvent(e);
    }
    // Returns false when it did not wait, leaving the pause to the caller.
    bool Wait(int timeoutMs) override {
        // Without a display SDL could only poll every millisecond; let the queue poll slower.
        if (g_headless) return false;
        // With a null event pointer SDL leaves the event in its queue, where the next Pump finds
        // it. A negative timeout becomes 100 ms, so one call never blocks for good.
        SDL_WaitEventTimeout(nullptr, timeoutMs < 0 ? 100 : timeoutMs);
        return true;
    }
    // Pushes an event that TranslateSdlEvent ignores; its sole effect is to end a wait in
    // SDL_WaitEventTimeout.
    void Wake() override {
        const Uint32 type = g_wakeEvent.load();
        if (type == 0 || g_headless) return;
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        SDL_PushEvent(&e);
    }
};

SdlInputSource g_source;

}  // namespace

bool InitVideo() {
    if (g_videoUsers > 0) {
        ++g_videoUsers;
        return true;
    }
    // A failure returns before the count is raised, so it needs no matching ShutdownVideo.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    g_headless = driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
    // Registered once and kept over a later shutdown and restart. SDL answers (Uint32)-1 when no
    // event numbers are left; the type then stays 0 and start-up still succeeds.
    if (g_wakeEvent.load() == 0) {
        const Uint32 type = SDL_RegisterEvents(1);
        if (type != static_cast<Uint32>(-1)) g_wakeEvent.store(type);
    }
    ++g_videoUsers;
    SetInputSource(&g_source);
    return true;
}

void ShutdownVideo() {
    if (g_videoUsers == 0) return;
    if (--g_videoUsers > 0) return;
    // Removed before SDL stops, so that the queue no longer pumps a subsystem that is gone.
    SetInputSource(nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool VideoIsHeadless() { return g_headless; }

void TranslateSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION: QueueMouse(e.motion.windowID, WM_MOUSEMOVE, e.motion.x, e.motion.y); break;
        case SDL_MOUSEBUTTONDOWN: TranslateButton(e.button, true); break;
        case SDL_MOUSEBUTTONUP: TranslateButton(e.button, false); break;
        case SDL_MOUSEWHEEL: TranslateWheel(e.wheel); break;
        case SDL_KEYDOWN: TranslateKey(e.key, true); break;
        case SDL_KEYUP: TranslateKey(e.key, false); break;
        case SDL_TEXTINPUT: TranslateText(e.text); break;
        case SDL_WINDOWEVENT: TranslateWindowEvent(e.window); break;
        case SDL_QUIT:
            // The desktop or a signal asks the program to end: close the main window.
            if (NativeWindow* w = NativeWindow::Main()) Queue(w->Owner(), WM_CLOSE, 0, 0);
            break;
        default: break;
    }
}

// Letters and digits go by key code and so follow the keyboard layout, while function and keypad
// keys go by scan code, their physical place. Keypad digits map to VK_NUMPAD codes whatever the
// state of Num Lock.
int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return VK_F1 + (scancode - SDL_SCANCODE_F1);
    // SDL numbers the keypad 1 to 9 and then 0, so 0 has its own case below; keypad 3 gives
    // VK_NUMPAD0 + 3.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    switch (scancode) {
        case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
        case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
        case SDL_SCANCODE_KP_PLUS: return VK_ADD;
        case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
        case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
        case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
        case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
        default: break;
    }
    switch (key) {
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_RETURN: return VK_RETURN;
        case SDLK_LSHIFT: return VK_LSHIFT;
        case SDLK_RSHIFT: return VK_RSHIFT;
        case SDLK_LCTRL: return VK_LCONTROL;
        case SDLK_RCTRL: return VK_RCONTROL;
        case SDLK_LALT:
        case SDLK_RALT: return VK_MENU;
        case SDLK_PAUSE: return VK_PAUSE;
        case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_END: return VK_END;
        case SDLK_HOME: return VK_HOME;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_UP: return VK_UP;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_INSERT: return VK_INSERT;
        case SDLK_DELETE: return VK_DELETE;
        case SDLK_BACKQUOTE: return VK_OEM_3;
        default: return 0;
    }
}

}  // namespace plat
