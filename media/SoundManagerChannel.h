// The state the sound manager keeps per channel: what plays there and, for a file streamed
// through the two halves of a ring buffer, where the next refill reads from.
#pragma once

#include <cstdint>
#include <string>

#include "platform/SoundFormat.h"

struct SoundChannel {
    std::uint16_t finalHalf = 1;  // 1 or 2: the half holding the last data of a stream played once
    int streamed = 0;
    int half1Pending = 0;  // that half holds data not yet played
    int half2Pending = 0;
    std::uint32_t blockCount = 0;    // 300 KB blocks of the current pass through the file
    std::uint32_t currentBlock = 0;  // blocks loaded so far in the current pass
    std::uint32_t validBytes = 0;    // bytes of real data in the final half
    int loopMode = 0;                // -1 loop, 1 play once, anything else load without starting
    std::string path;
    std::string baseName;  // put before the path for the data-file lookup
    int endReached = 0;
    std::uint16_t loopStartBlock = 0;
    std::uint32_t loopStartOffset = 0;  // within the loop start block
    std::uint32_t blockSizeKb = 300;
    std::uint32_t shift = 0;           // bytes the block grid moved when a loop wrapped inside a half
    std::uint32_t fileBlockCount = 0;  // blocks of the whole file
    std::uint32_t dataOffset = 0;      // of the samples in the file
    int volume = 0;                    // 0..100
    plat::WaveFormat format;
    std::uint32_t bytesLeft = 0;  // to read in the current pass
    std::uint32_t dataLength = 0;
    int firstPass = 1;    // until a stream with a loop start other than 0 wrapped once
    int autoRelease = 0;  // a finished buffer may be reclaimed for a new sound

    // Where the play cursor stood at the last pump pass, to tell that a stream played once has
    // passed its end even when a pass came late.
    std::uint32_t lastCursor = 0;
};
