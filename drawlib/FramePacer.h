// Keeps presented frames at most 60 a second: a frame asked for sooner than 16 ms after the
// previous one waits (sleeping, never spinning). With vsync the present itself waits for the
// display as well; without one (Xvfb, the dummy driver) this is the only limit. With
// VRX_FRAME_PACING=0 in the environment frames go out as fast as they come (battles played
// headless by the tests, which wait for nothing but the game's own clock).
#pragma once

#include <chrono>

namespace draw {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kMinGap{16};

    // Sleeps until the next frame may go out, then counts it as gone out now.
    void WaitForSlot();
    // Starts afresh (a new device): the next frame goes out at once.
    void Reset() { m_last = Clock::time_point{}; }
    // Whether frames are paced at all (the environment, read at each frame).
    static bool Enabled();

private:
    Clock::time_point m_last{};
};

}  // namespace draw
