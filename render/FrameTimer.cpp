#include "render/FrameTimer.h"

#include "platform/Clock.h"

std::uint64_t CFrameTimer::Now() {
    const plat::DWORD raw = plat::TimeGetTime();
    m_now += static_cast<plat::DWORD>(raw - m_lastRaw);  // modulo 2^32: right across the wrap
    m_lastRaw = raw;
    return m_now;
}

void CFrameTimer::Start(std::uint64_t rate) {
    m_lastRaw = plat::TimeGetTime();
    m_now = m_lastRaw;
    m_start = m_now;
    m_rate = rate;
}

std::uint64_t CFrameTimer::GetTicks() {
    if (m_rate == 0) return 0;
    return (Now() - m_start) * m_rate / 1000;
}

std::uint64_t CFrameTimer::WaitUntil(std::uint64_t n) {
    const std::uint64_t ticks = GetTicks();
    if (ticks >= n || m_rate == 0) return ticks;
    // Rounded up: tick n is due at the first whole millisecond at or after n / rate seconds.
    const std::uint64_t due = m_start + (n * 1000 + m_rate - 1) / m_rate;
    const std::uint64_t now = Now();
    if (due > now) plat::Sleep(static_cast<plat::DWORD>(due - now));
    return GetTicks();
}
