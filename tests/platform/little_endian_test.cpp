// The one little-endian helper every stored format reads and writes through.
#include "platform/LittleEndian.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

TEST(LittleEndian, ReadsLeastSignificantByteFirstWithoutSignExtension) {
    // Each row is read at three widths from the same start, so the narrower getters must ignore
    // the bytes beyond theirs. The FF 00 00 00 row exposes a sign-extended byte: it would read as
    // 0xFFFF instead of 0x00FF.
    const struct {
        std::array<std::uint8_t, 4> bytes;
        std::uint16_t get16;
        std::uint32_t get24, get32;
    } cases[] = {
        {{0x01, 0x02, 0x03, 0x04}, 0x0201, 0x030201, 0x04030201},
        {{0xFF, 0x00, 0x00, 0x00}, 0x00FF, 0x0000FF, 0x000000FF},
        {{0x80, 0xFF, 0x7F, 0x80}, 0xFF80, 0x7FFF80, 0x807FFF80},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(le::Get16(c.bytes.data()), c.get16);
        EXPECT_EQ(le::Get24(c.bytes.data()), c.get24);
        EXPECT_EQ(le::Get32(c.bytes.data()), c.get32);
    }
}

TEST(LittleEndian, WritesWhatItReadsInPlaceAndAppended) {
    for (std::uint32_t v : {0u, 1u, 0x80u, 0x1234u, 0x80000000u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
        std::array<std::uint8_t, 6> b{};
        b.fill(0xAA);
        // Starting at offset 1 leaves a guard byte on each side and also exercises an unaligned
        // address.
        le::Put32(b.data() + 1, v);
        EXPECT_EQ(le::Get32(b.data() + 1), v);
        EXPECT_EQ(b[0], 0xAA);  // nothing written around the value
        EXPECT_EQ(b[5], 0xAA);
        // This overwrites the guard in b[0], so it has to follow the guard checks.
        le::Put16(b.data(), static_cast<std::uint16_t>(v));
        EXPECT_EQ(le::Get16(b.data()), static_cast<std::uint16_t>(v));

        // The byte already present shows that appending keeps old content: 1 + 4 + 2 gives 7
        // bytes, with the values at offsets 1 and 5.
        std::vector<std::uint8_t> out{0x55};
        le::Append32(out, v);
        le::Append16(out, static_cast<std::uint16_t>(v >> 16));
        ASSERT_EQ(out.size(), 7u);
        EXPECT_EQ(le::Get32(out.data() + 1), v);
        EXPECT_EQ(le::Get16(out.data() + 5), static_cast<std::uint16_t>(v >> 16));
    }
    // Compiles only while Get32 stays usable in constant expressions.
    static_assert(le::Get32(std::array<std::uint8_t, 4>{4, 3, 2, 1}.data()) == 0x01020304);
}
