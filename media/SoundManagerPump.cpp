// The stream pump: each pass refills the half of a stream's ring that is not playing with the
// next 300 KB of the file (wrapping to the loop start for a loop), and ends a stream played once
// when its cursor has passed the last real byte.
#include <algorithm>
#include <cstring>

#include "media/PackFile.h"
#include "media/SoundManager.h"
#include "media/SoundManagerRead.h"

namespace {

constexpr std::uint32_t kHalf = CSoundManager::kBlockBytes;
constexpr std::uint32_t kRing = CSoundManager::kStreamBufferBytes;

std::uint8_t SilenceByte(const plat::WaveFormat& f) { return f.bitsPerSample == 8 ? 0x80 : 0x00; }

// Reads count bytes at the position into dst; whatever cannot be read (a cut-off file) becomes
// silence rather than stale audio.
void ReadOrSilence(CPackFile& file, std::uint64_t position, std::uint8_t* dst, std::uint32_t count,
                   std::uint8_t silence) {
    std::size_t got = 0;
    if (file.Seek(static_cast<long>(position), CPackFile::begin) == static_cast<long>(position))
        got = ReadFully(file, dst, count);
    if (got < count) std::memset(dst + got, silence, count - got);
}

int& Pending(SoundChannel& ch, int half) { return half == 1 ? ch.half1Pending : ch.half2Pending; }

}  // namespace

int CSoundManager::Pump() {
    if (!m_initialised || m_busy || m_pumping) return 0;
    m_pumping = 1;
    for (unsigned i = 0; i < m_count; ++i) PumpChannel(static_cast<int>(i));
    m_pumping = 0;
    return 1;
}

void CSoundManager::PumpChannel(int i) {
    plat::SoundBuffer* b = m_buffers[i];
    SoundChannel& ch = m_channels[i];
    if (b == nullptr || !ch.streamed) return;
    plat::DWORD status = 0;
    // A status that cannot be read counts as playing.
    if (b->GetStatus(&status) == plat::SoundResult::ok && !(status & plat::kStatusPlaying)) return;
    plat::DWORD cursor = 0;
    if (b->GetCurrentPosition(&cursor) != plat::SoundResult::ok) return;
    const plat::DWORD last = ch.lastCursor;
    ch.lastCursor = cursor;
    const int playing = cursor < kHalf ? 1 : 2;
    if (ch.loopMode != -1 && ch.endReached && EndOfStream(i, playing, cursor, last)) return;
    if (Pending(ch, 3 - playing)) return;
    Refill(i, playing);
}

// The end of a stream played once. Returns true when nothing more is to be done this pass.
bool CSoundManager::EndOfStream(int i, int playing, plat::DWORD cursor, plat::DWORD last) {
    SoundChannel& ch = m_channels[i];
    plat::SoundBuffer& b = *m_buffers[i];
    const int other = 3 - playing;
    const bool inFinal = playing == ch.finalHalf;
    if (inFinal && !Pending(ch, other)) {
        FillSilence(b, (other - 1) * kHalf, kHalf);
        Pending(ch, other) = 1;
    }
    const std::uint32_t finalStart = (ch.finalHalf - 1) * kHalf;
    const bool pastInFinal = inFinal && cursor - finalStart >= ch.validBytes;
    // Also catches a late pass that finds the cursor already beyond the final half (and an
    // exactly full final half, whose end is the start of the other half).
    // The distance from the last pass's cursor to the end is in (0, ring]: a cursor standing on
    // the end's position at the last pass (it filled the final half from there) is a whole ring
    // before it, since reaching the end stops the stream in the pass that sees it.
    const std::uint32_t end = (finalStart + ch.validBytes) % kRing;
    const std::uint32_t moved = (cursor + kRing - last) % kRing;
    std::uint32_t toEnd = (end + kRing - last) % kRing;
    if (toEnd == 0) toEnd = kRing;
    if (pastInFinal || toEnd <= moved) {
        b.SetVolume(plat::kVolumeMin);
        ch.endReached = 0;
        StopBuffer(i, true, false);
        return true;
    }
    return inFinal;
}

