/*
 * Filters and counts the messages a window has recorded, and empties the waiting queue so that
 * posted messages reach their windows.
 */
#include "tests/support/RecordingWindow.h"

#include "platform/MessageQueue.h"
#include "platform/Messages.h"

namespace testsupport {

std::vector<plat::UINT> RecordingWindow::Messages() const {
    std::vector<plat::UINT> out;
    for (const Received& r : received)
        if (r.message != plat::WM_CREATE && r.message != plat::WM_DESTROY) out.push_back(r.message);
    return out;
}

int RecordingWindow::Count(plat::UINT message) const {
    int n = 0;
    // The comparison adds 1 for a match; creation and destruction count here, unlike in
    // Messages().
    for (const Received& r : received) n += r.message == message;
    return n;
}

int DispatchWaiting() {
    int n = 0;
    plat::MSG msg;
    while (plat::PeekMessage(&msg, 0, 0, 0, plat::PM_REMOVE)) {
        // Skipping WM_QUIT lets the messages behind it still be dispatched.
        if (msg.message == plat::WM_QUIT) continue;
        plat::DispatchMessage(msg);
        ++n;
    }
    return n;
}

}  // namespace testsupport
