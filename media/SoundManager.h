// CSoundManager plays every sound of the game (effects, voices, the options' sound test and the
// music) on a fixed number of channels, each holding at most one sound buffer. A WAVE file is
// found through the data-file lookup and parsed from its first 32 KB; up to 300 KB of samples
// are loaded whole, anything longer streams through a ring of two 300 KB halves that Pump
// refills from the file, the half that is not playing at a time.
//
// Main thread only. There is no sound thread of the game's own: the main window's tick, the
// effect waits, busy loops and the end of every Play call Pump. The busy and pump flags keep a
// pump pass out of Play and Stop.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "media/SoundManagerChannel.h"
#include "platform/SoundBuffer.h"
#include "platform/SoundDevice.h"
#include "platform/SoundFormat.h"
#include "platform/Types.h"

class CSoundManager {
public:
    static constexpr std::uint32_t kBlockBytes = 300 * 1024;  // one half of a stream's ring
    static constexpr std::uint32_t kStreamBufferBytes = 2 * kBlockBytes;
    static constexpr std::uint32_t kBlockSizeKb = 300;
    // Volume control, frequency control, mixed in software.
    static constexpr plat::DWORD kSecondaryFlags =
        plat::kBufferCtrlVolume | plat::kBufferCtrlFrequency | plat::kBufferLocSoftware;

    CSoundManager() = default;
    ~CSoundManager();  // shuts down when still initialised
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // With no device given the manager opens the default one and owns it; without one it says
    // so once on standard error and stays uninitialised, so every later call does nothing.
    // A device handed in is used as it is and never released. 1 when initialised.
    int Init(plat::HWND window, unsigned channelCount, plat::SoundDevice* device);
    // Stops and releases every channel (100 ms pause after each that held a sound), then the
    // primary buffer and an owned device.
    void Shutdown();

    // Plays path (looked up as base + path) at volume 0..100 and returns the channel used, or
    // -1. loopMode -1 loops (a stream from loopStart, in bytes of samples), 1 plays once, any
    // other value loads without starting. channel -1 takes a free channel; a named one first
    // waits, pumping, while its sound plays (unless noWait) and is then freed. frequency 0
    // keeps the file's rate. autoRelease lets the finished buffer be reclaimed.
    int Play(const char* base, const char* path, int volume, int loopMode, int channel, std::uint32_t loopStart,
             int autoRelease, plat::DWORD frequency, int noWait);
    // Stops the channel's sound; with release the channel is freed, with pause 100 ms follow.
    int Stop(int channel, int release, int pause);
    int IsPlaying(int channel);
    // Returns the previous volume.
    int SetVolume(int channel, int volume);
    int GetVolume(int channel) const;
    // Refills the streams' idle halves and ends finished streams; 1 when a pass ran.
    int Pump();

    int IsStreaming(int channel) const;
    // For a free channel a placeholder format of 16 bits per sample.
    plat::WaveFormat GetFormat(int channel) const;

    bool IsInitialised() const { return m_initialised != 0; }
    unsigned GetChannelCount() const { return m_count; }
    plat::SoundDevice* GetDevice() const { return m_device; }
    // The channel's buffer, nullptr when free.
    plat::SoundBuffer* GetBuffer(int channel) const;
    int IsBusy() const { return m_busy; }
    // The missing-device notice is given once per program; tests start over with this.
    static void ResetNoDeviceNotice();

