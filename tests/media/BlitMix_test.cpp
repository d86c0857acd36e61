/*
 * Checks the blend functions as a chain: MixByte is compared with the BlendRows table for every
 * input, MixPixel with MixByte, and the two row functions with MixPixel. Only the first link is
 * tied to the table, so an error in MixByte shows there, while the later tests could still agree
 * with it. Opacity runs from 0 to 127 throughout.
 */
#include "media/BlitMix.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "media/Dib.h"

namespace {

// The blend arithmetic gives exactly the values of the BlendRows table, for every pair of
// colour bytes at every opacity.
TEST(BlitMix, EqualsTheBlendTableEverywhere) {
    CDib builder;  // the first picture builds the table
    const auto rows = CDib::BlendRows();
    int mismatches = 0;
    for (unsigned k = 0; k < 128; ++k) {
        for (int d = 0; d < 256; ++d) {
            for (int s = 0; s < 256; ++s) {
                // Adding 255 to the difference keeps the index within 0 to 510: d = 255, s = 0
                // reads entry 0, and d = 0, s = 255 reads entry 510.
                const auto want = static_cast<std::uint8_t>(d + rows[k][s - d + 255]);
                if (MixByte(static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(s), k) != want) ++mismatches;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(BlitMix, PixelBlendsEachColourByteAndKeepsTheTopByte) {
    const std::uint32_t pairs[][2] = {{0x00000000, 0xFFFFFFFF},
                                      {0xFFFFFFFF, 0x00000000},
                                      {0x12345678, 0x9ABCDEF0},
                                      {0x80FF00FF, 0x0100FF00},
                                      {0x7F102030, 0xFFF0E0D0}};
    for (const auto& p : pairs) {
        for (unsigned k : {0u, 1u, 63u, 64u, 100u, 127u}) {
            const std::uint32_t got = MixPixel(p[0], p[1], k);
            EXPECT_EQ(got >> 24, p[0] >> 24);
            for (int shift : {0, 8, 16}) {
                const auto d = static_cast<std::uint8_t>(p[0] >> shift), s = static_cast<std::uint8_t>(p[1] >> shift);
                EXPECT_EQ((got >> shift) & 0xFF, MixByte(d, s, k)) << std::hex << p[0] << " " << p[1] << " k " << k;
            }
        }
    }
}

// The row versions (four pixels at a time, then the rest) give the single-pixel results.
TEST(BlitMix, RowsEqualPixelByPixel) {
    std::mt19937 rng(7);
    // 1 and 3 never fill a group of four, 4, 8 and 64 leave no rest, and 5 and 13 need both paths.
    for (int n : {1, 3, 4, 5, 8, 13, 64}) {
        std::vector<std::uint32_t> d(static_cast<std::size_t>(n)), s(d.size());
        for (auto& v : d) v = rng();
        for (auto& v : s) v = rng();
        s[0] = 0xFE123456;             // alpha 127: the whole pixel
        if (n > 1) s[1] = 0x01ABCDEF;  // alpha 0: untouched
        for (unsigned k : {1u, 64u, 127u}) {
            std::vector<std::uint32_t> got = d;
            MixRow32Const(reinterpret_cast<std::uint8_t*>(got.data()), reinterpret_cast<const std::uint8_t*>(s.data()),
                          n, k);
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(got[static_cast<std::size_t>(i)],
                          MixPixel(d[static_cast<std::size_t>(i)], s[static_cast<std::size_t>(i)], k))
                    << n << " " << i;
        }
        std::vector<std::uint32_t> got = d;
        MixRow32Alpha(reinterpret_cast<std::uint8_t*>(got.data()), reinterpret_cast<const std::uint8_t*>(s.data()), n);
        for (int i = 0; i < n; ++i) {
            const std::uint32_t sp = s[static_cast<std::size_t>(i)], dp = d[static_cast<std::size_t>(i)];
            const std::uint32_t a = sp >> 25;
            // The seven-bit alpha drops the lowest bit of the top byte: 0xFE gives 127 and 0x01
            // gives 0. At 127 the source's top byte is copied too, whereas MixPixel would keep the
            // destination's.
            const std::uint32_t want = a == 0 ? dp : a == 127 ? sp : MixPixel(dp, sp, a);
            EXPECT_EQ(got[static_cast<std::size_t>(i)], want) << n << " " << i;
        }
    }
}

}  // namespace
