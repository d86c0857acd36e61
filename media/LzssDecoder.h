// The game's LZSS decoder: 4096-byte ring pre-filled with zeros, first output at 4078, flag
// bytes read least significant bit first (1 = literal byte, 0 = two-byte reference of 3 to 18
// bytes). The state survives between calls, so a stream can be decoded in pieces of any size,
// also ending inside a reference, and gives the same bytes as one call.
#pragma once

#include <cstddef>
#include <cstdint>

class CLzssDecoder {
public:
    static constexpr unsigned kRingSize = 4096;
    static constexpr unsigned kRingStart = 4078;
    static constexpr unsigned kMinMatch = 3;
    static constexpr unsigned kMaxMatch = 18;
    // No stream yields more than this many bytes per stored byte (a flag byte and eight
    // references of 18 bytes: 144 from 17), so a larger unpacked size cannot be real.
    static constexpr unsigned kMaxExpansion = 9;

    CLzssDecoder() { Reset(); }

    // Back to the start of a stream: ring zeroed, nothing pending.
    void Reset();

    // Decodes up to count bytes into out, taking stored bytes from [in, inEnd) and advancing in
    // past what it used. Only whole items are taken: it stops early, leaving a partial item
    // unread, when the input runs out, and the next call goes on where this one stopped (after
    // the caller has appended more input). Returns the number of bytes produced.
    std::size_t Decode(const std::uint8_t*& in, const std::uint8_t* inEnd, std::uint8_t* out, std::size_t count);

    // True when the last call stopped inside a reference.
    bool InsideMatch() const { return m_resume == 2; }

private:
    std::int16_t m_matchPos = 0;    // ring position of the current reference
    std::int16_t m_matchLast = 0;   // its length minus 1
    std::int16_t m_ringPos = 0;     // where the next output byte is stored
    std::int16_t m_resume = 0;      // 0 after a reset, 1 between items, 2 inside a reference
    std::int16_t m_matchIndex = 0;  // next byte of the current reference
    std::uint16_t m_flags = 0;      // flag byte in the low 8 bits, 0xFF above it as a bit count
    std::uint8_t m_ring[kRingSize];
};
