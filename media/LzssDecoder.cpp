#include "media/LzssDecoder.h"

#include <cstring>

namespace {
constexpr unsigned kRingMask = CLzssDecoder::kRingSize - 1;

// Copies bytes k..last of a reference byte by byte, through the ring (source and destination
// may overlap or wrap), until the output is full; returns the next k.
unsigned CopyReference(std::uint8_t* ring, unsigned& ringPos, unsigned matchPos, unsigned k, unsigned last,
                       std::uint8_t* out, std::size_t& produced, std::size_t count) {
    while (k <= last && produced < count) {
        const std::uint8_t c = ring[(matchPos + k) & kRingMask];
        ring[ringPos] = c;
        ringPos = (ringPos + 1) & kRingMask;
        out[produced++] = c;
        ++k;
    }
    return k;
}

}  // namespace

void CLzssDecoder::Reset() {
    // Only 0..4077 must be zero; zeroing the whole ring keeps a reference into the never
    // written 4078..4095 deterministic as well.
    std::memset(m_ring, 0, sizeof(m_ring));
    m_ringPos = static_cast<std::int16_t>(kRingStart);
    m_flags = 0;
    m_resume = 0;
    m_matchPos = 0;
    m_matchLast = 0;
    m_matchIndex = 0;
}

std::size_t CLzssDecoder::Decode(const std::uint8_t*& in, const std::uint8_t* inEnd, std::uint8_t* out,
                                 std::size_t count) {
    std::uint8_t* const ring = m_ring;
    unsigned ringPos = static_cast<unsigned>(m_ringPos) & kRingMask;
    std::size_t produced = 0;

    // A reference cut by the previous call goes on first.
    if (m_resume == 2) {
        const unsigned matchPos = static_cast<unsigned>(m_matchPos);
        const unsigned matchLast = static_cast<unsigned>(m_matchLast);
        const unsigned k = CopyReference(ring, ringPos, matchPos, static_cast<unsigned>(m_matchIndex), matchLast, out,
                                         produced, count);
        if (k <= matchLast) {
            m_matchIndex = static_cast<std::int16_t>(k);
            m_ringPos = static_cast<std::int16_t>(ringPos);
            return produced;
        }
        m_resume = 1;
    }

    const std::uint8_t* p = in;
    unsigned flags = m_flags;
    while (produced < count) {
        // Nothing is committed until the whole item is known to be there.
        unsigned f = flags >> 1;
        const std::uint8_t* q = p;
        if ((f & 0x100) == 0) {
            if (q == inEnd) break;
            f = *q++ | 0xFF00u;
        }
        if (f & 1) {
            if (q == inEnd) break;
            const std::uint8_t c = *q++;
            ring[ringPos] = c;
            ringPos = (ringPos + 1) & kRingMask;
            out[produced++] = c;
            m_resume = 1;
        } else {
            if (inEnd - q < 2) break;
            const unsigned b0 = q[0], b1 = q[1];
            q += 2;
            const unsigned matchPos = b0 | ((b1 & 0xF0u) << 4);
            const unsigned matchLast = (b1 & 0x0Fu) + (kMinMatch - 1);
            const std::size_t room = count - produced;
            if (matchLast < room && matchPos + matchLast <= kRingMask && ringPos + matchLast <= kRingMask &&
                (matchPos >= ringPos + matchLast + 1 || matchPos + matchLast < ringPos)) {
                // Neither side wraps and source and destination do not overlap: a plain copy
                // gives the same bytes as the byte-by-byte one.
                const unsigned len = matchLast + 1;
                std::memcpy(out + produced, ring + matchPos, len);
                std::memcpy(ring + ringPos, ring + matchPos, len);
                ringPos += len;
                produced += len;
                ringPos &= kRingMask;
                m_resume = 1;
            } else {
                const unsigned k = CopyReference(ring, ringPos, matchPos, 0, matchLast, out, produced, count);
                if (k <= matchLast) {
                    m_matchPos = static_cast<std::int16_t>(matchPos);
                    m_matchLast = static_cast<std::int16_t>(matchLast);
                    m_matchIndex = static_cast<std::int16_t>(k);
                    m_resume = 2;
                    p = q;
                    flags = f;
                    break;
                }
                m_resume = 1;
            }
        }
        p = q;
        flags = f;
    }
    in = p;
    m_flags = static_cast<std::uint16_t>(flags);
    m_ringPos = static_cast<std::int16_t>(ringPos);
    return produced;
}
