#include "media/WaveHeader.h"

#include <cstring>

#include "platform/LittleEndian.h"

namespace {

constexpr std::size_t kChunkHeader = 8;
constexpr std::uint32_t kPcmRecordBytes = 16;

bool IsId(const std::uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

struct Chunk {
    std::uint64_t header;  // where its 8-byte header starts
    std::uint32_t size;    // bytes of data after the header
    std::uint64_t Data() const { return header + kChunkHeader; }
    std::uint64_t End() const { return Data() + size + (size & 1); }  // with the pad byte
};

// The first chunk with the id whose header starts at or after `from` and lies before `end`
// (the parent's end) and inside the block.
std::optional<Chunk> FindChunk(std::span<const std::uint8_t> block, std::uint64_t from, std::uint64_t end,
                               const char* id) {
    std::uint64_t pos = from;
    while (pos + kChunkHeader <= end && pos + kChunkHeader <= block.size()) {
        const Chunk c{pos, le::Get32(block.data() + pos + 4)};
        if (IsId(block.data() + pos, id)) return c;
        pos = c.End();
    }
    return std::nullopt;
}

// The "RIFF" chunk of form "WAVE" among the top-level chunks.
std::optional<Chunk> FindWaveRiff(std::span<const std::uint8_t> block) {
    std::uint64_t pos = 0;
    while (auto riff = FindChunk(block, pos, UINT64_MAX, "RIFF")) {
        if (riff->size >= 4 && riff->Data() + 4 <= block.size() && IsId(block.data() + riff->Data(), "WAVE"))
            return riff;
        pos = riff->End();
    }
    return std::nullopt;
}

}  // namespace

std::optional<WaveHeader> ParseWaveHeader(std::span<const std::uint8_t> block) {
    const auto riff = FindWaveRiff(block);
    if (!riff) return std::nullopt;
    const std::uint64_t riffEnd = riff->Data() + riff->size;
    const auto fmt = FindChunk(block, riff->Data() + 4, riffEnd, "fmt ");
    if (!fmt || fmt->size < kPcmRecordBytes || fmt->Data() + kPcmRecordBytes > block.size()) return std::nullopt;

    std::uint8_t record[plat::kWaveFormatBytes] = {};
    const bool hasExtra = fmt->size >= plat::kWaveFormatBytes && fmt->Data() + plat::kWaveFormatBytes <= block.size();
    std::memcpy(record, block.data() + fmt->Data(), hasExtra ? plat::kWaveFormatBytes : kPcmRecordBytes);
    WaveHeader h;
    h.format = plat::ReadWaveFormat(record);

    const auto data = FindChunk(block, fmt->End(), riffEnd, "data");
    if (!data || data->Data() > UINT32_MAX) return std::nullopt;
    h.dataOffset = static_cast<std::uint32_t>(data->Data());
    h.dataLength = data->size;
    if (h.dataLength == 0 || h.format.blockAlign == 0 || h.dataLength % h.format.blockAlign != 0) return std::nullopt;
    return h;
}
