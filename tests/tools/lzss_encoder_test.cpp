/*
 * Checks the encoder by decoding its output with the game's own decoder and comparing the bytes,
 * then by bounding the size of the output. The inputs range from nothing at all to data many times
 * longer than the decoder's ring, and the random ones use fixed seeds so that a failure can be
 * repeated. DecodeAll also checks that the decoder stops exactly at the end of the stream.
 */
#include "tools/LzssEncoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "media/LzssDecoder.h"
#include "media/PackFileFormat.h"

namespace {

using tools::Bytes;

Bytes DecodeAll(const Bytes& stream, std::size_t size) {
    CLzssDecoder d;
    // The 16 spare bytes let a stream that decodes to too much show as a longer result instead of
    // being cut to the expected size.
    Bytes out(size + 16);
    const std::uint8_t* in = stream.data();
    const std::size_t n = d.Decode(in, stream.data() + stream.size(), out.data(), out.size());
    out.resize(n);
    EXPECT_EQ(in, stream.data() + stream.size()) << "the stream is used up exactly";
    return out;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Random(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& c : b) c = static_cast<std::uint8_t>(rng());
    return b;
}

// Rows of runs and repeats, with a long-distance repeat, like the game's pictures and texts.
Bytes GameLike(std::size_t n) {
    Bytes b;
    std::mt19937 rng(3);
    while (b.size() < n) {
        const int kind = static_cast<int>(rng() % 3);
        if (kind == 0) b.insert(b.end(), 1 + rng() % 40, static_cast<std::uint8_t>(rng() % 4));
        if (kind == 1)
            for (int i = 0; i < 30; ++i) b.push_back(static_cast<std::uint8_t>(rng()));
        if (kind == 2 && b.size() > 5000) {
            const std::size_t from = b.size() - 1 - rng() % 4000;
            // The copy reads bytes it has just appended when `from` is near the end: with `from`
            // at the last byte, that byte is repeated 50 times. The 5000 bytes required above keep
            // `from` at 1001 or more.
            for (int i = 0; i < 50; ++i) b.push_back(b[from + i]);
        }
    }
    // The last piece may overshoot, so the result is cut to exactly n bytes.
    b.resize(n);
    return b;
}

TEST(LzssEncoderTest, RoundTripsThroughTheGameDecoder) {
    const struct {
        const char* what;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"one byte", {0x41}},
        {"zeros only: references into the prefilled ring", Bytes(10000, 0)},
        {"a long run of one byte: overlapping references", Bytes(5000, 0x7E)},
        {"random: literals throughout", Random(20000, 1)},
        {"text", Text("The quick brown fox jumps over the lazy dog. The quick brown fox jumps again.\r\n")},
        {"game-like, past several ring lengths", GameLike(300000)},
        {"bytes 0xFF and 0x00 alternating",
         [] {
             Bytes b;
             for (int i = 0; i < 9000; ++i) b.push_back(i % 2 ? 0xFF : 0x00);
             return b;
         }()},
    };
    for (const auto& c : cases) {
        const Bytes stream = tools::LzssEncode(c.data);
        EXPECT_EQ(DecodeAll(stream, c.data.size()), c.data) << c.what;
    }
}

TEST(LzssEncoderTest, UsesThePrefilledZerosAndCompressesRepeats) {
    // 18 zeros fit one reference into the prefill: flag byte + 2 bytes.
    EXPECT_EQ(tools::LzssEncode(Bytes(18, 0)).size(), 3u);
    const Bytes runs = GameLike(100000);
    EXPECT_LT(tools::LzssEncode(runs).size(), runs.size() / 2);
    // Incompressible data costs at most one flag byte per eight bytes.
    const Bytes noise = Random(8000, 2);
    // 8000 literals need 8000 / 8 = 1000 flag bytes, which makes 9000. The lower bound leaves room
    // for a few chance repeats in the noise.
    EXPECT_LE(tools::LzssEncode(noise).size(), 9000u);
    EXPECT_GT(tools::LzssEncode(noise).size(), 8900u);
}

TEST(LzssEncoderTest, FileFormsCarryTheUnpackedSize) {
    const Bytes data = Text("abcabcabcabc");
    const Bytes file = tools::LzssEncodeFile(data);
    ASSERT_GE(file.size(), 4u);
    // The file form is a 32-bit little-endian size followed by the plain stream, so decoding
    // starts at byte 4.
    EXPECT_EQ(le::Get32(file.data()), data.size());
    EXPECT_EQ(DecodeAll(Bytes(file.begin() + 4, file.end()), data.size()), data);

    const Bytes literals = tools::LzssEncodeLiterals(data);
    EXPECT_EQ(literals.size(), data.size() + 2);  // two flag bytes for twelve literals
    // A set flag bit marks a literal, so eight literals in a row give 0xFF.
    EXPECT_EQ(literals[0], 0xFF);
    EXPECT_EQ(DecodeAll(literals, data.size()), data);
}

}  // namespace
