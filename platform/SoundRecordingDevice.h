// A sound device without output, for tests: nothing plays by itself. The test moves the play
// cursors on with Advance, and the device records, per buffer made, every byte the cursor
// passed over and every call made on the buffer, kept after the buffer is released.
#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/SoundDevice.h"

namespace plat {

class SoundRecordingDevice : public SoundDevice {
public:
    struct Record {
        WaveFormat format;
        DWORD bytes = 0;
        DWORD flags = 0;
        std::vector<std::uint8_t> played;  // what the cursor passed over, in order
        std::vector<SoundEvent> events;    // calls made on the buffer, in order
        bool released = false;
    };

    // `outputRate` is the rate Mixer().Mix produces.
    explicit SoundRecordingDevice(DWORD outputRate = 48000);

    SoundResult CreateSoundBuffer(const SoundBufferDesc& desc, SoundBuffer** out) override;

    // Moves every playing buffer's cursor on by `bytes` of its own data (see SoundMixer::Advance).
    void Advance(DWORD bytes);

    // One record per secondary buffer made, oldest first.
    const std::deque<Record>& Records() const { return m_records; }
    // The record of a live buffer; nullptr for one this device did not make or already freed.
    const Record* RecordOf(const SoundBuffer* buffer) const;
    std::size_t LiveBuffers() const { return m_mixer->LiveBuffers(); }

protected:
    ~SoundRecordingDevice() override = default;

private:
    std::deque<Record> m_records;
    std::unordered_map<const SoundBuffer*, std::size_t> m_live;
};

}  // namespace plat
