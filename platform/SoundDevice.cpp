/*
 * Hands out sound devices, either from a replaceable factory or the SDL one, and forwards buffer
 * creation to the mixer the subclass has made by then.
 */
#include "platform/SoundDevice.h"

#include <mutex>

#include "platform/SoundSdlDevice.h"

namespace plat {
namespace {

std::mutex g_factoryLock;
SoundDeviceFactory g_factory;

}  // namespace

SoundDevice::~SoundDevice() = default;

SoundResult SoundDevice::SetCooperativeLevel(HWND window, int level) {
    m_window = window;
    m_level = level;
    return SoundResult::ok;
}

SoundResult SoundDevice::CreateSoundBuffer(const SoundBufferDesc& desc, SoundBuffer** out) {
    return m_mixer->CreateBuffer(desc, out);
}

SoundDevice* CreateSoundDevice(std::string* error) {
    SoundDeviceFactory factory;
    {
        // The factory is copied out so it runs without the lock; one that called
        // SetSoundDeviceFactory would otherwise deadlock.
        std::lock_guard guard(g_factoryLock);
        factory = g_factory;
    }
    if (factory) return factory(error);
    return SoundSdlDevice::Open(error);
}

void SetSoundDeviceFactory(SoundDeviceFactory factory) {
    std::lock_guard guard(g_factoryLock);
    g_factory = std::move(factory);
}

}  // namespace plat
