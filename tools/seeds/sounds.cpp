// Seeds of wave_fuzz: small WAVE files of each playable format, files with extra and odd-sized
// chunks, an 18-byte format record, broken ones, and inputs whose last 16 bytes ("strm" and
// three u32) ask for a long stream (see the fuzz target).
#include <cstring>

#include "tools/FileRegistry.h"
#include "tools/WaveWriter.h"

namespace {

// The target plays 307,202 + the length value (even, below 400,000) bytes of samples and
// pumps every 1,000 + the step value bytes.
tools::Bytes StreamTail(tools::Bytes b, std::uint32_t length, std::uint32_t loopStart, std::uint32_t step) {
    b.insert(b.end(), {'s', 't', 'r', 'm'});
    for (const std::uint32_t v : {length - 307202, loopStart, step - 1000})
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return b;
}

}  // namespace

static tools::RegisterSeeds reg("sounds", [](const std::filesystem::path& root) {
    const auto dir = root / "wave_fuzz";
    const auto mono16 = plat::MakePcmFormat(22050, 1, 16);
    const auto stereo8 = plat::MakePcmFormat(11025, 2, 8);
    const tools::Bytes samples = tools::PatternBytes(600);
    tools::WriteFileBytes(dir / "mono16", tools::BuildWave(mono16, samples));
    tools::WriteFileBytes(dir / "stereo8", tools::BuildWave(stereo8, samples));
    tools::WriteFileBytes(dir / "stereo16", tools::BuildWave(plat::MakePcmFormat(44100, 2, 16), samples));
    tools::WaveLayout odd;
    odd.beforeFmt.push_back({"JUNK", tools::Bytes(3, 1)});
    odd.beforeData.push_back({"LIST", tools::Bytes(11, 'L')});
    odd.fmtWithExtraSize = true;
    tools::WriteFileBytes(dir / "odd_chunks", tools::BuildWave(mono16, samples, odd));
    tools::Bytes cut = tools::BuildWave(mono16, samples);
    cut.resize(40);
    tools::WriteFileBytes(dir / "cut", cut);
    tools::Bytes floats = tools::BuildWave(plat::WaveFormat{3, 1, 22050, 88200, 4, 32, 0}, samples);
    tools::WriteFileBytes(dir / "float", floats);
    tools::WriteFileBytes(dir / "stream_once", StreamTail(tools::BuildWave(mono16, samples), 700002, 0, 90000));
    tools::WriteFileBytes(dir / "stream_loop", StreamTail(tools::BuildWave(mono16, samples), 700000, 407150, 30000));
    tools::WriteFileBytes(dir / "stream_exact", StreamTail(tools::BuildWave(mono16, samples), 614400, 307200, 250000));
});
