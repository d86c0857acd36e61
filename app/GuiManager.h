// The keeper of the screen's controls and message windows, and of the render lock: a hand-over
// with a small worker thread that screens use to keep frames from being composed while they
// rebuild their controls.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "app/GuiControl.h"

class CMessageWindow;

class CGuiManager {
public:
    // Both lists empty but for the unused message-window entry 0; the lock free and granted.
    CGuiManager();
    ~CGuiManager();
    CGuiManager(const CGuiManager&) = delete;
    CGuiManager& operator=(const CGuiManager&) = delete;

    // The worker thread: asleep until a lock is requested, which it then grants at once.
    void StartThread();
    // Sets the stop word and waits for the worker to end (at most about a second).
    void StopThread();
    bool ThreadRunning() const { return m_thread.joinable(); }

    // Takes the render lock: clears the grant, requests with the value (any nonzero value means
    // on) and waits for the worker's grant. Returns at once when the worker was stopped.
    void TakeLock(std::int32_t value = 1);
    // Frees the lock, however many takes preceded it.
    void ReleaseLock();
    bool LockRequested() const { return m_lockRequest.load() != 0; }

    // Appends the control, which the manager owns from now on, and gives it a handle of its
    // own; returns its index.
    int AddControl(GuiControl* control);
    // Deletes every control (all) or those of the given layer, closing up the list.
    void DeleteControls(bool all, std::uint8_t layer);

    // Teardown: every control and message window deleted, the lists emptied.
    void Release();

    std::atomic<std::int32_t> m_lockRequest{0};
    std::atomic<std::int32_t> m_lockGranted{1};
    std::atomic<std::int32_t> m_stop{0};
    std::vector<CMessageWindow*> m_messageWindows;  // entry 0 stays empty
    std::vector<GuiControl*> m_controls;
    std::uint8_t m_animFrame = 0;

private:
    void GuiThreadProc();

    std::uint32_t m_nextHandle = 0;
    void Signal();

    // The event of the hand-over: waiting is on the granted word itself under this mutex, so a
    // grant given between a take's request and its wait can never be lost.
    std::mutex m_eventLock;
    std::condition_variable m_event;
    std::thread m_thread;
};

// The one GUI manager, none before the first idle step and after the main window closed.
extern CGuiManager* g_guiManager;
