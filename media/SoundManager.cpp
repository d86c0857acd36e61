/*
 * Plays wave files on numbered channels, each a sound buffer in m_buffers with its SoundChannel
 * record in m_channels. Init sets up the arrays and the device; Play clears a named channel, and
 * Load checks the file, fills a buffer, starts it and stores it under the channel number. Sounds
 * longer than one block are streamed: Load supplies the first block and the bookkeeping for the
 * rest, and Pump is called after each successful load. A channel counts as held while its buffer
 * pointer is not null, which Holds tests for the other calls. m_lock guards the stopping and
 * releasing of buffers.
 */
#include "media/SoundManager.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <new>

#include "media/PackFile.h"
#include "media/SoundManagerRead.h"
#include "media/WaveHeader.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"

CSoundManager* g_soundManager = nullptr;

namespace {

// Sets a flag for the life of the scope and puts the old value back on every way out.
class FlagScope {
public:
    explicit FlagScope(int& flag) : m_flag(flag), m_old(flag) { flag = 1; }
    ~FlagScope() { m_flag = m_old; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    int& m_flag;
    int m_old;
};

// A "data" chunk's length is only a claim: the samples are what the file really holds after
// the chunk's header, in whole frames. Without this a length near 4 GB would wrap the block
// count or hold a channel for hours of silence. False when nothing playable is left.
bool BoundToFile(WaveHeader& wave, std::uint64_t fileLength) {
    if (fileLength <= wave.dataOffset) return false;
    // With dataOffset 44, a file of 549 bytes and a claim of 1000, 505 bytes are held; a
    // blockAlign of 4 cuts that to 504.
    std::uint64_t held = std::min<std::uint64_t>(wave.dataLength, fileLength - wave.dataOffset);
    held -= held % wave.format.blockAlign;
    wave.dataLength = static_cast<std::uint32_t>(held);
    return held != 0;
}

// Keeps the silent-run notice to one per program run, however often Init is tried, until
// ResetNoDeviceNotice clears it.
bool g_noDeviceTold = false;

void ReportNoDevice(const std::string& reason) {
    if (g_noDeviceTold) return;
    g_noDeviceTold = true;
    std::fprintf(stderr, "DirectSound initialize failed.\n(no sound output: %s; the game runs silent)\n",
                 reason.empty() ? "no audio device" : reason.c_str());
}

// The error names the primary buffer's creation reports in a box.
const char* PrimaryErrorText(plat::SoundResult r) {
    using plat::SoundResult;
    switch (r) {
        case SoundResult::allocated: return "ALLOCATED";
        case SoundResult::badFormat: return "BADFORMAT";
        case SoundResult::invalidParam: return "INVALIDPARAM";
        case SoundResult::noAggregation: return "NOAGGRREGATION";
        case SoundResult::outOfMemory: return "OUTOFMEMORY";
        case SoundResult::uninitialized: return "UNINITIALIZED";
        case SoundResult::unsupported: return "UNSUPPORTED";
        // Other results have no text, and Init then shows no box.
        default: return nullptr;
    }
}

void ShowVolumeError(plat::SoundResult r, long attenuation, int volume) {
    char text[64];
    switch (r) {
        case plat::SoundResult::generic: std::snprintf(text, sizeof text, "generic"); break;
        case plat::SoundResult::invalidParam:
            std::snprintf(text, sizeof text, "invalidparam %ld %ld", attenuation, static_cast<long>(volume));
            break;
        case plat::SoundResult::controlUnavailable: std::snprintf(text, sizeof text, "controlunavail"); break;
        case plat::SoundResult::priorityLevelNeeded: std::snprintf(text, sizeof text, "priolevelneeded"); break;
        // Results without a text of their own pass silently.
        default: return;
    }
    plat::MessageBox(0, text, "", plat::MB_OK);
}

}  // namespace

void CSoundManager::ResetNoDeviceNotice() { g_noDeviceTold = false; }

// Piecewise scale in steps of 100, with integer division: 12 gives -100 * (560 / 13 + 20) = -6300,
// 24 gives -2600, 25 gives -2000, and both 49 and 50 give -1000. From 11 down it is the minimum,
// from 100 up the maximum, so out-of-range volumes are harmless.
long VolumeToAttenuation(int v) {
    if (v <= 11) return plat::kVolumeMin;
    if (v <= 24) return -100L * ((1040 - 40 * v) / 13 + 20);
    if (v <= 49) return -100L * ((500 - 10 * v) / 25 + 10);
    if (v <= 99) return -100L * ((1000 - 10 * v) / 50);
    return plat::kVolumeMax;
}

CSoundManager::~CSoundManager() {
    if (m_initialised) Shutdown();
}

int CSoundManager::Init(plat::HWND window, unsigned channelCount, plat::SoundDevice* device) {
    // A second Init starts afresh: the old channels, and the device if owned, are released first.
    if (m_initialised) Shutdown();
    m_initialised = 0;
    m_pumping = 0;
    m_count = 0;
    try {
        m_buffers.assign(channelCount, nullptr);
        m_channels.assign(channelCount, SoundChannel{});
    } catch (const std::bad_alloc&) {
        m_buffers.clear();
        m_channels.clear();
        return 0;
    }
    // Set only once both arrays have that size, because m_count bounds the loops over them.
    m_count = channelCount;
    // A device handed in stays the caller's: its cooperative level is not set here and Shutdown
    // does not release it.
    m_ownsDevice = 0;
    if (device == nullptr) {
        std::string reason;
        device = plat::CreateSoundDevice(&reason);
        if (device == nullptr) {
            m_buffers.clear();
            m_channels.clear();
            m_count = 0;
            ReportNoDevice(reason);
            return 0;
        }
        m_ownsDevice = 1;
        device->SetCooperativeLevel(window, plat::kCooperativePriority);
    }
    m_device = device;

    const plat::SoundBufferDesc primary{plat::kBufferPrimary, 0, nullptr};
    const plat::SoundResult r = m_device->CreateSoundBuffer(primary, &m_primary);
    if (r != plat::SoundResult::ok) {
        // A missing primary buffer is not fatal: after the box Init goes on and still returns 1,
        // and Shutdown skips the null pointer.
        m_primary = nullptr;
        if (const char* text = PrimaryErrorText(r)) plat::MessageBox(0, text, "", plat::MB_OK);
    }
    m_busy = 0;
    m_initialised = 1;
    return 1;
}

void CSoundManager::Shutdown() {
    if (!m_initialised) return;
    // Runs while m_initialised is still set, since Stop does nothing without it, and before the
    // device goes, as the buffers belong to it. Each held channel adds a pause of 100 ms.
    for (unsigned i = 0; i < m_count; ++i) Stop(static_cast<int>(i), 1, 1);
    if (m_primary) {
        m_primary->Release();
        m_primary = nullptr;
    }
    if (m_ownsDevice && m_device) m_device->Release();
    m_device = nullptr;
    m_ownsDevice = 0;
    m_buffers.clear();
    m_channels.clear();
    m_count = 0;
    m_initialised = 0;
}

// The initialised test comes first and the range test before the index, so any channel number may
// be asked about.
bool CSoundManager::Holds(int channel) const {
    return m_initialised && ValidChannel(channel) && m_buffers[channel] != nullptr;
}

plat::SoundBuffer* CSoundManager::GetBuffer(int channel) const { return Holds(channel) ? m_buffers[channel] : nullptr; }

// Returns the channel used or -1. A negative channel asks for any free one; a named channel is
// emptied first, even if the new sound then fails to load.
int CSoundManager::Play(const char* base, const char* path, int volume, int loopMode, int channel,
                        std::uint32_t loopStart, int autoRelease, plat::DWORD frequency, int noWait) {
    if (!m_initialised) return -1;
    if (channel >= 0) {
        if (!ValidChannel(channel)) return -1;
        if (!noWait) {
            // A sound on a named channel plays to its end first.
            while (IsPlaying(channel)) {
                // Pumping on each turn keeps the streams served while this thread waits.
                Pump();
                plat::Sleep(1);
            }
        }
        StopBuffer(channel, true, false);
    } else {
        channel = -1;
    }
    const int used =
        Load(base ? base : "", path ? path : "", volume, loopMode, channel, loopStart, autoRelease, frequency);
    // Comes after Load has returned, when its scope has put the busy flag back.
    if (used >= 0) Pump();
    return used;
}

int CSoundManager::Load(const std::string& base, const std::string& path, int volume, int loopMode, int channel,
                        std::uint32_t loopStart, int autoRelease, plat::DWORD frequency) {
    // Every way out clears the busy flag and frees the header block, so a failed Play never
    // leaves the streams unpumped.
    FlagScope busy(m_busy);
    std::vector<std::uint8_t> header;
    try {
        header.resize(kWaveHeaderBlockBytes);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    CPackFile file;
    if (!file.Open(base + path)) return -1;
    const std::size_t got = ReadFully(file, header.data(), static_cast<std::uint32_t>(header.size()));
    // A short file may give less than the full block, but needs at least this much to be parsed.
    if (got < kWaveHeaderMinBytes) return -1;
    auto wave = ParseWaveHeader({header.data(), got});
    if (!wave || !BoundToFile(*wave, file.GetLength())) return -1;
    // The header read may have run past the start of the samples, so the position is set again.
    if (file.Seek(static_cast<long>(wave->dataOffset), CPackFile::begin) != static_cast<long>(wave->dataOffset))
        return -1;

    // Chosen only after the file has passed its checks, so a bad path does not cost a finished
    // sound its buffer. A channel named by the caller must already be empty, as Play makes sure,
    // because its pointer is simply overwritten below.
    if (channel < 0) channel = FindFreeChannel();
    if (channel < 0) return -1;

    // A sound of exactly kBlockBytes still fits in one buffer and is not streamed; one byte more
    // makes it a stream.
    const bool streamed = wave->dataLength > kBlockBytes;
    const plat::SoundBufferDesc desc{kSecondaryFlags, streamed ? kStreamBufferBytes : wave->dataLength, &wave->format};
    plat::SoundBuffer* buffer = nullptr;
    if (m_device->CreateSoundBuffer(desc, &buffer) != plat::SoundResult::ok) return -1;

    SoundChannel ch;
    ch.blockSizeKb = kBlockSizeKb;
    ch.streamed = streamed ? 1 : 0;
    ch.baseName = base;
    ch.path = path;
    ch.loopMode = loopMode;
    ch.firstPass = 1;
    ch.dataLength = wave->dataLength;

    // A stream gets only its first block here; a short sound is read whole.
    const std::uint32_t first = streamed ? kBlockBytes : wave->dataLength;
    plat::SoundLock lock;
    if (buffer->Lock(0, first, &lock) != plat::SoundResult::ok) {
        buffer->Release();
        return -1;
    }
    // The lock starts at offset 0 and is no longer than the buffer, so it does not wrap and the
    // first span is the whole of it.
    if (ReadFully(file, lock.data[0], lock.bytes[0]) != lock.bytes[0]) {
        buffer->Unlock(lock);
        buffer->Release();
        return -1;
    }
    // 0 for a sound that is not streamed.
    ch.bytesLeft = wave->dataLength - first;
    ch.format = wave->format;
    ch.dataOffset = wave->dataOffset;
    // The file does not stay open for a stream; base name, path and dataOffset remain in the
    // channel record.
    file.Close();

    if (streamed) {
        ch.currentBlock = 1;
        // Rounds up, so two full blocks and one byte make three. The sum is done in 64 bits
        // because a length near 4 GB would wrap in 32.
        ch.blockCount = static_cast<std::uint32_t>((std::uint64_t{wave->dataLength} + kBlockBytes - 1) / kBlockBytes);
        ch.fileBlockCount = ch.blockCount;
        ch.half1Pending = 1;
        ch.half2Pending = 0;
        // A loop start outside the samples means the start; it must fall on a whole frame.
        std::uint32_t start = loopStart < wave->dataLength ? loopStart : 0;
        // With a blockAlign of 4, a loopStart of 10 becomes 8, which is block 0, offset 8.
        start -= start % wave->format.blockAlign;
        ch.loopStartBlock = static_cast<std::uint16_t>(start / kBlockBytes);
        ch.loopStartOffset = start % kBlockBytes;
        ch.endReached = 0;
        ch.finalHalf = 1;
        ch.shift = 0;
    }
    buffer->Unlock(lock);
    buffer->SetFrequency(frequency);
    buffer->SetVolume(VolumeToAttenuation(volume));
    ch.volume = volume;

    // Other loop modes leave the buffer filled but not started.
    if (loopMode == -1) {
        buffer->Play(plat::kPlayLooping);
    } else if (loopMode == 1) {
        buffer->Play(streamed ? plat::kPlayLooping : 0);  // a stream's ring always wraps
    }
    ch.autoRelease = autoRelease;
    // The record goes in before the pointer, since a non-null pointer is what marks the channel as
    // held.
    m_channels[channel] = std::move(ch);
    m_buffers[channel] = buffer;
    return channel;
}

// First releases the auto-release sounds that are not playing, then takes the lowest channel
// without a buffer. A sound loaded with autoRelease but not started is reclaimed too. Returns -1
// when every channel is held.
int CSoundManager::FindFreeChannel() {
    {
        std::lock_guard guard(m_lock);
        for (unsigned i = 0; i < m_count; ++i) {
            plat::SoundBuffer* b = m_buffers[i];
            if (b == nullptr || !m_channels[i].autoRelease) continue;
            plat::DWORD status = 0;
            // When the status cannot be read, the sound is left alone.
            if (b->GetStatus(&status) != plat::SoundResult::ok || (status & plat::kStatusPlaying)) continue;
            b->Stop();
            b->Release();
            m_buffers[i] = nullptr;
        }
    }
    for (unsigned i = 0; i < m_count; ++i)
        if (m_buffers[i] == nullptr) return static_cast<int>(i);
    return -1;
}

// The caller must have checked the channel number, as Play and Stop do. An empty channel returns
// at once, without the pause.
void CSoundManager::StopBuffer(int channel, bool release, bool pause) {
    {
        std::lock_guard guard(m_lock);
        plat::SoundBuffer* b = m_buffers[channel];
        if (b == nullptr) return;
        plat::DWORD status = 0;
        if (b->GetStatus(&status) == plat::SoundResult::ok && (status & plat::kStatusPlaying)) b->Stop();
        if (release) {
            b->Release();
            m_buffers[channel] = nullptr;
        }
    }
    // Outside the locked block, so nobody waits on m_lock for these 100 ms.
    if (pause) plat::Sleep(100);
}

// With release 0 the buffer is stopped but stays on its channel, which then still counts as held.
int CSoundManager::Stop(int channel, int release, int pause) {
    if (!Holds(channel)) return 0;
    FlagScope busy(m_busy);
    // Pump calls nothing that comes back here, so no pass can be running on this thread.
    assert(!m_pumping);
    StopBuffer(channel, release != 0, pause != 0);
    return 1;
}

// An empty channel or an unreadable status counts as not playing, which also lets the wait in Play
// end.
int CSoundManager::IsPlaying(int channel) {
    if (!Holds(channel)) return 0;
    plat::DWORD status = 0;
    if (m_buffers[channel]->GetStatus(&status) != plat::SoundResult::ok) return 0;
    return (status & plat::kStatusPlaying) ? 1 : 0;
}

// Returns the previous volume, or 0 for an empty channel. The new value is recorded even when the
// device refuses it, so GetVolume reports what was last asked for.
int CSoundManager::SetVolume(int channel, int volume) {
    if (!Holds(channel)) return 0;
    SoundChannel& ch = m_channels[channel];
    const int previous = ch.volume;
    const long attenuation = VolumeToAttenuation(volume);
    const plat::SoundResult r = m_buffers[channel]->SetVolume(attenuation);
    if (r != plat::SoundResult::ok) ShowVolumeError(r, attenuation, volume);
    ch.volume = volume;
    return previous;
}

int CSoundManager::GetVolume(int channel) const { return Holds(channel) ? m_channels[channel].volume : 0; }

int CSoundManager::IsStreaming(int channel) const { return Holds(channel) ? m_channels[channel].streamed : 0; }

plat::WaveFormat CSoundManager::GetFormat(int channel) const {
    if (Holds(channel)) return m_channels[channel].format;
    // An empty channel gets a default format with 16 bits per sample, so callers need no error
    // case.
    plat::WaveFormat placeholder;
    placeholder.bitsPerSample = 16;
    return placeholder;
}
