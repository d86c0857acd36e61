// The copy family's depth table: each destination depth with each source depth, keyed and not.
#include <gtest/gtest.h>

#include <cstring>

#include "media/Dib.h"
#include "tests/media/DibFixtures.h"

using dibtest::Get;
using dibtest::Make;

namespace {

constexpr std::uint32_t kUnchanged = 0xDEADBEEF;

// Destination starts at this raw value (cut to its depth).
std::uint32_t DestStart(int bits) {
    switch (bits) {
        case 8: return 0x21;
        case 16: return 0x4321;
        case 24: return 0x112233;
        default: return 0x11223344;
    }
}

// A 2 x 2 source of one value; the 8-bit source uses index 5 = (0x12, 0x34, 0x56).
std::unique_ptr<CDib> Source(int bits) {
    auto s = Make(2, 2, bits, bits == 16 ? 6 : 0);
    const std::uint32_t v = bits == 8 ? 5 : bits == 16 ? 0x1234 : bits == 24 ? 0xAABBCC : 0x80AABBCC;
    dibtest::Fill(*s, v);
    if (bits == 8) dibtest::SetColor(*s, 5, 0x123456);
    return s;
}

struct DepthCase {
    int dst, src, key;
    std::uint32_t viaRect;  // BlitRect result, or kUnchanged
    std::uint32_t viaBlit;  // Blit result (wholly inside)
};

TEST(BlitDepth, TableOfDepthPairs) {
    const DepthCase cases[] = {
        {32, 32, 0, 0x80AABBCC, 0x80AABBCC},
        {32, 24, 0, 0xFFAABBCC, 0xFFAABBCC},
        {32, 16, 0, kUnchanged, kUnchanged},
        {32, 8, 0, 0xFF123456, 0xFF123456},
        {32, 8, 5, kUnchanged, kUnchanged},
        {32, 32, 5, 0x80AABBCC, 0x80AABBCC},  // the key is for 8-bit sources
        {24, 32, 0, 0xAABBCC, 0xAABBCC},
        {24, 24, 0, 0xAABBCC, 0xAABBCC},
        {24, 16, 0, kUnchanged, kUnchanged},
        {24, 8, 0, 0x123456, 0x123456},
        {24, 8, 5, kUnchanged, kUnchanged},
        {24, 8, 4, 0x123456, 0x123456},
        {16, 32, 0, kUnchanged, kUnchanged},
        {16, 24, 0, kUnchanged, kUnchanged},
        {16, 16, 0, 0x1234, 0x1234},
        // 8 to 16 only through Blit: ((0x12 >> 3) << 11) | (0x34 >> 2) << 5 | (0x56 >> 3).
        {16, 8, 0, kUnchanged, 0x11AA},
        {16, 8, 5, kUnchanged, kUnchanged},
        {8, 32, 0, kUnchanged, kUnchanged},
        {8, 24, 0, kUnchanged, kUnchanged},
        {8, 16, 0, kUnchanged, kUnchanged},
        {8, 8, 0, 5, 5},
        {8, 8, 5, kUnchanged, kUnchanged},
    };
    for (const DepthCase& c : cases) {
        for (bool viaBlit : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.dst << " <- " << c.src << " key " << c.key << (viaBlit ? " Blit" : " BlitRect"));
            auto dst = Make(4, 4, c.dst, c.dst == 16 ? 6 : 0);
            dibtest::Fill(*dst, DestStart(c.dst));
            auto src = Source(c.src);
            if (viaBlit)
                dst->Blit(src.get(), 1, 1, c.key);
            else
                dst->BlitRect(src.get(), 1, 1, plat::RECT{0, 0, -1, -1}, c.key);
            const std::uint32_t want = viaBlit ? c.viaBlit : c.viaRect;
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 4; ++x) {
                    const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
                    const std::uint32_t expect = inside && want != kUnchanged ? want : DestStart(c.dst);
                    ASSERT_EQ(Get(*dst, x, y), expect) << x << "," << y;
                }
            }
        }
    }
}

TEST(BlitDepth, FiveFiveFiveConversionUsesTheDestinationsLayout) {
    auto dst = Make(2, 2, 16, 5);
    auto src = Source(8);
    dst->Blit(src.get(), 0, 0, 0);
    // ((0x12 >> 3) << 10) | (0x34 >> 3) << 5 | (0x56 >> 3)
    EXPECT_EQ(Get(*dst, 1, 1), 0x08CAu);
}

TEST(BlitDepth, EightBitDestinationTakesTheSourceColours) {
    auto src = Source(8);
    for (int i = 0; i < 256; ++i) dibtest::SetColor(*src, i, static_cast<std::uint32_t>(0x010203 * (i % 80)));
    for (bool viaBlit : {false, true}) {
        auto dst = Make(4, 4, 8);
        const std::uint8_t before246 = dst->GetColorTable()[246 * 4];
        if (viaBlit)
            dst->Blit(src.get(), 0, 0, 5);  // even a fully keyed blit takes the table
        else
            dst->BlitRect(src.get(), 0, 0, plat::RECT{0, 0, 1, 1}, 5);
        EXPECT_EQ(std::memcmp(dst->GetColorTable(), src->GetColorTable(), 1024), 0);
        EXPECT_NE(dst->GetColorTable()[246 * 4], before246);
        // Only Blit rebuilds the palette from the new table.
        EXPECT_EQ(dst->GetPalette()->entries[100].blue, viaBlit ? src->GetColorTable()[100 * 4] : 0);
    }
}

// A source with an alpha plane drawn onto a 24- or 32-bit picture is alpha-blended by Blit,
// BlitRect and both key blits; an 8-bit destination ignores the plane's route.
TEST(BlitDepth, AlphaPlaneSourcesTakeTheAlphaRoute) {
    auto src = Make(2, 1, 24);
    dibtest::Fill(*src, 0xFFFFFF);
    std::uint8_t* plane = src->CreateAlphaPlane();
    plane[0] = 64;  // half
    plane[1] = 0;   // transparent
    for (int op = 0; op < 4; ++op) {
        SCOPED_TRACE(op);
        auto dst = Make(2, 1, 32);
        dibtest::Fill(*dst, 0x40000000);
        switch (op) {
            case 0: dst->Blit(src.get(), 0, 0, 0); break;
            case 1: dst->BlitRect(src.get(), 0, 0, plat::RECT{0, 0, -1, -1}, 0); break;
            case 2: dst->BlitKey(src.get(), 0, 0, 0x123456); break;
            case 3: dst->BlitKeyRect(src.get(), 0, 0, plat::RECT{0, 0, -1, -1}, 0x123456); break;
        }
        EXPECT_EQ(Get(*dst, 0, 0), 0x407F7F7Fu);  // 0 + floor(255 * 64 / 128); alpha kept
        EXPECT_EQ(Get(*dst, 1, 0), 0x40000000u);
    }
}

}  // namespace
