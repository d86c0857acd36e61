// Reading the header block of WAVE files: where the samples are, and which files are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "media/WaveHeader.h"
#include "tools/WaveWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The parser gets at most the first kWaveHeaderBlockBytes of the file, so a chunk header beyond
// that block cannot be found even when the file has it. A shorter file is passed whole, which
// keeps the span inside the vector.
std::optional<WaveHeader> Parse(const Bytes& file) {
    const std::size_t n = std::min(file.size(), kWaveHeaderBlockBytes);
    return ParseWaveHeader(std::span(file.data(), n));
}

// Writes the value low byte first, as RIFF sizes are stored: 999 becomes E7 03 00 00. The at()
// call throws if an offset runs past the file.
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) b.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

const plat::WaveFormat kMono16 = plat::MakePcmFormat(22050, 1, 16);
const plat::WaveFormat kStereo16 = plat::MakePcmFormat(44100, 2, 16);

TEST(SoundWave, FindsTheSamplesPastOtherChunksAndTheirPadBytes) {
    const Bytes samples = tools::PatternBytes(4000);
    const struct {
        const char* what;
        tools::WaveLayout layout;
        // The plain offset is 12 for the RIFF header, 8 + 16 for fmt and 8 for the data header, 44
        // in all. An odd chunk takes a pad byte its size field does not count: a LIST of 11 bytes
        // fills 8 + 11 + 1 = 20, so the samples move to 64.
        std::uint32_t offset;
    } cases[] = {
        {"plain", {}, 44},
        {"18-byte fmt", {{}, {}, true}, 46},
        {"odd LIST before data", {{}, {{"LIST", Bytes(11, 'L')}}, false}, 44 + 8 + 12},
        {"odd chunks before fmt and data",
         {{{"JUNK", Bytes(3, 0)}}, {{"LIST", Bytes(1, 1)}, {"fact", Bytes(4, 2)}}, false},
         44 + 12 + 10 + 12},
        {"data header ending at 32 KB", {{}, {{"JUNK", Bytes(32768 - 44 - 8, 0)}}, false}, 32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes file = tools::BuildWave(kStereo16, samples, c.layout);
        const auto h = Parse(file);
        ASSERT_TRUE(h.has_value());
        EXPECT_EQ(kStereo16, h->format);
        EXPECT_EQ(c.offset, h->dataOffset);
        EXPECT_EQ(samples.size(), h->dataLength);
        // Compares against the whole file, not the block the parser saw, because the samples may
        // start right at the end of that block.
        EXPECT_EQ(0, std::memcmp(file.data() + h->dataOffset, samples.data(), 64));
    }
}

// The fmt body fills bytes 20 to 35, so a reader that expects an extra size after it would take
// 'd' and 'a' from bytes 36 and 37 and get 0x6164.
TEST(SoundWave, ASixteenByteFmtTakesNothingFromTheNextChunkAsExtraSize) {
    const Bytes file = tools::BuildWave(kMono16, tools::PatternBytes(100));
    const auto h = Parse(file);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(0, h->format.extraSize) << "'da' of the data chunk is not extra size";
}

TEST(SoundWave, RefusesBrokenAndMisplacedChunks) {
    // Offsets used by the edits below: RIFF size at 4, fmt size at 16, block align at 32, data id
    // at 36, data size at 40, samples from 44.
    const Bytes good = tools::BuildWave(kMono16, tools::PatternBytes(1000));
    struct Case {
        const char* what;
        Bytes file;
    };
    std::vector<Case> cases;
    auto edit = [&](const char* what, auto change) {
        // Each case starts from its own copy of the good file, so a refusal can come only from
        // that one change.
        Bytes b = good;
        change(b);
        cases.push_back({what, b});
    };
    edit("not RIFF", [](Bytes& b) { std::memcpy(b.data(), "RIFX", 4); });
    edit("not WAVE", [](Bytes& b) { std::memcpy(b.data() + 8, "AVI ", 4); });
    edit("no fmt", [](Bytes& b) { std::memcpy(b.data() + 12, "fmtx", 4); });
    edit("fmt too short", [](Bytes& b) { Set32(b, 16, 14); });
    edit("no data", [](Bytes& b) { std::memcpy(b.data() + 36, "date", 4); });
    edit("empty data", [](Bytes& b) { Set32(b, 40, 0); });
    edit("odd data of 16-bit samples", [](Bytes& b) { Set32(b, 40, 999); });
    // A RIFF size of 28 ends the chunk at 8 + 28 = 36, exactly where the data chunk begins.
    edit("data outside the RIFF chunk", [](Bytes& b) { Set32(b, 4, 4 + 24); });
    edit("zero block align", [](Bytes& b) {
        b[32] = 0;
        b[33] = 0;
    });
    edit("cut inside the fmt chunk", [](Bytes& b) { b.resize(30); });
    edit("cut inside the data header", [](Bytes& b) { b.resize(42); });
    {
        tools::WaveLayout late;
        // The length 32717 is odd, so a pad byte follows and the data header ends at 44 + 8 +
        // 32717 + 1 = 32770.
        late.beforeData.push_back({"JUNK", Bytes(32768 - 44 - 7, 0)});  // data header ends past 32 KB
        cases.push_back({"data after 32 KB", tools::BuildWave(kMono16, tools::PatternBytes(100), late)});
    }
    // In 32-bit arithmetic the end of this chunk, 20 + 0xFFFFFFF0, would wrap round to 4 and seem
    // to lie inside the file.
    edit("fmt size running off", [](Bytes& b) { Set32(b, 16, 0xFFFFFFF0u); });
    for (const auto& c : cases) EXPECT_FALSE(Parse(c.file).has_value()) << c.what;
}

TEST(SoundWave, FormatCheckOfTheSoundLayer) {
    // The rate limits 100 and 100000 are themselves playable. The last rows are filled in by hand
    // to break one derived field at a time: mono 16-bit needs a block align of 2 and, at 22050, a
    // byte rate of 44100.
    const struct {
        plat::WaveFormat format;
        bool playable;
    } cases[] = {
        {plat::MakePcmFormat(22050, 1, 16), true},
        {plat::MakePcmFormat(11025, 2, 8), true},
        {plat::MakePcmFormat(100, 1, 8), true},
        {plat::MakePcmFormat(100000, 2, 16), true},
        {plat::MakePcmFormat(99, 1, 16), false},
        {plat::MakePcmFormat(100001, 1, 16), false},
        {plat::MakePcmFormat(22050, 3, 16), false},
        {plat::MakePcmFormat(22050, 1, 24), false},
        {plat::WaveFormat{0xFFFE, 1, 22050, 44100, 2, 16, 22}, false},  // extensible
        {plat::WaveFormat{1, 1, 22050, 44100, 4, 16, 0}, false},        // block align wrong
        {plat::WaveFormat{1, 1, 22050, 22050, 2, 16, 0}, false},        // byte rate wrong
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.playable, plat::IsPlayablePcm(c.format))
            << c.format.channels << " x " << c.format.bitsPerSample << " bits at " << c.format.samplesPerSec;
}

}  // namespace
