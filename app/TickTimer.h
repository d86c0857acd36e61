// The 32 ms tick: a table of 30 window slots; each due, acknowledged slot gets one posted
// tick message, so at most one tick per window ever waits in the queue.
#pragma once

#include <atomic>

#include "platform/Types.h"

constexpr int kTickSlotCount = 30;
constexpr unsigned kTickIntervalMs = 32;

// Set when the main window closes: the timer stops re-arming and posts nothing more.
extern std::atomic<int> g_quitFlag;

struct TickSlot {
    plat::HWND window = 0;  // 0 = free
    int period = 0;         // ticks between two tick messages, at least 1
    int countdown = 0;      // ticks left until the next one
    int acknowledged = 1;   // the window answered its last tick
};

// Empties the table and starts the timer thread.
void StartTickTimer();
// Ends the timer thread and waits for it (program end, after the quit flag).
void StopTickTimer();
// One run of the timer; false when it must not be re-armed (the quit flag is set).
bool TickCallback();
void RegisterTickWindow(plat::HWND window, int period);
void UnregisterTickWindow(plat::HWND window);
void AckTick(plat::HWND window);

// True while the timer thread exists.
bool TickTimerRunning();

// Test access: the table without a running thread.
void ResetTickTable();
TickSlot GetTickSlot(int index);
