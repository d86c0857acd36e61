#include "media/Music.h"

const int MusicLoopFlags[kMusicTrackCount] = {
    1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0,
};

// Tracks 15 to 19 loop from their start; 7 and 20 play once.
const std::uint32_t MusicLoopStarts[kMusicTrackCount] = {
    1476474, 407150, 0, 165868, 0, 130018, 322066, 0, 705600, 846720, 2871914, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
