// Builds "data\MESSAGE.dat": a 4-byte header holding the unpacked size, then the LZSS stream
// of the texts, each ended by a NUL, text 0 first.
#pragma once

#include <string>
#include <vector>

#include "tools/FileRegistry.h"

namespace tools {

constexpr std::size_t kMessageTextMax = 2047;  // bytes, without the NUL

// Texts are CP932 bytes. Throws std::invalid_argument for a text holding a NUL or longer than
// 2047 bytes (the game's limit).
Bytes BuildMessageFile(const std::vector<std::string>& texts);

// The same layout without the checks, for test fixtures of damaged files.
Bytes BuildMessageFileUnchecked(const std::vector<std::string>& texts);

}  // namespace tools