    // One getter and setter per channel field. Getters of an invalid or free channel give 0,
    // except the pending flags, the final half, the first-pass and auto-release flags, the bytes
    // left, the data length and the data offset (1) and the block size (300); setters do nothing.
    int GetFinalHalf(int channel) const;
    void SetFinalHalf(int channel, int value);
    int GetStreamed(int channel) const;
    void SetStreamed(int channel, int value);
    int GetHalf1Pending(int channel) const;
    void SetHalf1Pending(int channel, int value);
    int GetHalf2Pending(int channel) const;
    void SetHalf2Pending(int channel, int value);
    std::uint32_t GetBlockCount(int channel) const;
    void SetBlockCount(int channel, std::uint32_t value);
    std::uint32_t GetCurrentBlock(int channel) const;
    void SetCurrentBlock(int channel, std::uint32_t value);
    std::uint32_t GetValidBytes(int channel) const;
    void SetValidBytes(int channel, std::uint32_t value);
    int GetLoopMode(int channel) const;
    void SetLoopMode(int channel, int value);
    std::string GetPath(int channel) const;
    void SetPath(int channel, const std::string& value);
    std::string GetBaseName(int channel) const;
    void SetBaseName(int channel, const std::string& value);
    int GetEndReached(int channel) const;
    void SetEndReached(int channel, int value);
    int GetLoopStartBlock(int channel) const;
    void SetLoopStartBlock(int channel, int value);
    std::uint32_t GetLoopStartOffset(int channel) const;
    void SetLoopStartOffset(int channel, std::uint32_t value);
    std::uint32_t GetBlockSize(int channel) const;
    void SetBlockSize(int channel, std::uint32_t value);
    std::uint32_t GetShift(int channel) const;
    void SetShift(int channel, std::uint32_t value);
    std::uint32_t GetFileBlockCount(int channel) const;
    void SetFileBlockCount(int channel, std::uint32_t value);
    std::uint32_t GetDataOffset(int channel) const;
    void SetDataOffset(int channel, std::uint32_t value);
    void SetFormat(int channel, const plat::WaveFormat& value);
    std::uint32_t GetBytesLeft(int channel) const;
    void SetBytesLeft(int channel, std::uint32_t value);
    std::uint32_t GetDataLength(int channel) const;
    void SetDataLength(int channel, std::uint32_t value);
    int GetFirstPass(int channel) const;
    void SetFirstPass(int channel, int value);
    int GetAutoRelease(int channel) const;
    void SetAutoRelease(int channel, int value);

private:
    bool Holds(int channel) const;  // initialised, a valid number and a buffer there
    bool ValidChannel(int channel) const { return channel >= 0 && static_cast<unsigned>(channel) < m_count; }
    template <class T>
    T Field(int channel, T SoundChannel::*member, T fallback) const;
    template <class T>
    void SetField(int channel, T SoundChannel::*member, T value);

    // Play's loading part, under the busy flag: the channel used or -1.
    int Load(const std::string& base, const std::string& path, int volume, int loopMode, int channel,
             std::uint32_t loopStart, int autoRelease, plat::DWORD frequency);
    int FindFreeChannel();
    // Stops the channel's buffer (and with release frees the channel) under the lock.
    void StopBuffer(int channel, bool release, bool pause);

    // Pump's work on one channel, and its steps.
    void PumpChannel(int channel);
    bool EndOfStream(int channel, int playingHalf, plat::DWORD cursor, plat::DWORD lastCursor);
    void Refill(int channel, int playingHalf);
    void FillSilence(plat::SoundBuffer& buffer, std::uint32_t offset, std::uint32_t bytes) const;
    void SilenceBehindCursor(int channel, int playingHalf);

    int m_busy = 0;
    std::mutex m_lock;  // serialises stopping and releasing a channel's buffer
    int m_pumping = 0;
    std::vector<SoundChannel> m_channels;
    int m_ownsDevice = 0;
    int m_initialised = 0;
    plat::SoundBuffer* m_primary = nullptr;
    plat::SoundDevice* m_device = nullptr;
    unsigned m_count = 0;
    std::vector<plat::SoundBuffer*> m_buffers;  // nullptr: the channel is free
};

// The game's one sound manager, made by the main window; nullptr before and after.
extern CSoundManager* g_soundManager;

// A volume 0..100 as the attenuation set on a buffer, in hundredths of a decibel: silent up to
// 11, then falling steps to full level at 96 and above. Values outside 0..100 count as the
// nearest end.
long VolumeToAttenuation(int volume);
