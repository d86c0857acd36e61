/*
 * Builds SDL events by hand, passes them to TranslateSdlEvent and checks the window messages and
 * input state that come out. The fixture binds a RecordingWindow to a NativeWindow and stamps that
 * window's SDL id on the events, which is how translation finds the recorder. Key, button and
 * focus state change during translation, so the tests read them right after an event; messages
 * wait in the queue until DispatchWaiting hands them to the recorder. The last test takes the
 * longer path, through SDL's own queue and PeekMessage.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "platform/Input.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/NativeWindow.h"
#include "platform/SdlVideo.h"
#include "tests/support/RecordingWindow.h"

using namespace plat;
using testsupport::DispatchWaiting;
using testsupport::RecordingWindow;

namespace {

// A message window with a real (headless) SDL window whose events are translated for it.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Queue and input state outlive a single test, so a key left down or a message left
        // waiting by an earlier one would show up here.
        ResetMessageQueue();
        ResetInputState();
        // A fatal failure here makes gtest skip the test body, so no test runs with id still 0.
        ASSERT_TRUE(native.Create(window.Handle(), "input", 0, 0, 800, 600)) << NativeWindow::LastError();
        id = SDL_GetWindowID(native.Sdl());
    }
    void TearDown() override {
        // The native window goes first, so that anything its destruction may queue is dropped by
        // the reset after it.
        native.Destroy();
        ResetMessageQueue();
        ResetInputState();
    }

    // The mod argument is what the event itself claims about modifiers. It is independent of which
    // keys were sent down earlier, so Alt+Enter needs no separate Alt event.
    SDL_Event Key(Uint32 type, SDL_Keycode sym, SDL_Scancode sc, Uint8 repeat = 0, Uint16 mod = 0) {
        SDL_Event e;
        // SDL_Event is a union, so clearing all of it gives every field not set below a known
        // zero.
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.key.windowID = id;
        e.key.repeat = repeat;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = sc;
        e.key.keysym.mod = mod;
        return e;
    }
    SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.button.windowID = id;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }

    // Members are destroyed in reverse order, so the native window is gone before the recorder
    // whose handle it was given.
    RecordingWindow window;
    NativeWindow native;
    Uint32 id = 0;
};

}  // namespace

TEST_F(InputTest, MouseMessagesCarryPackedClientCoordinatesAndButtonFlags) {
    SDL_Event move;
    std::memset(&move, 0, sizeof move);
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = id;
    move.motion.x = -3;  // captured drags can leave the client area
    move.motion.y = 599;
    TranslateSdlEvent(move);
    TranslateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    // A negative value means the key is held. The state has already changed although nothing has
    // been dispatched yet.
    EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
    TranslateSdlEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21));
    // This release has no matching press, and it must still produce its WM_MBUTTONUP.
    TranslateSdlEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 11, 21));
    TranslateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 12, 22));
    EXPECT_LT(GetKeyState(VK_RBUTTON), 0);
    EXPECT_EQ(GetKeyState(VK_LBUTTON), 0);
    DispatchWaiting();

    ASSERT_EQ(window.Messages(),
              (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONDOWN}));
    // The recorder already holds one entry that Messages() leaves out, so the first translated
    // message is r[1], not r[0].
    const auto& r = window.received;
    EXPECT_EQ(GetXLParam(r[1].lParam), -3);
    EXPECT_EQ(GetYLParam(r[1].lParam), 599);
    // The flags describe the state after the event: a press includes its own button, and the
    // release in r[3] no longer does.
    EXPECT_EQ(r[2].wParam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(GetXLParam(r[2].lParam), 10);
    EXPECT_EQ(r[3].wParam & MK_LBUTTON, 0u);
    EXPECT_EQ(r[5].wParam & MK_RBUTTON, MK_RBUTTON);
    // Button events move the remembered cursor too, so it ends at the point of the last press, not
    // at that of the motion event.
    EXPECT_EQ(GetCursorClientPos(), (POINT{12, 22}));
}

TEST_F(InputTest, WheelGivesTheSignedDeltaAndTheScreenPoint) {
    // The wheel events below set no position, so the point in the message has to come from this
    // remembered cursor.
    SetCursorClientPos({100, 50});
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = id;
    e.wheel.y = -1;  // toward the user
    TranslateSdlEvent(e);
    // Two notches in one event give one message with twice the delta, not two messages.
    e.wheel.y = 2;
    TranslateSdlEvent(e);
    e.wheel.y = 0;  // sideways only: nothing for the game
    e.wheel.x = 1;
    TranslateSdlEvent(e);
    DispatchWaiting();
    ASSERT_EQ(window.Count(WM_MOUSEWHEEL), 2);
    const auto& r = window.received;
    // The delta sits in the high word as 16 raw bits; without the signed cast a turn toward the
    // user would read as a large positive number.
    EXPECT_EQ(static_cast<std::int16_t>(HiWord(r[1].wParam)), -WHEEL_DELTA);
    EXPECT_EQ(static_cast<std::int16_t>(HiWord(r[2].wParam)), 2 * WHEEL_DELTA);
    POINT p{GetXLParam(r[1].lParam), GetYLParam(r[1].lParam)};
    // Wheel messages carry screen coordinates, unlike the other mouse messages. Converting back
    // gives (100, 50) wherever the window stands.
    ASSERT_TRUE(ScreenToClient(window.Handle(), &p));
    EXPECT_EQ(p, (POINT{100, 50}));
}

TEST_F(InputTest, KeysCarryThePreviousStateBitAndControlMeansEitherKey) {
    TranslateSdlEvent(Key(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT));
    TranslateSdlEvent(Key(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT, 1));
    EXPECT_LT(GetKeyState(VK_LEFT), 0);
    TranslateSdlEvent(Key(SDL_KEYUP, SDLK_LEFT, SDL_SCANCODE_LEFT));
    EXPECT_EQ(GetKeyState(VK_LEFT), 0);
    TranslateSdlEvent(Key(SDL_KEYDOWN, SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0, KMOD_RCTRL));
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    TranslateSdlEvent(Key(SDL_KEYUP, SDLK_RCTRL, SDL_SCANCODE_RCTRL));
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
    // The Alt modifier alone turns this key into WM_SYSKEYDOWN; without it the same key gives
    // WM_KEYDOWN and a WM_CHAR.
    TranslateSdlEvent(Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, 0, KMOD_LALT));
    TranslateSdlEvent(Key(SDL_KEYDOWN, SDLK_F10, SDL_SCANCODE_F10));
    // Print Screen is sent as a release only, and the release must arrive without a press before
    // it.
    TranslateSdlEvent(Key(SDL_KEYUP, SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN));
    DispatchWaiting();

    ASSERT_EQ(window.Messages(), (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP, WM_KEYDOWN, WM_KEYUP,
                                                    WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_KEYUP}));
    const auto& r = window.received;
    EXPECT_EQ(r[1].wParam, static_cast<WPARAM>(VK_LEFT));
    EXPECT_EQ(r[1].lParam & (1 << 30), 0);
    EXPECT_NE(r[2].lParam & (1 << 30), 0);  // auto-repeat: the key was already down
    // Bit 31 marks a release. The shift is done in LPARAM because 1 << 31 does not fit a positive
    // int.
    EXPECT_NE(r[3].lParam & (LPARAM{1} << 31), 0);
    EXPECT_EQ(r[4].wParam, static_cast<WPARAM>(VK_CONTROL));
    EXPECT_EQ(r[6].wParam, static_cast<WPARAM>(VK_RETURN));  // Alt+Enter, no WM_CHAR
    EXPECT_EQ(r[7].wParam, static_cast<WPARAM>(VK_F10));     // F10 is a system key
    EXPECT_EQ(r[8].wParam, static_cast<WPARAM>(VK_SNAPSHOT));
}

// One text event may hold several characters, and each CP932 byte becomes its own WM_CHAR. The
// three UTF-8 bytes E3 81 82 turn into the two bytes 82 A0, so the receiver has to join lead and
// trail byte itself.
TEST_F(InputTest, TypedTextArrivesAsCp932BytesAndEnterAsACharToo) {
    SDL_Event t;
    std::memset(&t, 0, sizeof t);
    t.type = SDL_TEXTINPUT;
    t.text.windowID = id;
    std::strcpy(t.text.text, "a\xE3\x81\x82");  // "a" then hiragana A
    TranslateSdlEvent(t);
    TranslateSdlEvent(Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN));
    DispatchWaiting();
    std::vector<WPARAM> chars;
    // Enter also produces key messages, so only the WM_CHAR entries are compared.
    for (const auto& r : window.received)
        if (r.message == WM_CHAR) chars.push_back(r.wParam);
    EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 0x82, 0xA0, '\r'}));
}

TEST_F(InputTest, CloseBoxFocusAndQuitRequests) {
    // Default handling of WM_CLOSE destroys the window, and the second close request below would
    // then have no window to reach.
    window.onMessage = [](UINT, WPARAM, LPARAM) -> LRESULT { return 0; };  // keep the window on close
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    TranslateSdlEvent(e);
    EXPECT_EQ(GetActiveWindow(), window.Handle());
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    TranslateSdlEvent(e);
    EXPECT_EQ(GetActiveWindow(), 0u);
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    TranslateSdlEvent(e);
    SDL_Event quit;
    std::memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;  // a signal or the desktop ends the session
    TranslateSdlEvent(quit);
    DispatchWaiting();
    // One WM_CLOSE comes from the close box and one from SDL_QUIT, which names no window and still
    // ends up at this one.
    EXPECT_EQ(window.Count(WM_CLOSE), 2);
}

TEST_F(InputTest, EventsPushedIntoSdlReachTheQueueThroughPeek) {
    SDL_Event e = Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    MSG msg;
    // Peeking is what pulls pending SDL events in and translates them. The one-message range keeps
    // other events SDL may have queued for the window out of the result.
    ASSERT_TRUE(PeekMessage(&msg, 0, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, window.Handle());
}
