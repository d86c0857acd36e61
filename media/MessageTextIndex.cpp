#include "media/MessageTextIndex.h"

#include <algorithm>
#include <memory>

#include "media/LzssDecoder.h"
#include "media/PackFileFormat.h"
#include "platform/SjisNames.h"

namespace {

std::span<const std::uint8_t> StreamOf(std::span<const std::uint8_t> file) {
    if (file.size() <= packfmt::kMessageHeaderSize) return {};
    return file.subspan(packfmt::kMessageHeaderSize);
}

}  // namespace

std::string FinishMessageText(const char* text, std::size_t length) {
    std::size_t keep = 0;
    while (keep < length) {
        const bool pair = plat::IsSjisLead(static_cast<unsigned char>(text[keep])) && keep + 1 < length;
        const std::size_t step = pair ? 2 : 1;
        if (keep + step > CMessageTextIndex::kTextMax) break;
        keep += step;
    }
    std::string out(text, keep);
    std::replace(out.begin(), out.end(), '\r', '\n');
    return out;
}

void CMessageTextIndex::Clear() {
    m_decoded.clear();
    m_starts.clear();
    m_intact = false;
}

void CMessageTextIndex::Build(std::span<const std::uint8_t> file) {
    Clear();
    const std::span<const std::uint8_t> stream = StreamOf(file);
    // The header is not trusted for the size: decode until the stored stream ends.
    auto decoder = std::make_unique<CLzssDecoder>();
    const std::uint8_t* in = stream.data();
    const std::uint8_t* const inEnd = stream.data() + stream.size();
    std::size_t size = 0;
    // A small file cannot decode to more than its expansion bound: no larger buffer for it.
    const std::size_t bound = stream.size() * CLzssDecoder::kMaxExpansion + 1;
    for (;;) {
        if (m_decoded.size() - size < 64 * 1024)
            m_decoded.resize(std::min(bound, std::max<std::size_t>(m_decoded.size() * 2, size + 256 * 1024)));
        const std::size_t n = decoder->Decode(in, inEnd, reinterpret_cast<std::uint8_t*>(m_decoded.data()) + size,
                                              m_decoded.size() - size);
        size += n;
        if (n == 0) break;
    }
    m_decoded.resize(size);
    m_decoded.shrink_to_fit();
    // The game never reads the header; our files keep the unpacked size there, which tells a
    // file cut at the end of a text from a whole one.
    m_intact = file.size() >= packfmt::kMessageHeaderSize && in == inEnd && (size == 0 || m_decoded.back() == '\0') &&
               size >= le::Get32(file.data());

    // A text counts once its NUL is there; bytes after the last NUL are a cut-off text.
    std::uint32_t start = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (m_decoded[i] == '\0') {
            m_starts.push_back(start);
            start = static_cast<std::uint32_t>(i + 1);
        }
    }
}

std::string CMessageTextIndex::Text(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= m_starts.size()) return "";
    const char* text = m_decoded.data() + m_starts[static_cast<std::size_t>(n)];
    const std::size_t end =
        static_cast<std::size_t>(n) + 1 < m_starts.size()
            ? m_starts[static_cast<std::size_t>(n) + 1] - 1
            : static_cast<std::size_t>(std::find(text, m_decoded.data() + m_decoded.size(), '\0') - m_decoded.data());
    return FinishMessageText(text, end - m_starts[static_cast<std::size_t>(n)]);
}

std::string DecodeMessageTextFromStart(std::span<const std::uint8_t> file, int n) {
    if (n < 0) return "";
    const std::span<const std::uint8_t> stream = StreamOf(file);
    auto decoder = std::make_unique<CLzssDecoder>();
    const std::uint8_t* in = stream.data();
    const std::uint8_t* const inEnd = stream.data() + stream.size();
    // The text buffer keeps the first 2048 bytes of the current text; the rest of a longer
    // text is decoded and dropped.
    char text[CMessageTextIndex::kTextMax + 1];
    std::size_t length = 0;
    int toPass = n;
    std::uint8_t chunk[4096];
    for (;;) {
        const std::size_t got = decoder->Decode(in, inEnd, chunk, sizeof(chunk));
        if (got == 0) return "";  // the stream ended before text n was complete
        for (std::size_t i = 0; i < got; ++i) {
            const char c = static_cast<char>(chunk[i]);
            if (c != '\0') {
                if (length < sizeof(text)) text[length] = c;
                ++length;
                continue;
            }
            if (toPass == 0) return FinishMessageText(text, std::min(length, sizeof(text)));
            --toPass;
            length = 0;
        }
    }
}
