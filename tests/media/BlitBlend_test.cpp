// Constant-opacity and per-pixel-alpha blending: rounding, limits, and what each ignores.
#include <gtest/gtest.h>

#include <cstring>

#include "media/Dib.h"
#include "tests/media/DibFixtures.h"

using dibtest::Get;
using dibtest::Make;

namespace {

struct BlendCase {
    int opacity;
    std::uint32_t src, dst, want;
};

TEST(BlendBlit, RoundingAndLimits) {
    const BlendCase cases[] = {
        {64, 0xFFFFFF, 0x000000, 0x7F7F7F},                                      // 0 + floor(127.5)
        {64, 0x000000, 0xFFFFFF, 0x7F7F7F},                                      // 255 + floor(-127.5)
        {0, 0xFFFFFF, 0x000000, 0x000000},                                       // nothing
        {-5, 0xFFFFFF, 0x000000, 0x000000},  {1, 0xFFFFFF, 0x000000, 0x010101},  // floor(255 / 128)
        {1, 0x000000, 0xFFFFFF, 0xFDFDFD},                                       // 255 + floor(-255 / 128)
        {127, 0x102030, 0xF0E0D0, 0x112131},  // per channel: d + floor((s - d) * 127 / 128)
        {128, 0x102030, 0xF0E0D0, 0x102030},  // a plain copy
        {500, 0x102030, 0xF0E0D0, 0x102030},
    };
    for (int dstBits : {24, 32}) {
        for (int srcBits : {8, 24, 32}) {
            for (const BlendCase& c : cases) {
                SCOPED_TRACE(testing::Message() << dstBits << " <- " << srcBits << " opacity " << c.opacity);
                auto src = Make(2, 2, srcBits);
                if (srcBits == 8) {
                    dibtest::Fill(*src, 9);
                    dibtest::SetColor(*src, 9, c.src);
                } else {
                    dibtest::Fill(*src, c.src | 0x01000000u);  // a source alpha of 1 is ignored
                }
                auto dst = Make(2, 2, dstBits);
                dibtest::Fill(*dst, c.dst | 0x5A000000u);
                dst->BlendBlit(src.get(), 0, 0, c.opacity);
                std::uint32_t want = c.want;
                if (dstBits == 32) {
                    // The destination's alpha stays, except where the blend is a copy.
                    const bool copy = c.opacity >= 128;
                    want |= copy ? (srcBits == 32 ? 0x01000000u : 0xFF000000u) : 0x5A000000u;
                }
                EXPECT_EQ(Get(*dst, 1, 1), want);
            }
        }
    }
}

TEST(BlendBlit, ClipsAndIgnoresTheAlphaPlane) {
    auto src = Make(3, 3, 24);
    dibtest::Fill(*src, 0xFFFFFF);
    std::memset(src->CreateAlphaPlane(), 0, 9);  // fully transparent plane: not used here
    auto dst = Make(4, 4, 24);
    dst->BlendBlit(src.get(), -1, 2, 64);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool in = x <= 1 && y >= 2;
            EXPECT_EQ(Get(*dst, x, y), in ? 0x7F7F7Fu : 0u) << x << "," << y;
        }
    // At 128 it is Blit, and Blit takes the plane's route: transparent everywhere.
    auto dst2 = Make(4, 4, 24);
    dst2->BlendBlit(src.get(), -1, 2, 128);
    EXPECT_EQ(Get(*dst2, 0, 3), 0u);
}

struct AlphaCase {
    int alpha;  // the 32-bit source's alpha byte
    std::uint32_t want;
};

TEST(AlphaBlit, ThirtyTwoBitSourceAlpha) {
    // Source white, destination black with alpha 0x33; the alpha used is the byte / 2.
    const AlphaCase cases[] = {
        {0, 0x33000000},   {1, 0x33000000},  // 1 / 2 = 0: unchanged
        {2, 0x33010101},   {128, 0x337F7F7F}, {253, 0x33FBFBFB},
        {254, 0xFEFFFFFF}, {255, 0xFFFFFFFF},  // 127: the whole pixel, alpha included
    };
    for (const AlphaCase& c : cases) {
        SCOPED_TRACE(c.alpha);
        auto src = Make(1, 1, 32);
        dibtest::Set(*src, 0, 0, static_cast<std::uint32_t>(c.alpha) << 24 | 0xFFFFFF);
        auto dst = Make(1, 1, 32);
        dibtest::Set(*dst, 0, 0, 0x33000000);
        dst->AlphaBlit(src.get(), 0, 0, plat::RECT{0, 0, 1, 1});
        EXPECT_EQ(Get(*dst, 0, 0), c.want);
        auto dst24 = Make(1, 1, 24);
        dst24->AlphaBlit(src.get(), 0, 0, plat::RECT{0, 0, 1, 1});
        EXPECT_EQ(Get(*dst24, 0, 0), c.want & 0xFFFFFF);
    }
}

