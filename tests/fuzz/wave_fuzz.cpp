// The input is a WAVE file. Its header block is parsed and checked, and the file is played on a
// sound manager over the recording device, pumped and stopped. An input that ends with "strm"
// and 12 more bytes also chooses a long stream (length, loop start, pump step; the sign bit of
// the loop start plays it once), whose audible bytes must be exactly the data and then the loop
// segment again and again, or the data and silence. A stream moves a megabyte or more through
// the sound buffers, so only the inputs that ask for one play it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "media/SoundManager.h"
#include "media/WaveHeader.h"
#include "platform/Clock.h"
#include "platform/LittleEndian.h"
#include "platform/SoundRecordingDevice.h"
#include "tests/fuzz/FuzzInstall.h"
#include "tools/WaveWriter.h"

namespace {

void CheckHeader(const std::uint8_t* data, std::size_t size) {
    const std::size_t n = std::min(size, kWaveHeaderBlockBytes);
    const auto h = ParseWaveHeader(std::span(data, n));
    if (!h) return;
    if (h->dataOffset < 20 || h->dataOffset > n) std::abort();
    if (std::memcmp(data + h->dataOffset - 8, "data", 4) != 0) std::abort();
    if (le::Get32(data + h->dataOffset - 4) != h->dataLength) std::abort();
    if (h->dataLength == 0 || h->format.blockAlign == 0 || h->dataLength % h->format.blockAlign) std::abort();
}

void PlayInput(CSoundManager& m, plat::SoundRecordingDevice& d) {
    for (const int mode : {1, -1}) {
        const int ch = m.Play("", "wave\\x.wav", 80, mode, -1, 1234, 1, 0, 0);
        // What plays is not looked at here, so the cursors move on without a record.
        for (int i = 0; i < 8; ++i) {
            d.Mixer().Advance(40000, [](const plat::SoundBuffer&, const std::uint8_t*, std::size_t) {});
            m.Pump();
        }
        if (ch >= 0) m.Stop(ch, 1, 0);
        if (m.IsBusy()) std::abort();
    }
}

constexpr std::uint32_t kHalf = CSoundManager::kBlockBytes;
constexpr std::uint32_t kShortest = kHalf + 2;
constexpr std::uint32_t kLongest = kShortest + 400000;  // up to three blocks
constexpr char kStreamMark[] = "strm";
constexpr std::size_t kStreamTail = 16;  // the mark and three u32

// The file of every chosen stream: the longest one, whose "data" chunk is told per input how
// many of its samples count (the rest is trailing bytes). Built once and shared with the data
// files without a copy; no file is open between two inputs.
struct StreamFile {
    std::shared_ptr<std::vector<std::uint8_t>> bytes;
    std::size_t dataLengthAt = 0;
    const std::uint8_t* Samples() const { return bytes->data() + dataLengthAt + 4; }
};
const StreamFile& TheStreamFile() {
    static const StreamFile file = [] {
        StreamFile f;
        f.bytes = std::make_shared<std::vector<std::uint8_t>>(
            tools::BuildWave(plat::MakePcmFormat(22050, 1, 16), tools::PatternBytes(kLongest, 7)));
        f.dataLengthAt = f.bytes->size() - kLongest - 4;
        if (std::memcmp(f.bytes->data() + f.dataLengthAt - 4, "data", 4) != 0) std::abort();
        return f;
    }();
    return file;
}

// Checks the bytes a stream's cursor passes over as they come: the data, then the loop segment
// again and again, or silence after a stream played once.
struct StreamCheck {
    const std::uint8_t* samples;
    std::size_t length, start;
    bool once;
    std::size_t at = 0;  // bytes passed so far

    void Take(const std::uint8_t* p, std::size_t n) {
        static const std::vector<std::uint8_t> silence(kLongest);
        while (n > 0) {
            const std::uint8_t* want;
            std::size_t k;
            if (at < length) {
                want = samples + at;
                k = std::min(n, length - at);
            } else if (once) {
                want = silence.data();
                k = std::min(n, silence.size());
            } else {
                const std::size_t pos = start + (at - length) % (length - start);
                want = samples + pos;
                k = std::min(n, length - pos);
            }
            if (std::memcmp(p, want, k) != 0) std::abort();
            p += k;
            n -= k;
            at += k;
        }
    }
};

void PlayChosenStream(CSoundManager& m, plat::SoundRecordingDevice& d, const std::uint8_t* tail) {
    const std::uint32_t length = kShortest + (le::Get32(tail) % (kLongest - kShortest)) / 2 * 2;
    const bool once = (le::Get32(tail + 4) & 0x80000000u) != 0;
    // Mostly inside the samples, where the loop start shapes the stream; now and then past them.
    const std::uint32_t loopStart = (le::Get32(tail + 4) & 0x7FFFFFFFu) % (length + length / 4);
    const std::uint32_t step = 1000 + (le::Get32(tail + 8) % 300000) / 2 * 2;
    const StreamFile& file = TheStreamFile();
    le::Put32(file.bytes->data() + file.dataLengthAt, length);
    fuzzinstall::Put("bgm/s.wav", file.bytes);
    const int ch = m.Play("", "bgm\\s.wav", 100, once ? 1 : -1, -1, loopStart, 1, 0, 0);
    if (ch < 0) std::abort();
    const std::uint32_t start = loopStart < length ? loopStart & ~1u : 0;
    StreamCheck check{file.Samples(), length, start, once};
    // The data, one loop segment and what follows the second wrap: a whole segment when it is
    // short, else a half, which the grid shifted by the wrap fills.
    const std::size_t segment = length - start;
    const std::size_t wanted = std::size_t{length} + segment + std::min<std::size_t>(segment, kHalf + 2);
    const plat::SoundBuffer* buffer = m.GetBuffer(ch);
    for (int i = 0; i < 4000 && m.GetBuffer(ch) && check.at < wanted; ++i) {
        d.Mixer().Advance(step, [&](const plat::SoundBuffer& b, const std::uint8_t* p, std::size_t n) {
            if (&b == buffer) check.Take(p, n);
        });
        m.Pump();
    }
    if (once && m.GetBuffer(ch)) std::abort();  // a stream played once has ended
    if (m.GetBuffer(ch)) m.Stop(ch, 1, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 256 * 1024) return 0;
    static plat::DWORD now = 0;
    static const bool clock = [] {
        plat::SetFakeClock([] { return now; }, [](plat::DWORD ms) { now += ms; });
        return true;
    }();
    (void)clock;
    CheckHeader(data, size);
    fuzzinstall::Put("wave/x.wav", data, size);
    std::unique_ptr<plat::SoundRecordingDevice, plat::SoundDeviceReleaser> device(new plat::SoundRecordingDevice);
    CSoundManager manager;
    manager.Init(0, 8, device.get());
    PlayInput(manager, *device);
    if (size >= kStreamTail && std::memcmp(data + size - kStreamTail, kStreamMark, 4) == 0)
        PlayChosenStream(manager, *device, data + size - kStreamTail + 4);
    manager.Shutdown();
    return 0;
}
