// The mixer of the sound-buffer layer: owns every buffer of a device and mixes the playing ones
// into 16-bit stereo output at one rate, with per-buffer gain, rate conversion (linear
// interpolation between the last frame passed and the frame at the cursor, so it never reads
// ahead of the play cursor) and clamping. Mix runs on the audio thread; everything else on the
// game's main thread. One lock guards the buffer list and the state the two threads share, and
// nothing holds it longer than one mix or one copy of a locked region.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/SoundBuffer.h"
#include "platform/SoundFormat.h"

namespace plat {

class SoundMixer {
public:
    static constexpr int kOutputChannels = 2;

    explicit SoundMixer(DWORD outputRate);
    ~SoundMixer();  // frees the buffers still alive
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    // A new buffer, stopped, with its cursor at 0 and its samples silent. A primary buffer
    // (kBufferPrimary, no format, no size) stands for the output itself and plays nothing.
    // badFormat for a format the mixer cannot play, invalidParam for a bad size.
    SoundResult CreateBuffer(const SoundBufferDesc& desc, SoundBuffer** out);

    // Mixes `frames` frames (left, right interleaved) of every playing buffer into `out`,
    // moving their play cursors on.
    void Mix(std::int16_t* out, std::size_t frames);

    // Moves the play cursor of every playing buffer on by `bytes` of its own data (rounded down
    // to whole frames) the way playing does, wrapping or stopping at the end, without making
    // output; `played` receives each run of bytes the cursor passed over. For tests.
    using PlayedSink = std::function<void(const SoundBuffer&, const std::uint8_t*, std::size_t)>;
    void Advance(DWORD bytes, const PlayedSink& played);

    DWORD OutputRate() const { return m_rate; }
    std::size_t LiveBuffers() const;

private:
    friend class SoundBuffer;
    void Destroy(SoundBuffer* buffer);
    std::mutex& Guard() const { return m_lock; }

    mutable std::mutex m_lock;
    std::vector<SoundBuffer*> m_buffers;
    std::vector<float> m_acc;  // mix accumulator, kept to spare the audio thread allocations
    const DWORD m_rate;
};

}  // namespace plat
