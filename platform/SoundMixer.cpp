/*
 * Keeps the list of live buffers and turns the playing ones into output. CreateBuffer checks a
 * request and adds to the list, Destroy takes one buffer off, and Mix and Advance walk it, all
 * under the same lock. Mix loads a buffer's position into a MixCursor, lets the loop for its
 * format add to a shared float accumulator, then stores the position back, or rewinds and stops
 * the buffer if it ran out. Clamping waits until every buffer is summed. Advance moves the same
 * cursors by source bytes instead of output frames.
 */
#include "platform/SoundMixer.h"

#include <algorithm>
#include <new>

#include "platform/LittleEndian.h"

namespace plat {
namespace {

constexpr float kFracScale = 1.0f / 4294967296.0f;

// One frame as 16-bit-scaled values; mono gives the same value on both sides.
template <int Bits, int Channels>
inline void Fetch(const std::uint8_t* data, std::uint64_t frame, float& left, float& right) {
    if constexpr (Bits == 16) {
        const std::uint8_t* p = data + frame * 2 * Channels;
        left = static_cast<float>(static_cast<std::int16_t>(le::Get16(p)));
        right = Channels == 2 ? static_cast<float>(static_cast<std::int16_t>(le::Get16(p + 2))) : left;
    } else {
        const std::uint8_t* p = data + frame * Channels;
        // 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512, level with 16-bit data.
        left = static_cast<float>((p[0] - 128) * 256);
        right = Channels == 2 ? static_cast<float>((p[1] - 128) * 256) : left;
    }
}

// Mixing state of one buffer, moved in and out of locals so the inner loop runs on registers.
struct MixCursor {
    std::uint64_t frame;
    std::uint32_t frac;
    float prev[2];
};

template <int Bits, int Channels>
void FetchFrame(const std::uint8_t* data, std::uint64_t frame, float* out) {
    Fetch<Bits, Channels>(data, frame, out[0], out[1]);
}

using FetchFn = void (*)(const std::uint8_t*, std::uint64_t, float*);

// Anything but 16 bits counts as 8 and anything but two channels as mono, which holds because
// CreateBuffer lets only playable PCM through.
FetchFn FetcherFor(const WaveFormat& f) {
    if (f.bitsPerSample == 16) return f.channels == 2 ? &FetchFrame<16, 2> : &FetchFrame<16, 1>;
    return f.channels == 2 ? &FetchFrame<8, 2> : &FetchFrame<8, 1>;
}

// Adds `frames` output frames of one buffer to acc. Returns false when a buffer played once
// ran out (the caller stops it).
template <int Bits, int Channels>
bool MixRun(const std::uint8_t* data, std::uint64_t total, bool looping, std::uint64_t step, float gain, MixCursor& c,
            float* acc, std::size_t frames) {
    std::uint64_t pos = c.frame;
    std::uint32_t frac = c.frac;
    float pl = c.prev[0], pr = c.prev[1];
    for (std::size_t i = 0; i < frames; ++i) {
        float cl, cr;
        Fetch<Bits, Channels>(data, pos, cl, cr);
        // The output lies between the previous frame and the one at the cursor. With a step of 0.5
        // (2^31) and frac 0 the first output is the previous frame, the second is halfway, and
        // then the cursor moves on one frame.
        const float t = static_cast<float>(frac) * kFracScale;
        acc[2 * i] += (pl + (cl - pl) * t) * gain;
        acc[2 * i + 1] += (pr + (cr - pr) * t) * gain;
        // The sum is made in 64 bits so the carry out of the fraction survives: the high half is
        // the number of whole source frames to move, the low half the new fraction.
        const std::uint64_t next = static_cast<std::uint64_t>(frac) + step;
        frac = static_cast<std::uint32_t>(next);
        const std::uint64_t adv = next >> 32;
        if (adv == 0) continue;
        // The frame just before the new position becomes the previous one. In a loop of 8 frames,
        // moving 2 from frame 7 gives position 9, wrapped to 1, and last 8, wrapped to 0.
        std::uint64_t last = pos + adv - 1;
        std::uint64_t newPos = pos + adv;
        if (newPos >= total) {
            // The cursor is not written back here; the caller resets the buffer's position itself.
            // Output frames added before this point stay in the mix.
            if (!looping) return false;
            newPos %= total;
            last %= total;
        }
        // Moving by one frame makes the frame just read the previous one; a larger move skips
        // frames, so the one before the new position has to be fetched.
        if (adv == 1) {
            pl = cl;
            pr = cr;
        } else {
            Fetch<Bits, Channels>(data, last, pl, pr);
        }
        pos = newPos;
    }
    c.frame = pos;
    c.frac = frac;
    c.prev[0] = pl;
    c.prev[1] = pr;
    return true;
}

using MixFn = bool (*)(const std::uint8_t*, std::uint64_t, bool, std::uint64_t, float, MixCursor&, float*, std::size_t);

MixFn MixerFor(const WaveFormat& f) {
    if (f.bitsPerSample == 16) return f.channels == 2 ? &MixRun<16, 2> : &MixRun<16, 1>;
    return f.channels == 2 ? &MixRun<8, 2> : &MixRun<8, 1>;
}

}  // namespace

SoundMixer::SoundMixer(DWORD outputRate) : m_rate(outputRate ? outputRate : 48000) {}

SoundMixer::~SoundMixer() {
    std::lock_guard guard(m_lock);
    for (SoundBuffer* b : m_buffers) delete b;
    m_buffers.clear();
}

SoundResult SoundMixer::CreateBuffer(const SoundBufferDesc& desc, SoundBuffer** out) {
    // From here on a refused request leaves null in the caller's pointer.
    if (out == nullptr) return SoundResult::invalidParam;
    *out = nullptr;
    WaveFormat format;
    if (desc.flags & kBufferPrimary) {
        if (desc.bytes != 0 || desc.format != nullptr) return SoundResult::invalidParam;
    } else {
        if (desc.format == nullptr || !IsPlayablePcm(*desc.format)) return SoundResult::badFormat;
        // The minimum of 4 bytes is one frame of the largest playable format, 16-bit stereo, so a
        // secondary buffer holds at least one whole frame.
        if (desc.bytes < kBufferBytesMin || desc.bytes > kBufferBytesMax) return SoundResult::invalidParam;
        format = *desc.format;
    }
    SoundBuffer* buffer = nullptr;
    try {
        buffer = new SoundBuffer(*this, desc.flags, format, desc.bytes, m_rate);
        std::lock_guard guard(m_lock);
        m_buffers.push_back(buffer);
    } catch (const std::bad_alloc&) {
        // Frees the buffer when growing the list failed; if the allocation of the buffer itself
        // threw, this is still null and does nothing.
        delete buffer;
        return SoundResult::outOfMemory;
    }
    *out = buffer;
    return SoundResult::ok;
}

// Holding the lock means no mix is using the buffer while it is freed. A pointer not in the list
// is ignored.
void SoundMixer::Destroy(SoundBuffer* buffer) {
    std::lock_guard guard(m_lock);
    const auto it = std::find(m_buffers.begin(), m_buffers.end(), buffer);
    if (it == m_buffers.end()) return;
    m_buffers.erase(it);
    delete buffer;
}

std::size_t SoundMixer::LiveBuffers() const {
    std::lock_guard guard(m_lock);
    return m_buffers.size();
}

void SoundMixer::Mix(std::int16_t* out, std::size_t frames) {
    std::lock_guard guard(m_lock);
    if (m_acc.size() < frames * kOutputChannels) m_acc.resize(frames * kOutputChannels);
    float* acc = m_acc.data();
    std::fill(acc, acc + frames * kOutputChannels, 0.0f);
    for (SoundBuffer* b : m_buffers) {
        // A buffer without frames, such as a primary one, must be skipped: the position is taken
        // modulo the frame count below.
        if (!b->m_playing || b->m_frames == 0) continue;
        MixCursor c{b->m_frame, b->m_frac, {b->m_prev[0], b->m_prev[1]}};
        bool running;
        if (b->m_gain == 0.0f) {
            // Silent: only the cursor moves.
            const std::uint64_t moved = static_cast<std::uint64_t>(c.frac) + b->m_step * frames;
            // Moves as far as the full loop would, in one sum: 1024 output frames at a step of 0.5
            // pass 512 source frames. The previous frame is zeroed, so interpolation starts from
            // silence when the gain comes back.
            c.frac = static_cast<std::uint32_t>(moved);
            std::uint64_t pos = c.frame + (moved >> 32);
            running = b->m_looping || pos < b->m_frames;
            c.frame = pos % b->m_frames;
            c.prev[0] = c.prev[1] = 0.0f;
        } else {
            running =
                MixerFor(b->m_format)(b->m_data.get(), b->m_frames, b->m_looping, b->m_step, b->m_gain, c, acc, frames);
        }
        if (running) {
            b->m_frame = static_cast<DWORD>(c.frame);
            b->m_frac = c.frac;
            b->m_prev[0] = c.prev[0];
            b->m_prev[1] = c.prev[1];
        } else {
            b->m_playing = false;
            b->m_frame = 0;
            b->m_frac = 0;
            b->m_prev[0] = b->m_prev[1] = 0.0f;
        }
    }
    for (std::size_t i = 0; i < frames * kOutputChannels; ++i) {
        const float v = std::clamp(acc[i], -32768.0f, 32767.0f);
        out[i] = static_cast<std::int16_t>(v);
    }
}

// The sink is called with the lock held, so it must not call anything that takes the lock again,
// such as LiveBuffers.
void SoundMixer::Advance(DWORD bytes, const PlayedSink& played) {
    std::lock_guard guard(m_lock);
    for (SoundBuffer* b : m_buffers) {
        if (!b->m_playing || b->m_frames == 0) continue;
        const DWORD align = b->m_format.blockAlign;
        std::uint64_t left = bytes / align;
        if (left == 0) continue;
        std::uint64_t pos = b->m_frame;
        bool stopped = false;
        while (left > 0) {
            // Each run ends at the buffer's end at the latest. With 8 looping frames, the cursor
            // at 6 and 5 to go, the runs are 2 and 3 frames and the cursor ends at 3.
            const std::uint64_t run = std::min<std::uint64_t>(left, b->m_frames - pos);
            if (played) played(*b, b->m_data.get() + pos * align, static_cast<std::size_t>(run * align));
            pos += run;
            left -= run;
            if (pos == b->m_frames) {
                pos = 0;
                if (!b->m_looping) {
                    stopped = true;
                    break;
                }
            }
        }
        if (stopped) {
            b->m_playing = false;
            b->m_frame = 0;
            b->m_frac = 0;
            b->m_prev[0] = b->m_prev[1] = 0.0f;
            continue;
        }
        // Adding the frame count before subtracting keeps this from going below zero: a cursor at
        // 0 of 8 frames gives 7. A later Mix then interpolates from the frame last passed.
        const std::uint64_t last = (pos + b->m_frames - 1) % b->m_frames;
        FetcherFor(b->m_format)(b->m_data.get(), last, b->m_prev);
        b->m_frame = static_cast<DWORD>(pos);
    }
}

}  // namespace plat
