// The input is a WAVE file. Its header block is parsed and checked, and the file is played on a
// sound manager over the recording device, pumped and stopped. Its last 12 bytes also choose a
// long stream (length, loop start, pump step; the sign bit of the loop start plays it once),
// whose audible bytes must be exactly the data and then the loop segment again and again, or
// the data and silence.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "media/SoundManager.h"
#include "media/WaveHeader.h"
#include "platform/Clock.h"
#include "platform/SoundRecordingDevice.h"
#include "tests/fuzz/FuzzInstall.h"
#include "tools/WaveWriter.h"

namespace {

std::uint32_t Get32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24); }

void CheckHeader(const std::uint8_t* data, std::size_t size) {
    const std::size_t n = std::min(size, kWaveHeaderBlockBytes);
    const auto h = ParseWaveHeader(std::span(data, n));
    if (!h) return;
    if (h->dataOffset < 20 || h->dataOffset > n) std::abort();
    if (std::memcmp(data + h->dataOffset - 8, "data", 4) != 0) std::abort();
    if (Get32(data + h->dataOffset - 4) != h->dataLength) std::abort();
    if (h->dataLength == 0 || h->format.blockAlign == 0 || h->dataLength % h->format.blockAlign) std::abort();
}

void PlayInput(CSoundManager& m, plat::SoundRecordingDevice& d) {
    for (const int mode : {1, -1}) {
        const int ch = m.Play("", "wave\\x.wav", 80, mode, -1, 1234, 1, 0, 0);
        for (int i = 0; i < 8; ++i) {
            d.Advance(40000);
            m.Pump();
        }
        if (ch >= 0) m.Stop(ch, 1, 0);
        if (m.IsBusy()) std::abort();
    }
}

void PlayChosenStream(CSoundManager& m, plat::SoundRecordingDevice& d, const std::uint8_t* tail) {
    const std::uint32_t length = 307202 + (Get32(tail) % 700000) / 2 * 2;
    const bool once = (Get32(tail + 4) & 0x80000000u) != 0;
    const std::uint32_t loopStart = Get32(tail + 4) & 0x7FFFFFFFu;
    const std::uint32_t step = 1000 + (Get32(tail + 8) % 300000) / 2 * 2;
    const tools::Bytes samples = tools::PatternBytes(length, Get32(tail));
    const tools::Bytes file = tools::BuildWave(plat::MakePcmFormat(22050, 1, 16), samples);
    fuzzinstall::Put("bgm/s.wav", file.data(), file.size());
    const int ch = m.Play("", "bgm\\s.wav", 100, once ? 1 : -1, -1, loopStart, 1, 0, 0);
    if (ch < 0) std::abort();
    const std::uint32_t start = loopStart < length ? loopStart & ~1u : 0;
    const std::size_t wanted = std::size_t{length} + 2 * (length - start);
    const std::size_t record = d.Records().size() - 1;
    for (int i = 0; i < 4000 && m.GetBuffer(ch) && d.Records()[record].played.size() < wanted; ++i) {
        d.Advance(step);
        m.Pump();
    }
    const auto& played = d.Records()[record].played;
    for (std::size_t i = 0; i < played.size(); ++i) {
        std::uint8_t expected = 0;
        if (i < length) {
            expected = samples[i];
        } else if (!once) {
            expected = samples[start + (i - length) % (length - start)];
        }
        if (played[i] != expected) std::abort();
    }
    if (once && m.GetBuffer(ch)) std::abort();  // a stream played once has ended
    if (m.GetBuffer(ch)) m.Stop(ch, 1, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 256 * 1024) return 0;
    static plat::DWORD now = 0;
    plat::SetFakeClock([] { return now; }, [](plat::DWORD ms) { now += ms; });
    CheckHeader(data, size);
    fuzzinstall::Root();
    std::filesystem::create_directories(fuzzinstall::Root() / "game" / "wave");
    std::filesystem::create_directories(fuzzinstall::Root() / "game" / "bgm");
    fuzzinstall::Put("wave/x.wav", data, size);
    std::unique_ptr<plat::SoundRecordingDevice, plat::SoundDeviceReleaser> device(new plat::SoundRecordingDevice);
    CSoundManager manager;
    manager.Init(0, 8, device.get());
    PlayInput(manager, *device);
    if (size >= 12) PlayChosenStream(manager, *device, data + size - 12);
    manager.Shutdown();
    return 0;
}
