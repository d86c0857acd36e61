#include "tools/LzssEncoder.h"

#include <algorithm>
#include <vector>

#include "media/LzssDecoder.h"
#include "media/PackFileFormat.h"

namespace tools {
namespace {

constexpr std::size_t kRing = CLzssDecoder::kRingSize;
constexpr std::size_t kPrefix = CLzssDecoder::kRingStart;  // zero bytes before the data
constexpr std::size_t kMinMatch = CLzssDecoder::kMinMatch;
constexpr std::size_t kMaxMatch = CLzssDecoder::kMaxMatch;
// Stay one short of a full ring: the reference never reads the slot it is about to write.
constexpr std::size_t kMaxDistance = kRing - 1;
constexpr std::size_t kHashBits = 15;
constexpr std::size_t kMaxChain = 96;
constexpr std::int64_t kNone = -1;

// Collects items into groups of a flag byte and up to eight items.
class GroupWriter {
public:
    explicit GroupWriter(Bytes& out) : m_out(out) {}
    void Literal(std::uint8_t c) {
        Begin();
        m_out[m_flagAt] |= static_cast<std::uint8_t>(1u << m_bit);
        m_out.push_back(c);
        ++m_bit;
    }
    void Reference(std::size_t ringPos, std::size_t length) {
        Begin();
        m_out.push_back(static_cast<std::uint8_t>(ringPos & 0xFF));
        m_out.push_back(static_cast<std::uint8_t>(((ringPos >> 4) & 0xF0) | (length - kMinMatch)));
        ++m_bit;
    }

private:
    void Begin() {
        if (m_bit == 8) {
            m_flagAt = m_out.size();
            m_out.push_back(0);
            m_bit = 0;
        }
    }
    Bytes& m_out;
    std::size_t m_flagAt = 0;
    unsigned m_bit = 8;
};

}  // namespace

Bytes LzssEncode(std::span<const std::uint8_t> data) {
    // Work on the history the decoder sees: the zero prefix, then the data. A reference from
    // history position p to j copies history[j + k] for k = 0.., so it may overlap its output.
    std::vector<std::uint8_t> hist(kPrefix + data.size() + kMaxMatch, 0);
    std::copy(data.begin(), data.end(), hist.begin() + kPrefix);
    const std::size_t end = kPrefix + data.size();

    std::vector<std::int64_t> head(std::size_t{1} << kHashBits, kNone);
    std::vector<std::int64_t> prev(end, kNone);
    auto hashAt = [&](std::size_t i) {
        const std::uint32_t v = hist[i] | (hist[i + 1] << 8) | (hist[i + 2] << 16);
        return (v * 2654435761u) >> (32 - kHashBits);
    };
    auto insert = [&](std::size_t i) {
        if (i + kMinMatch > end) return;
        const auto h = hashAt(i);
        prev[i] = head[h];
        head[h] = static_cast<std::int64_t>(i);
    };
    // The tail of the zero prefix can be referenced from the first data bytes on.
    for (std::size_t i = kPrefix > kMaxDistance ? kPrefix - kMaxDistance : 0; i < kPrefix; ++i) insert(i);

    Bytes out;
    out.reserve(data.size() + data.size() / 8 + 16);
    GroupWriter writer(out);
    std::size_t p = kPrefix;
    while (p < end) {
        const std::size_t maxLen = std::min(kMaxMatch, end - p);
        std::size_t bestLen = 0, bestPos = 0;
        if (maxLen >= kMinMatch) {
            std::size_t chain = 0;
            for (std::int64_t c = head[hashAt(p)]; c != kNone && chain < kMaxChain;
                 c = prev[static_cast<std::size_t>(c)], ++chain) {
                const auto j = static_cast<std::size_t>(c);
                if (p - j > kMaxDistance) break;
                std::size_t len = 0;
                while (len < maxLen && hist[j + len] == hist[p + len]) ++len;
                if (len > bestLen) {
                    bestLen = len;
                    bestPos = j;
                    if (len == maxLen) break;
                }
            }
        }
        if (bestLen >= kMinMatch) {
            writer.Reference(bestPos % kRing, bestLen);
            for (std::size_t k = 0; k < bestLen; ++k) insert(p + k);
            p += bestLen;
        } else {
            writer.Literal(hist[p]);
            insert(p);
            ++p;
        }
    }
    return out;
}

Bytes LzssEncodeFile(std::span<const std::uint8_t> data) {
    const Bytes stream = LzssEncode(data);
    Bytes out(packfmt::kLzssHeaderSize + stream.size());
    le::Put32(out.data(), static_cast<std::uint32_t>(data.size()));
    std::copy(stream.begin(), stream.end(), out.begin() + packfmt::kLzssHeaderSize);
    return out;
}

Bytes LzssEncodeLiterals(std::span<const std::uint8_t> data) {
    Bytes out;
    GroupWriter writer(out);
    for (std::uint8_t c : data) writer.Literal(c);
    return out;
}

}  // namespace tools
