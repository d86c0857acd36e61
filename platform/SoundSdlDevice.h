// The real sound device: the mixer's output played through SDL audio (16-bit stereo at the
// device's own rate), mixed in SDL's audio callback thread.
#pragma once

#include <string>

#include "platform/SoundDevice.h"

namespace plat {

class SoundSdlDevice : public SoundDevice {
public:
    // Starts SDL audio and opens the default output; nullptr with SDL's reason in *error when
    // that fails.
    static SoundSdlDevice* Open(std::string* error);

    unsigned DeviceId() const { return m_device; }

protected:
    ~SoundSdlDevice() override;

private:
    SoundSdlDevice() = default;
    static void Callback(void* user, unsigned char* stream, int len);

    unsigned m_device = 0;
};

}  // namespace plat
