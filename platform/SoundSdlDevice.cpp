/*
 * Opens the default SDL output and feeds it from the mixer. Open builds the device in a fixed
 * order, the callback then pulls blocks from the mixer on SDL's thread, and the destructor ends
 * the callbacks before the mixer goes away.
 */
#include "platform/SoundSdlDevice.h"

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace plat {
namespace {

constexpr int kWantedRate = 48000;
constexpr int kPeriodFrames = 1024;  // about 21 ms at 48 kHz

}  // namespace

SoundSdlDevice* SoundSdlDevice::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SoundSdlDevice, SoundDeviceReleaser> device(new SoundSdlDevice);
    SDL_AudioSpec want{};
    want.freq = kWantedRate;
    want.format = AUDIO_S16SYS;
    want.channels = SoundMixer::kOutputChannels;
    want.samples = kPeriodFrames;
    want.callback = &SoundSdlDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // The rate may follow the device; format and channels stay ours, SDL converts if needed.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        if (error) *error = SDL_GetError();
        // The device still has id 0, so its destructor leaves SDL alone and the subsystem is shut
        // down here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->m_mixer = std::make_unique<SoundMixer>(static_cast<DWORD>(have.freq));
    device->m_device = id;
    // SDL opens devices paused. Unpausing comes last because the callback uses m_mixer, which
    // needs the rate SDL granted.
    SDL_PauseAudioDevice(id, 0);
    return device.release();
}

SoundSdlDevice::~SoundSdlDevice() {
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);  // waits for a running callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SoundSdlDevice::Callback(void* user, unsigned char* stream, int len) {
    auto* self = static_cast<SoundSdlDevice*>(user);
    // A frame is two 16-bit samples, so 4096 bytes make 1024 frames.
    const std::size_t frames = static_cast<std::size_t>(len) / (sizeof(std::int16_t) * SoundMixer::kOutputChannels);
    self->m_mixer->Mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

}  // namespace plat
