// The thread's message queue. Posted messages come out before queued input, as the game's
// handlers rely on (a mouse move posted by a button handler runs before the next click).
// Messages for windows destroyed before delivery are dropped.
#pragma once

#include <functional>

#include "platform/Types.h"

namespace plat {

constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;

// Queues a message for the window. Safe from any thread. False when the window does not exist.
bool PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Queues WM_QUIT with the exit code; it comes out after every other waiting message.
void PostQuitMessage(int exitCode);

// Looks for a message in [first, last] (0, 0 = any) for hwnd (0 = any window), posted messages
// first, then input, then WM_QUIT. With PM_REMOVE the message is taken out of the queue.
bool PeekMessage(MSG* out, HWND hwnd, UINT first, UINT last, UINT flags);
// True when any message waits; does not block.
bool MessageWaiting();
// Takes the next message, waiting for one. False when it is WM_QUIT (out->wParam holds the code).
bool GetMessage(MSG* out);
// Waits until a message waits or the time runs out (negative = no limit).
void WaitMessage(int timeoutMs = -1);
// Delivers a message to its window's procedure.
LRESULT DispatchMessage(const MSG& msg);
// Removes every waiting message in [first, last] without handling it; returns how many.
int RemoveMessages(UINT first, UINT last);

// Window timers. Every elapseMs milliseconds the timer is due and WM_TIMER (wParam the id) comes
// out of the queue, but only when no posted message, no input and no WM_QUIT waits: a timer is
// the lowest of all. However late it is taken, a timer gives one WM_TIMER and is due again
// elapseMs later; a window that is gone gets none. Setting an id the window already has restarts
// that timer. Returns id, or 0 when the window does not exist or id is 0.
std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t id, UINT elapseMs);
// Stops the timer; false when the window has no timer of that id.
bool KillTimer(HWND hwnd, std::uintptr_t id);

// The message loop's rule: does this message re-arm idle processing? Every message does except
// WM_PAINT, WM_SYSTIMER and a mouse move to the position of the previous mouse move.
bool IsIdleMessage(const MSG& msg);

// Source of input messages (the SDL event pump); called on the main thread only.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Translates pending native events, queueing them with QueueInputMessage.
    virtual void Pump() = 0;
    // Blocks until a native event may be pending or the time runs out. False when the source
    // cannot wait by itself; the queue then waits for posts and polls it in short slices.
    virtual bool Wait(int timeoutMs) = 0;
    // Called from any thread after a post, so that a blocked Wait returns.
    virtual void Wake() = 0;
};
void SetInputSource(InputSource* source);
// Queues translated input; consecutive mouse moves to one window are merged into the newest.
void QueueInputMessage(const MSG& msg);

// Empties every queue and forgets WM_QUIT (tests and a program's final shutdown).
void ResetMessageQueue();

// Last cursor position in screen coordinates, recorded in each queued message.
void SetQueueCursorPos(POINT screenPos);

}  // namespace plat
