/*
 * Assembles a WAVE file in memory from the inside out: the chunks are appended to one body, which
 * then becomes the data of the outer RIFF chunk, so its size is known when it is written. Inner
 * and outer chunks go through the same writer and follow the same size and padding rules. The
 * other functions produce sample bytes that can be passed in as the data chunk.
 */
#include "tools/WaveWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tools {
namespace {

void Put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutChunk(Bytes& out, const std::string& id, std::span<const std::uint8_t> data) {
    if (id.size() != 4) throw std::runtime_error("a chunk id has four characters: " + id);
    out.insert(out.end(), id.begin(), id.end());
    // The size leaves out the pad byte: 3 bytes of data are recorded as 3 but take up 4.
    Put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1) out.push_back(0);
}

}  // namespace

Bytes BuildWave(const plat::WaveFormat& format, std::span<const std::uint8_t> samples, const WaveLayout& layout) {
    Bytes body = {'W', 'A', 'V', 'E'};
    for (const WaveChunk& c : layout.beforeFmt) PutChunk(body, c.id, c.data);
    std::uint8_t record[plat::kWaveFormatBytes];
    plat::WriteWaveFormat(format, record);
    // The short form is the same record cut off after 16 bytes, which drops the extra-size word.
    PutChunk(body, "fmt ", std::span(record, layout.fmtWithExtraSize ? plat::kWaveFormatBytes : 16));
    for (const WaveChunk& c : layout.beforeData) PutChunk(body, c.id, c.data);
    PutChunk(body, "data", samples);
    Bytes out;
    // The 8 bytes are the outer id and size. The body is always even, as its chunks are padded, so
    // no outer pad follows.
    out.reserve(body.size() + 8);
    PutChunk(out, "RIFF", body);
    return out;
}

Bytes Pcm16Bytes(std::span<const std::int16_t> samples) {
    Bytes out;
    out.reserve(samples.size() * 2);
    for (const std::int16_t s : samples) {
        out.push_back(static_cast<std::uint8_t>(s & 0xFF));
        out.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
    }
    return out;
}

Bytes SineBytes(const plat::WaveFormat& format, std::uint32_t frames, double hz, double amplitude) {
    Bytes out;
    out.reserve(static_cast<std::size_t>(frames) * format.blockAlign);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The phase is computed from i each time, so rounding errors don't build up over a long
        // tone.
        const double v = amplitude * std::sin(2.0 * std::numbers::pi * hz * i / format.samplesPerSec);
        for (int c = 0; c < format.channels; ++c) {
            if (format.bitsPerSample == 16) {
                const auto s = static_cast<std::int16_t>(std::lround(v));
                out.push_back(static_cast<std::uint8_t>(s & 0xFF));
                out.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
            } else {
                // 8-bit samples are unsigned around 128. A peak of 32767 rounds to 128 + 128 =
                // 256, which the clamp brings back to 255.
                out.push_back(static_cast<std::uint8_t>(std::clamp<long>(128 + std::lround(v / 256.0), 0, 255)));
            }
        }
    }
    return out;
}

Bytes PatternBytes(std::uint32_t bytes, std::uint32_t seed) {
    Bytes out(bytes);
    for (std::uint32_t i = 0; i < bytes; i += 2) {
        std::uint32_t h = (i / 2 + 1) * 2654435761u ^ (seed * 40503u);
        // Folds the high bits into the low 16, the only ones stored.
        h ^= h >> 15;
        out[i] = static_cast<std::uint8_t>(h);
        // An odd length ends with the low byte of its last sample.
        if (i + 1 < bytes) out[i + 1] = static_cast<std::uint8_t>(h >> 8);
    }
    return out;
}

}  // namespace tools