void CSoundManager::Refill(int i, int playing) {
    SoundChannel& ch = m_channels[i];
    plat::SoundBuffer& b = *m_buffers[i];
    const int other = 3 - playing;
    const bool looping = ch.loopMode == -1;
    CPackFile file;
    if (!file.Open(ch.baseName + ch.path)) return;  // tried again next pass

    const std::uint32_t loopStart = ch.loopStartBlock * kHalf + ch.loopStartOffset;
    std::uint64_t position;
    if (ch.currentBlock == ch.blockCount) {
        ch.blockCount = ch.fileBlockCount;
        ch.endReached = 1;
        if (!looping) return;
        ch.currentBlock = ch.loopStartBlock;
        position = std::uint64_t{ch.dataOffset} + ch.shift + loopStart;
    } else {
        position = std::uint64_t{ch.dataOffset} + ch.shift + std::uint64_t{ch.currentBlock} * kHalf +
                   (loopStart != 0 && !ch.firstPass ? ch.loopStartOffset : 0);
    }

    plat::SoundLock lock;
    if (b.Lock(playing == 1 ? kHalf : 0, kHalf, &lock) != plat::SoundResult::ok) return;
    std::uint8_t* dst = lock.data[0];
    const std::uint8_t silence = SilenceByte(ch.format);
    bool final = false;
    if (ch.bytesLeft >= kHalf) {
        ReadOrSilence(file, position, dst, kHalf, silence);
        ch.bytesLeft -= kHalf;
        if (ch.bytesLeft == 0 && !looping) {
            // The last block filled the half exactly: it is the final half, all of it valid.
            final = true;
            ch.validBytes = kHalf;
        }
    } else {
        const std::uint32_t n = ch.bytesLeft;
        ReadOrSilence(file, position, dst, n, silence);
        if (looping) {
            // The rest of the half comes from the loop start, as often as a short loop needs.
            if (loopStart != 0) ch.firstPass = 0;
            const std::uint32_t segment = ch.dataLength - loopStart;
            std::uint32_t filled = n, piece = 0;
            while (filled < kHalf) {
                piece = std::min(segment, kHalf - filled);
                ReadOrSilence(file, std::uint64_t{ch.dataOffset} + loopStart, dst + filled, piece, silence);
                filled += piece;
            }
            ch.shift = piece;
            ch.bytesLeft = segment - piece;
            ch.validBytes = kHalf;
            ch.blockCount = ch.currentBlock + 1;
        } else {
            std::memset(dst + n, silence, kHalf - n);
            final = true;
            ch.validBytes = n;
        }
    }
    if (final) {
        ch.endReached = 1;
        ch.finalHalf = static_cast<std::uint16_t>(other);
    }
    b.Unlock(lock);
    file.Close();
    Pending(ch, other) = 1;
    Pending(ch, playing) = 0;
    ch.currentBlock += 1;
    if (final) SilenceBehindCursor(i, playing);
}

void CSoundManager::FillSilence(plat::SoundBuffer& b, std::uint32_t offset, std::uint32_t bytes) const {
    plat::SoundLock lock;
    if (b.Lock(offset, bytes, &lock) != plat::SoundResult::ok) return;
    const std::uint8_t silence = SilenceByte(b.Format());
    for (int piece = 0; piece < 2; ++piece)
        if (lock.bytes[piece]) std::memset(lock.data[piece], silence, lock.bytes[piece]);
    b.Unlock(lock);
}

// After the final half is filled, the part of the playing half already played is silenced too:
// should the next pass come only after the cursor ran through the final half into it, what
// plays there until that pass stops the stream is silence, not old audio.
void CSoundManager::SilenceBehindCursor(int i, int playing) {
    plat::SoundBuffer& b = *m_buffers[i];
    plat::DWORD cursor = 0;
    if (b.GetCurrentPosition(&cursor) != plat::SoundResult::ok) return;
    const std::uint32_t start = (playing - 1) * kHalf;
    if (cursor <= start || cursor >= start + kHalf) return;
    FillSilence(b, start, cursor - start);
}
