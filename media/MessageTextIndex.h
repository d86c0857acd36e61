// The texts of a message file held in memory: the file's bytes as stored (4-byte header, then
// the LZSS stream of NUL-terminated CP932 texts, text 0 first) decoded once, with the start of
// every text kept, so fetching text n costs the same for every n.
//
// Damaged files never read outside the stored bytes: decoding stops where the stored stream
// ends, a number past the last complete text (or negative) gives "", and a text longer than
// 2047 bytes is cut to 2047 at a character boundary. CR bytes come back as LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CMessageTextIndex {
public:
    static constexpr std::size_t kTextMax = 2047;  // the reader's 2048-byte buffer, less the NUL

    CMessageTextIndex() = default;
    explicit CMessageTextIndex(std::span<const std::uint8_t> file) { Build(file); }

    void Build(std::span<const std::uint8_t> file);
    void Clear();

    // Number of complete (NUL-terminated) texts.
    std::size_t Count() const { return m_starts.size(); }
    // False for a file that is cut short or damaged: shorter than its header, a stream that
    // stops inside an item, a last text without its NUL, or fewer bytes than the header's
    // unpacked size.
    bool Intact() const { return m_intact; }
    std::string Text(int n) const;

private:
    std::vector<char> m_decoded;
    std::vector<std::uint32_t> m_starts;
    bool m_intact = false;
};

// Text n decoded from the start of the stream, as the game does on every call, with the same
// bounds as the index. The reference the index is checked against.
std::string DecodeMessageTextFromStart(std::span<const std::uint8_t> file, int n);

// The finishing of a fetched text: cut to 2047 bytes (never inside a two-byte character) and
// CR turned into LF.
std::string FinishMessageText(const char* text, std::size_t length);
