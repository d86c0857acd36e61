// A sound manager on the recording device, with its files in a throw-away install folder and a
// fake clock (sleeps cost no time; a test may make them move the play cursors on), for the
// sound and music tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/SoundManager.h"
#include "platform/Clock.h"
#include "platform/SoundRecordingDevice.h"
#include "tests/support/InstallFolders.h"
#include "tools/WaveWriter.h"

namespace soundtest {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint32_t kHalf = CSoundManager::kBlockBytes;

inline plat::WaveFormat Mono16(std::uint32_t rate = 22050) { return plat::MakePcmFormat(rate, 1, 16); }
inline plat::WaveFormat Mono8(std::uint32_t rate = 22050) { return plat::MakePcmFormat(rate, 1, 8); }

class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetFakeClock([this] { return m_now; },
                           [this](plat::DWORD ms) {
                               m_now += ms;
                               m_sleeps.push_back(ms);
                               if (onSleep) onSleep(ms);
                           });
        device.reset(new plat::SoundRecordingDevice(48000));
        ASSERT_EQ(1, manager.Init(0, 8, device.get()));
    }
    void TearDown() override {
        manager.Shutdown();
        onSleep = nullptr;
        plat::SetFakeClock({}, {});
    }

    // Writes a WAVE file of the samples at the game name ("wave\x.wav").
    void PutWave(const std::string& name, const plat::WaveFormat& format, const Bytes& samples,
                 const tools::WaveLayout& layout = {}) {
        install.Put(testsupport::InstallFolders::hdd, name, tools::BuildWave(format, samples, layout));
    }
    void PutRaw(const std::string& name, const Bytes& bytes) {
        install.Put(testsupport::InstallFolders::hdd, name, bytes);
    }

    // The record of the buffer made last.
    const plat::SoundRecordingDevice::Record& LastRecord() const { return device->Records().back(); }
    const plat::SoundRecordingDevice::Record* RecordOf(int channel) const {
        return device->RecordOf(manager.GetBuffer(channel));
    }

    // Plays on: moves the cursors on by `step` bytes and pumps, `times` times or until the
    // channel is free.
    void PlayOn(int channel, std::uint32_t step, int times) {
        for (int i = 0; i < times && manager.GetBuffer(channel); ++i) {
            device->Advance(step);
            manager.Pump();
        }
    }

    testsupport::InstallFolders install;
    std::unique_ptr<plat::SoundRecordingDevice, plat::SoundDeviceReleaser> device;
    CSoundManager manager;
    std::function<void(plat::DWORD)> onSleep;
    std::vector<plat::DWORD> m_sleeps;
    plat::DWORD m_now = 1000;
};

}  // namespace soundtest
