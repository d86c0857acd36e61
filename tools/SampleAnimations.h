// The sample data set's effect animations ("data\anim.pck"): 47 LZSS-packed entries, each a
// u32 frame count followed by that many 8-byte frames {scale in percent, opacity, red, green,
// blue, turn in 1/256 of a circle, u16 milliseconds shown}. The game loads and keeps them with
// the battle; the draw library draws the effects by number itself.
#pragma once

#include <vector>

#include "tools/FileRegistry.h"

namespace tools {

inline constexpr int kSampleAnimationEntries = 47;

// The unpacked entries, 0-46.
std::vector<Bytes> SampleAnimationEntries();
// The whole pack file.
Bytes SampleAnimationPack();

}  // namespace tools
