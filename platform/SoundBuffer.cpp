/*
 * Holds one sound's sample bytes and its playback state, both shared with the mixer under the
 * mixer's guard. Callers change samples through Lock, which hands out a staging copy, and Unlock,
 * which copies the written part back. The other calls check their arguments, change or read the
 * state under the guard, and those that change something then report an event to the observer, if
 * there is one. Report takes the guard itself, so it is called only after the caller's own guarded
 * block has ended.
 */
#include "platform/SoundBuffer.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/SoundMixer.h"

namespace plat {

// A partial frame at the end is not counted: 10 bytes with a blockAlign of 4 give 2 frames. A
// blockAlign of 0 gives none, and Play then never starts.
SoundBuffer::SoundBuffer(SoundMixer& mixer, DWORD flags, const WaveFormat& format, DWORD bytes, DWORD outputRate)
    : m_mixer(mixer),
      m_flags(flags),
      m_format(format),
      m_bytes(bytes),
      m_frames(format.blockAlign ? bytes / format.blockAlign : 0),
      m_outputRate(outputRate) {
    if (bytes > 0) {
        m_data = std::make_unique<std::uint8_t[]>(bytes);
        // Silence is the midpoint 0x80 for unsigned 8-bit samples and 0 for the signed wider ones.
        std::memset(m_data.get(), format.bitsPerSample == 8 ? 0x80 : 0, bytes);
    }
    SetRateLocked(format.samplesPerSec);  // not yet shared with the mixer
}

// The cursor is read under the guard, but the observer runs after it is released, so a slow
// observer does not hold up the mixer.
void SoundBuffer::Report(SoundEventKind kind, long a, long b) const {
    if (!m_observer) return;
    SoundEvent e{kind, a, b, 0};
    {
        std::lock_guard guard(m_mixer.Guard());
        e.cursor = CursorBytesLocked();
    }
    m_observer(e);
}

void SoundBuffer::SetRateLocked(DWORD hz) {
    m_frequency = hz;
    // The step is the ratio of the two rates in 32.32 fixed point: 22050 Hz on a 44100 Hz output
    // gives 0x80000000, half a frame. Widening to 64 bits before the shift keeps the high bits.
    m_step = m_outputRate ? (static_cast<std::uint64_t>(hz) << 32) / m_outputRate : 0;
}

SoundResult SoundBuffer::Lock(DWORD offset, DWORD bytes, SoundLock* out) {
    if (out == nullptr || IsPrimary() || m_locked || bytes == 0 || offset >= m_bytes || bytes > m_bytes)
        return SoundResult::invalidParam;
    // A range past the end wraps to the start: with 1000 bytes, offset 900 and length 300, the
    // first part is 100 bytes and the second is the 200 from byte 0.
    const DWORD first = std::min(bytes, m_bytes - offset);
    try {
        // Resizing may move the staging block. That is harmless here because a second Lock is
        // refused while the first one's pointers are out, and a failure leaves the buffer
        // unlocked.
        m_staging.resize(bytes);
    } catch (const std::bad_alloc&) {
        return SoundResult::outOfMemory;
    }
    {
        std::lock_guard guard(m_mixer.Guard());
        // The staging starts as a copy of the current samples, so bytes the caller leaves alone go
        // back unchanged.
        std::memcpy(m_staging.data(), m_data.get() + offset, first);
        std::memcpy(m_staging.data() + first, m_data.get(), bytes - first);
    }
    m_locked = true;
    m_lockOffset = offset;
    m_lockBytes = bytes;
    *out = SoundLock{};
    out->data[0] = m_staging.data();
    out->bytes[0] = first;
    if (bytes > first) {
        out->data[1] = m_staging.data() + first;
        out->bytes[1] = bytes - first;
    }
    Report(SoundEventKind::lock, static_cast<long>(offset), static_cast<long>(bytes));
    return SoundResult::ok;
}

SoundResult SoundBuffer::Unlock(const SoundLock& written) {
    if (!m_locked) return SoundResult::invalidParam;
    const DWORD first = std::min(m_lockBytes, m_bytes - m_lockOffset);
    const DWORD second = m_lockBytes - first;
    // The caller may hand back fewer bytes than were locked, but the pointers must be those from
    // Lock. The second pointer is checked only when it has bytes, as Lock leaves it unset without
    // a wrap. On refusal the buffer stays locked.
    if (written.data[0] != m_staging.data() || written.bytes[0] > first || written.bytes[1] > second ||
        (written.bytes[1] > 0 && written.data[1] != m_staging.data() + first))
        return SoundResult::invalidParam;
    {
        std::lock_guard guard(m_mixer.Guard());
        std::memcpy(m_data.get() + m_lockOffset, m_staging.data(), written.bytes[0]);
        std::memcpy(m_data.get(), m_staging.data() + first, written.bytes[1]);
    }
    m_locked = false;
    Report(SoundEventKind::unlock, static_cast<long>(written.bytes[0]), static_cast<long>(written.bytes[1]));
    return SoundResult::ok;
}

SoundResult SoundBuffer::Play(DWORD flags) {
    // The primary buffer only reports the event. For others the cursor is not touched, so playback
    // goes on from where it stands.
    if (!IsPrimary()) {
        std::lock_guard guard(m_mixer.Guard());
        m_looping = (flags & kPlayLooping) != 0;
        m_playing = m_frames > 0;
    }
    Report(SoundEventKind::play, static_cast<long>(flags));
    return SoundResult::ok;
}

SoundResult SoundBuffer::Stop() {
    {
        std::lock_guard guard(m_mixer.Guard());
        m_playing = false;
    }
    Report(SoundEventKind::stop);
    return SoundResult::ok;
}

SoundResult SoundBuffer::GetStatus(DWORD* status) const {
    if (status == nullptr) return SoundResult::invalidParam;
    std::lock_guard guard(m_mixer.Guard());
    *status = m_playing ? (kStatusPlaying | (m_looping ? kStatusLooping : 0)) : 0;
    return SoundResult::ok;
}

SoundResult SoundBuffer::GetCurrentPosition(DWORD* playCursor) const {
    if (playCursor == nullptr || IsPrimary()) return SoundResult::invalidParam;
    std::lock_guard guard(m_mixer.Guard());
    *playCursor = CursorBytesLocked();
    return SoundResult::ok;
}

SoundResult SoundBuffer::SetVolume(long hundredthsDb) {
    // Without the control flag from creation the call is refused before the value is even looked
    // at.
    if ((m_flags & kBufferCtrlVolume) == 0) return SoundResult::controlUnavailable;
    if (hundredthsDb < kVolumeMin || hundredthsDb > kVolumeMax) return SoundResult::invalidParam;
    {
        std::lock_guard guard(m_mixer.Guard());
        m_attenuation = hundredthsDb;
        m_gain = AttenuationToGain(hundredthsDb);
    }
    Report(SoundEventKind::setVolume, hundredthsDb);
    return SoundResult::ok;
}

SoundResult SoundBuffer::GetVolume(long* hundredthsDb) const {
    if (hundredthsDb == nullptr) return SoundResult::invalidParam;
    if ((m_flags & kBufferCtrlVolume) == 0) return SoundResult::controlUnavailable;
    std::lock_guard guard(m_mixer.Guard());
    *hundredthsDb = m_attenuation;
    return SoundResult::ok;
}

SoundResult SoundBuffer::SetFrequency(DWORD hz) {
    if ((m_flags & kBufferCtrlFrequency) == 0) return SoundResult::controlUnavailable;
    // The original rate is filled in before the range check, so it is checked too, and the event
    // carries the real rate.
    if (hz == kFrequencyOriginal) hz = m_format.samplesPerSec;
    if (hz < kFrequencyMin || hz > kFrequencyMax) return SoundResult::invalidParam;
    {
        std::lock_guard guard(m_mixer.Guard());
        SetRateLocked(hz);
    }
    Report(SoundEventKind::setFrequency, static_cast<long>(hz));
    return SoundResult::ok;
}

SoundResult SoundBuffer::GetFrequency(DWORD* hz) const {
    if (hz == nullptr) return SoundResult::invalidParam;
    if ((m_flags & kBufferCtrlFrequency) == 0) return SoundResult::controlUnavailable;
    std::lock_guard guard(m_mixer.Guard());
    *hz = m_frequency;
    return SoundResult::ok;
}

void SoundBuffer::Release() {
    // The event must go out first, since Report still uses this object; nothing touches it after
    // Destroy.
    Report(SoundEventKind::release);
    m_mixer.Destroy(this);
}

}  // namespace plat
