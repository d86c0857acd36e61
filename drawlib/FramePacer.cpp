#include "drawlib/FramePacer.h"

#include <thread>

namespace draw {

void FramePacer::WaitForSlot() {
    Clock::time_point now = Clock::now();
    const Clock::time_point due = m_last + kMinGap;
    if (m_last != Clock::time_point{} && now < due) {
        std::this_thread::sleep_until(due);
        now = Clock::now();
    }
    m_last = now;
}

}  // namespace draw
