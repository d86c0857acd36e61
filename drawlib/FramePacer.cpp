/*
 * Spaces frames by remembering when the last one went out and sleeping until the minimum gap has
 * passed.
 */
#include "drawlib/FramePacer.h"

#include <cstdlib>
#include <cstring>
#include <thread>

namespace draw {

bool FramePacer::Enabled() {
    const char* pacing = std::getenv("VRX_FRAME_PACING");
    return pacing == nullptr || std::strcmp(pacing, "0") != 0;
}

void FramePacer::WaitForSlot() {
    if (!Enabled()) return;
    Clock::time_point now = Clock::now();
    const Clock::time_point due = m_last + kMinGap;
    if (m_last != Clock::time_point{} && now < due) {
        std::this_thread::sleep_until(due);
        now = Clock::now();
    }
    // Stamped after the sleep, so a late wake-up moves the next slot too and no frame hurries to
    // catch up.
    m_last = now;
}

}  // namespace draw
