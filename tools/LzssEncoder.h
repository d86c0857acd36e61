// LZSS encoder for the game's stream format (see media/LzssDecoder.h): the ring starts as 4078
// zero bytes and the first output byte goes to ring position 4078, so references may point into
// those zeros. Greedy longest-match parse over a hash chain; the output always decodes back to
// the input.
#pragma once

#include <cstdint>
#include <span>

#include "tools/FileRegistry.h"

namespace tools {

// The bare stream, no header.
Bytes LzssEncode(std::span<const std::uint8_t> data);
// An LZSS file (".sld", compressed pack entry): u32 unpacked size, then the stream.
Bytes LzssEncodeFile(std::span<const std::uint8_t> data);

// A stream of literals only (no references); valid, used by tests that need a known layout.
Bytes LzssEncodeLiterals(std::span<const std::uint8_t> data);

}  // namespace tools
