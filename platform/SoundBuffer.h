// A secondary sound buffer: a block of samples in one format that the mixer plays from a play
// cursor, once (stopping at its end) or looping (wrapping at its end), with its own volume and
// playback rate. Buffers are made by a SoundDevice and freed with Release.
//
// Writing goes through Lock/Unlock. Lock hands out a private copy of the region (in up to two
// pieces when it wraps past the end), and Unlock puts it into the buffer in one short step, so a
// caller may take as long as it likes between the two (reading a file from disk, say) without
// ever holding up the mixer, and the mixer never sees a half-written region.
//
// Called from one thread (the game's main thread); the mixer runs on its own thread and every
// state it shares with these calls is guarded by the mixer's lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/SoundFormat.h"
#include "platform/Types.h"

namespace plat {

class SoundMixer;

// A locked region: piece 1 from the lock offset, piece 2 from the start of the buffer when the
// region wraps (else 0 bytes).
struct SoundLock {
    std::uint8_t* data[2] = {nullptr, nullptr};
    DWORD bytes[2] = {0, 0};
};

// What a buffer reports to an observer (tests record it).
enum class SoundEventKind { lock, unlock, play, stop, setVolume, setFrequency, release };
struct SoundEvent {
    SoundEventKind kind;
    long a = 0;        // lock: offset; play: flags; volume: attenuation; frequency: Hz
    long b = 0;        // lock: bytes
    DWORD cursor = 0;  // the play cursor when it happened
};
using SoundObserver = std::function<void(const SoundEvent&)>;

class SoundBuffer {
public:
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // `bytes` from `offset` (both below the buffer size); a second lock before the unlock, a
    // primary buffer and an empty or oversized region are refused with invalidParam.
    SoundResult Lock(DWORD offset, DWORD bytes, SoundLock* out);
    // Stores what was written into the pieces of the outstanding lock; the counts may be
    // smaller than the pieces locked.
    SoundResult Unlock(const SoundLock& written);

    // Starts (or keeps) playing from the play cursor; kPlayLooping wraps at the end.
    SoundResult Play(DWORD flags);
    // Stops; the play cursor stays where it was.
    SoundResult Stop();
    SoundResult GetStatus(DWORD* status) const;
    // The play cursor in bytes, a multiple of the block align.
    SoundResult GetCurrentPosition(DWORD* playCursor) const;
    // Attenuation in hundredths of a decibel, kVolumeMin..kVolumeMax (needs kBufferCtrlVolume).
    SoundResult SetVolume(long hundredthsDb);
    SoundResult GetVolume(long* hundredthsDb) const;
    // Playback rate in Hz, kFrequencyMin..kFrequencyMax, or kFrequencyOriginal (needs
    // kBufferCtrlFrequency).
    SoundResult SetFrequency(DWORD hz);
    SoundResult GetFrequency(DWORD* hz) const;

    // Stops the buffer and frees it; the mixer no longer touches it once this returns.
    void Release();

    const WaveFormat& Format() const { return m_format; }
    DWORD Bytes() const { return m_bytes; }
    DWORD Flags() const { return m_flags; }
    bool IsPrimary() const { return (m_flags & kBufferPrimary) != 0; }
    void SetObserver(SoundObserver observer) { m_observer = std::move(observer); }

private:
    friend class SoundMixer;
    SoundBuffer(SoundMixer& mixer, DWORD flags, const WaveFormat& format, DWORD bytes, DWORD outputRate);
    ~SoundBuffer() = default;

    void Report(SoundEventKind kind, long a = 0, long b = 0) const;
    void SetRateLocked(DWORD hz);
    DWORD CursorBytesLocked() const { return m_frame * m_format.blockAlign; }

    SoundMixer& m_mixer;
    const DWORD m_flags;
    const WaveFormat m_format;
    const DWORD m_bytes;
    const DWORD m_frames;      // whole sample frames in the buffer
    const DWORD m_outputRate;  // rate of the mixer's output
    std::unique_ptr<std::uint8_t[]> m_data;

    // Shared with the mixer thread, under the mixer's lock.
    bool m_playing = false;
    bool m_looping = false;
    DWORD m_frame = 0;         // play cursor in frames
    std::uint32_t m_frac = 0;  // position between frame - 1 and frame, in 1/2^32
    std::uint64_t m_step = 0;  // source frames per output frame, 32.32 fixed point
    float m_prev[2] = {0, 0};  // the last frame passed, for interpolation
    float m_gain = 1.0f;
    long m_attenuation = kVolumeMax;
    DWORD m_frequency = 0;

    // Main thread only.
    bool m_locked = false;
    DWORD m_lockOffset = 0;
    DWORD m_lockBytes = 0;
    std::vector<std::uint8_t> m_staging;
    SoundObserver m_observer;
};

}  // namespace plat
