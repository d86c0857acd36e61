// Builds a pack ".pck": u32 table length H, H/8 entries {u32 offset, u32 size}, then the data,
// each offset counted from 4 + H.
#pragma once

#include <vector>

#include "tools/FileRegistry.h"

namespace tools {

// Plain: the entries as given. Compressed: each entry stored as an LZSS file (u32 unpacked size
// and the stream), whose stored size goes into the table.
Bytes BuildPack(const std::vector<Bytes>& entries, bool compressed);

}  // namespace tools
