// A cell as the draw library takes it: column in byte 0, row in byte 1, height in byte 2. The
// height is cut to a signed byte and sign-extended, so a height of 128 or more also sets byte 3
// (the library ignores it) and heights of 256 or more wrap, as the game has always sent them.
// Column and row are cut to their bytes.
#pragma once

#include <cstdint>

inline std::uint32_t PackCell(int x, int y, int h) {
    const auto column = static_cast<std::uint32_t>(static_cast<std::uint8_t>(x));
    const auto row = static_cast<std::uint32_t>(static_cast<std::uint8_t>(y));
    const auto height = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(h)));
    return height << 16 | row << 8 | column;
}
