#include "platform/Termination.h"

#include <atomic>
#include <csignal>

#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/NativeWindow.h"

namespace plat {
namespace {

std::atomic<int> g_requests{0};      // signals seen
std::atomic<bool> g_pending{false};  // a request the queue has not delivered yet
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the signal handler may only touch lock-free atomics");

extern "C" void OnTerminationSignal(int signal) {
    if (g_requests.fetch_add(1) > 0) {
        // The game did not end after the first request: the default action ends it now.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_pending.store(true);
}

}  // namespace

void InstallTerminationSignals() {
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
        return true;
    }();
    (void)installed;
}

void RequestTermination() { g_pending.store(true); }

bool DeliverTermination() {
    if (!g_pending.load(std::memory_order_relaxed) || !g_pending.exchange(false)) return false;
    if (NativeWindow* w = NativeWindow::Main(); w && w->Owner() != 0) {
        PostMessage(w->Owner(), WM_ENDSESSION, 1, 0);
    } else {
        PostQuitMessage(0);
    }
    return true;
}

}  // namespace plat