TEST(AlphaBlit, TwentyFourBitSourceUsesItsPlaneOrCountsAsOpaque) {
    auto src = Make(4, 2, 24);
    dibtest::Fill(*src, 0xC0C0C0);
    auto dst = Make(4, 2, 32);
    dibtest::Fill(*dst, 0x22404040);
    dst->AlphaBlit(src.get(), 0, 0, plat::RECT{0, 0, -1, -1});  // no plane: a plain copy
    EXPECT_EQ(Get(*dst, 3, 1), 0x22C0C0C0u);

    std::uint8_t* plane = src->CreateAlphaPlane();
    // Bottom row first: plane[0..3] is y = 1.
    const std::uint8_t values[8] = {0, 32, 126, 127, 64, 64, 64, 64};
    std::memcpy(plane, values, 8);
    dibtest::Fill(*dst, 0x22404040);
    dst->AlphaBlit(src.get(), 0, 0, plat::RECT{0, 0, -1, -1});
    EXPECT_EQ(Get(*dst, 0, 1), 0x22404040u);  // 0: unchanged
    EXPECT_EQ(Get(*dst, 1, 1), 0x22606060u);  // 0x40 + floor(0x80 * 32 / 128)
    EXPECT_EQ(Get(*dst, 2, 1), 0x22BEBEBEu);  // 0x40 + 0x80 * 126 / 128
    EXPECT_EQ(Get(*dst, 3, 1), 0x22C0C0C0u);  // 127: copied, the destination alpha kept
    EXPECT_EQ(Get(*dst, 0, 0), 0x22808080u);
}

TEST(AlphaBlit, ClipsLikeBlitRect) {
    auto src = Make(3, 3, 32);
    dibtest::Fill(*src, 0xFF123456);
    auto dst = Make(4, 4, 32);
    dibtest::FillPattern(*dst);
    auto before = Make(4, 4, 32);
    before->CopyFrom(dst.get());
    // A rectangle larger than the source, hanging off the destination's corner.
    dst->AlphaBlit(src.get(), 2, 3, plat::RECT{0, 0, 50, 50});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool in = x >= 2 && y == 3;
            EXPECT_EQ(Get(*dst, x, y), in ? 0xFF123456u : Get(*before, x, y)) << x << "," << y;
        }
}

// A 24-bit picture 4 pixels wide has rows with no padding: its last pixel ends exactly where
// its memory ends. Keyed, blended and copied reads of it must stay inside (checked under ASan).
TEST(BlitBounds, TwentyFourBitSourceEndingAtItsLastByte) {
    auto src = Make(4, 3, 24);
    ASSERT_EQ(src->GetRowBytes() * 3, src->GetImageBytes());
    dibtest::Fill(*src, 0x010203);
    dibtest::Set(*src, 3, 0, 0x0A0B0C);  // the top row is the last in memory
    for (int bits : {24, 32}) {
        auto dst = Make(4, 3, bits);
        dst->BlitKey(src.get(), 0, 0, 0x010203);
        EXPECT_EQ(Get(*dst, 3, 0) & 0xFFFFFF, 0x0A0B0Cu);
        EXPECT_EQ(Get(*dst, 0, 0) & 0xFFFFFF, 0u);
        dst->BlitKeyRect(src.get(), 0, 0, plat::RECT{0, 0, -1, -1}, 0x0A0B0C);
        EXPECT_EQ(Get(*dst, 0, 0) & 0xFFFFFF, 0x010203u);
        dst->BlendBlit(src.get(), 0, 0, 127);
        dst->AlphaBlit(src.get(), 0, 0, plat::RECT{0, 0, -1, -1});
        dst->Blit(src.get(), 0, 0, 0);
        EXPECT_EQ(Get(*dst, 3, 0) & 0xFFFFFF, 0x0A0B0Cu);
    }
}

TEST(BlitKey, KeyAndTheAlphaOfTwentyFourToThirtyTwo) {
    auto src = Make(2, 1, 24);
    dibtest::Set(*src, 0, 0, 0xFF00FF);  // the key
    dibtest::Set(*src, 1, 0, 0x123456);
    for (bool rect : {false, true}) {
        auto dst = Make(2, 1, 32);
        dibtest::Fill(*dst, 0x44000000);
        if (rect)
            dst->BlitKeyRect(src.get(), 0, 0, plat::RECT{0, 0, -1, -1}, 0xFF00FF);
        else
            dst->BlitKey(src.get(), 0, 0, 0xFF00FF);
        EXPECT_EQ(Get(*dst, 0, 0), 0x44000000u);
        // BlitKey keeps the destination's alpha, BlitKeyRect writes it opaque.
        EXPECT_EQ(Get(*dst, 1, 0), rect ? 0xFF123456u : 0x44123456u);
    }
    auto src32 = Make(2, 1, 32);
    dibtest::Set(*src32, 0, 0, 0x80FF00FF);  // alpha does not take part in the key
    dibtest::Set(*src32, 1, 0, 0x80123456);
    auto dst32 = Make(2, 1, 32);
    dst32->BlitKey(src32.get(), 0, 0, 0xFF00FF);
    EXPECT_EQ(Get(*dst32, 0, 0), 0xFF000000u);
    EXPECT_EQ(Get(*dst32, 1, 0), 0x80123456u);
    auto dst8 = Make(2, 1, 8);
    dst8->BlitKey(src.get(), 0, 0, 0);  // 8-bit pictures are not drawn
    EXPECT_EQ(Get(*dst8, 1, 0), 0u);
}

}  // namespace
