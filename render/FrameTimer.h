// The render core's 60 Hz frame clock: ticks counted from its start in 64-bit milliseconds, so
// it never wraps (the platform's millisecond clock wraps after 49.7 days; the differences are
// added up here). Sleeps use the platform's, so tests with a fake clock run it at once.
#pragma once

#include <cstdint>

#include "platform/Types.h"

class CFrameTimer {
public:
    void Start(std::uint64_t rate);
    // Nothing to give back: the platform's sleeps are precise without a timer-resolution change.
    void End() { m_rate = 0; }
    std::uint64_t GetTicks();
    // The ticks once tick n is due: sleeps until then when it is not, never less than needed.
    std::uint64_t WaitUntil(std::uint64_t n);
    std::uint64_t Rate() const { return m_rate; }

private:
    std::uint64_t Now();

    std::uint64_t m_start = 0;
    std::uint64_t m_rate = 0;
    std::uint64_t m_now = 0;
    plat::DWORD m_lastRaw = 0;
};
