/*
 * Records what happens to secondary buffers on a mixer that no audio thread drives. Each buffer
 * gets a record at creation; its observer appends the calls, and Advance appends the bytes passed
 * over. A map from live buffers to record indexes ties the two together.
 */
#include "platform/SoundRecordingDevice.h"

#include <memory>

namespace plat {

SoundRecordingDevice::SoundRecordingDevice(DWORD outputRate) { m_mixer = std::make_unique<SoundMixer>(outputRate); }

SoundResult SoundRecordingDevice::CreateSoundBuffer(const SoundBufferDesc& desc, SoundBuffer** out) {
    const SoundResult r = SoundDevice::CreateSoundBuffer(desc, out);
    if (r != SoundResult::ok || (*out)->IsPrimary()) return r;
    SoundBuffer* buffer = *out;
    const std::size_t index = m_records.size();
    Record& rec = m_records.emplace_back();
    rec.format = buffer->Format();
    rec.bytes = buffer->Bytes();
    rec.flags = buffer->Flags();
    m_live[buffer] = index;
    buffer->SetObserver([this, index, buffer](const SoundEvent& e) {
        Record& r = m_records[index];
        r.events.push_back(e);
        if (e.kind == SoundEventKind::release) {
            r.released = true;
            // The record stays, but the address must go: a later buffer may be allocated at the
            // same place and needs its own record.
            m_live.erase(buffer);
        }
    });
    return r;
}

void SoundRecordingDevice::Advance(DWORD bytes) {
    // This sink runs under the mixer's lock and touches only this device's own records.
    m_mixer->Advance(bytes, [this](const SoundBuffer& b, const std::uint8_t* data, std::size_t n) {
        const auto it = m_live.find(&b);
        if (it == m_live.end()) return;
        auto& played = m_records[it->second].played;
        played.insert(played.end(), data, data + n);
    });
}

const SoundRecordingDevice::Record* SoundRecordingDevice::RecordOf(const SoundBuffer* buffer) const {
    const auto it = m_live.find(buffer);
    return it == m_live.end() ? nullptr : &m_records[it->second];
}

}  // namespace plat
