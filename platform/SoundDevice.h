// The sound device of the sound-buffer layer: makes buffers on its mixer and, for the real
// device, plays the mix through SDL audio. The game makes one at start; a machine without sound
// output gives none, and the game then runs silent.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/SoundBuffer.h"
#include "platform/SoundFormat.h"
#include "platform/SoundMixer.h"
#include "platform/Types.h"

namespace plat {

class SoundDevice {
public:
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // How the window shares the device. There is no exclusive mode to grant here, so every
    // level is accepted; the level is kept for those who ask.
    SoundResult SetCooperativeLevel(HWND window, int level);
    int CooperativeLevel() const { return m_level; }

    // A primary buffer (kBufferPrimary) or a secondary buffer on the mixer.
    virtual SoundResult CreateSoundBuffer(const SoundBufferDesc& desc, SoundBuffer** out);

    // Stops the output and frees the device with every buffer still alive.
    void Release() { delete this; }

    SoundMixer& Mixer() { return *m_mixer; }

protected:
    SoundDevice() = default;
    virtual ~SoundDevice();

    std::unique_ptr<SoundMixer> m_mixer;  // made by the subclass once its output rate is known

private:
    int m_level = 0;
    HWND m_window = 0;
};

// For owning a device in a std::unique_ptr.
struct SoundDeviceReleaser {
    void operator()(SoundDevice* device) const { device->Release(); }
};

// The default output device, or nullptr with the reason in *error when the machine has none.
SoundDevice* CreateSoundDevice(std::string* error);

// Replaces what CreateSoundDevice makes (tests); an empty function restores the real device.
using SoundDeviceFactory = std::function<SoundDevice*(std::string* error)>;
void SetSoundDeviceFactory(SoundDeviceFactory factory);

}  // namespace plat
