/*
 * Checks CLzssDecoder on streams put together byte by byte and on long pseudo-random ones. Stream
 * turns a list of literals and references into stored bytes, and Decode drives one decoder until
 * it has enough output or gets none. The decoder keeps its state between calls, so the tests cut
 * the output, the input or both at awkward places and demand the same bytes as from one large
 * read. The input pointer moves on with each call, and a return of 0 means that nothing more can
 * come from the input given so far.
 */
#include "media/LzssDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Hand-made streams, independent of the encoder: literal bytes and references by ring position.
struct Item {
    // Chooses which fields count: byte when true, pos and len when false.
    bool literal;
    std::uint8_t byte = 0;
    unsigned pos = 0, len = 0;
};
Item Lit(char c) { return {true, static_cast<std::uint8_t>(c)}; }
// pos is an absolute ring position from 0 to 4095, not a distance back, and len runs from 3 to 18.
Item Ref(unsigned pos, unsigned len) { return {false, 0, pos, len}; }

// Puts a flag byte before each group of up to eight items, lowest bit first, with a set bit for a
// literal. A reference takes two bytes: the low eight bits of pos, then its high four bits above
// len - 3. Position 4078 (0xFEE) with length 3 becomes 0xEE, 0xF0.
Bytes Stream(const std::vector<Item>& items) {
    Bytes out;
    std::size_t flagAt = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i % 8 == 0) {
            // Kept as an index, since push_back may move the buffer while the group is being
            // filled.
            flagAt = out.size();
            out.push_back(0);
        }
        const Item& it = items[i];
        if (it.literal) {
            out[flagAt] |= static_cast<std::uint8_t>(1u << (i % 8));
            out.push_back(it.byte);
        } else {
            out.push_back(static_cast<std::uint8_t>(it.pos & 0xFF));
            // Only four bits hold the length, so a len outside 3 to 18 would spill into the
            // position bits.
            out.push_back(static_cast<std::uint8_t>(((it.pos >> 4) & 0xF0) | (it.len - 3)));
        }
    }
    return out;
}

// Decodes with reads of `piece` bytes until want bytes came or nothing more comes.
Bytes Decode(const Bytes& stream, std::size_t want, std::size_t piece) {
    // One decoder serves all the reads, because the ring and a half-copied reference must carry
    // over from one to the next.
    CLzssDecoder d;
    Bytes out(want);
    const std::uint8_t* in = stream.data();
    std::size_t done = 0;
    while (done < want) {
        const std::size_t n =
            d.Decode(in, stream.data() + stream.size(), out.data() + done, std::min(piece, want - done));
        // Ends the loop when the stream runs out before want bytes; the resize below then drops
        // the unfilled rest.
        if (n == 0) break;
        done += n;
    }
    out.resize(done);
    return out;
}

std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

TEST(LzssDecoderTest, DecodesHandMadeStreams) {
    // The first output byte lands at this ring position, so start + n names output byte n as long
    // as the ring has not wrapped.
    const unsigned start = CLzssDecoder::kRingStart;
    const struct {
        const char* what;
        std::vector<Item> items;
        std::string expected;
    } cases[] = {
        {"literals", {Lit('a'), Lit('b'), Lit('c')}, "abc"},
        {"reference back to earlier output", {Lit('a'), Lit('b'), Lit('c'), Ref(start, 3)}, "abcabc"},
        // A reference that starts on its own first output byte repeats the byte.
        {"overlapping run", {Lit('x'), Ref(start, 18)}, std::string(19, 'x')},
        {"overlapping period two", {Lit('a'), Lit('b'), Ref(start, 6)}, "abababab"},
        // The ring starts as zeros (not spaces) before 4078.
        {"reference into the zero prefill", {Ref(100, 5), Lit('z')}, std::string(5, '\0') + "z"},
        {"prefill right below the start", {Ref(start - 3, 3)}, std::string(3, '\0')},
        // Ring positions wrap: 4094, 4095, 0, 1 after two outputs at 4078.. (prefill zeros).
        {"reference wrapping the ring end",
         {Lit('p'), Lit('q'), Ref(4094, 4)},
         std::string("pq") + std::string(4, '\0')},
        {"reference across the ring end into wrapped output",
         [] {
             std::vector<Item> v;
             for (char c : std::string("ABCDEFGHIJKLMNOPQRST")) v.push_back(Lit(c));  // A at 4078 .. R at 4095, S at 0
             // Q is at 4094, R at 4095, S at 0 and T at 1, so the copy has to wrap to give QRST.
             v.push_back(Ref(4094, 4));
             return v;
         }(),
         "ABCDEFGHIJKLMNOPQRSTQRST"},
        {"more than eight items (second flag byte)",
         {Lit('1'), Lit('2'), Lit('3'), Lit('4'), Lit('5'), Lit('6'), Lit('7'), Lit('8'), Lit('9'), Ref(start, 4)},
         "1234567891234"},
    };
    for (const auto& c : cases) {
        // The longest case is 24 bytes, so each one comes out in a single read.
        const Bytes stream = Stream(c.items);
        EXPECT_EQ(Str(Decode(stream, c.expected.size(), 4096)), c.expected) << c.what;
    }
}

TEST(LzssDecoderTest, ReferenceIntoUnwrittenRingTailIsZero) {
    // 4078..4095 are never written before the output reaches them; they read as zeros too.
    const Bytes stream = Stream({Ref(4090, 4)});
    // The reference reads 4090 to 4093 while its own output goes to 4078 to 4081, so it cannot
    // pick up what it has just written.
    EXPECT_EQ(Decode(stream, 4, 4096), Bytes(4, 0));
}

// Reading in pieces must give the bytes of one read, also when a piece ends inside a reference.
TEST(LzssDecoderTest, PiecesOfAnySizeGiveTheSameBytes) {
    // A fixed seed gives the same items on each run.
    std::mt19937 rng(7);
    std::vector<Item> items;
    for (int i = 0; i < 3000; ++i) {
        // The first 20 items are literals, so that the ring holds letters before references start;
        // after that about one item in three is a literal.
        if (i < 20 || rng() % 3 == 0) {
            items.push_back(Lit(static_cast<char>('a' + rng() % 26)));
        } else {
            items.push_back(Ref(rng() % 4096, 3 + rng() % 16));
        }
    }
    const Bytes stream = Stream(items);
    // 3000 items of at most 18 bytes give no more than 54000, so this request is never filled and
    // the decoding runs to the end of the stream.
    const Bytes whole = Decode(stream, 1 << 20, 1 << 20);
    ASSERT_GT(whole.size(), 20000u);
    // The sizes below 18 are shorter than the longest reference, so reads end in the middle of a
    // copy.
    for (std::size_t piece : {1u, 2u, 7u, 17u, 4096u}) {
        EXPECT_EQ(Decode(stream, whole.size(), piece), whole) << "piece " << piece;
    }
}

TEST(LzssDecoderTest, StopsCleanlyAtTheEndOfTheStoredBytes) {
    const unsigned start = CLzssDecoder::kRingStart;
    // Six stored bytes: the flags, 'a', 'b', the two reference bytes and 'c'. The keep values
    // below count from the front of these.
    const Bytes full = Stream({Lit('a'), Lit('b'), Ref(start, 4), Lit('c')});  // "ababab" + "c"
    const struct {
        std::size_t keep;
        std::string expected;
    } cases[] = {
        {0, ""},       {1, ""},    // flag byte only
        {3, "ab"},     {4, "ab"},  // half a reference: not taken
        {5, "ababab"}, {6, "abababc"},
    };
    for (const auto& c : cases) {
        const Bytes cut(full.begin(), full.begin() + static_cast<long>(c.keep));
        CLzssDecoder d;
        // Larger than the longest result of 7 bytes, so out[n] exists, and the 0xEE filling shows
        // whether it was touched.
        Bytes out(64, 0xEE);
        const std::uint8_t* in = cut.data();
        const std::size_t n = d.Decode(in, cut.data() + cut.size(), out.data(), out.size());
        EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<long>(n)), c.expected) << "keep " << c.keep;
        EXPECT_EQ(out[n], 0xEE) << "nothing written past the delivered bytes, keep " << c.keep;
        EXPECT_LE(in, cut.data() + cut.size());
    }
}

// A partial item left at the end of one input piece is completed by the next piece.
TEST(LzssDecoderTest, ResumesWhenTheInputArrivesInPieces) {
    std::mt19937 rng(11);
    std::vector<Item> items;
    for (int i = 0; i < 500; ++i)
        items.push_back(i < 10 || rng() % 2 ? Lit(static_cast<char>(rng())) : Ref(rng() % 4096, 3 + rng() % 16));
    const Bytes stream = Stream(items);
    const Bytes whole = Decode(stream, 1 << 16, 1 << 16);

    for (std::size_t chunk : {1u, 2u, 3u, 5u}) {
        CLzssDecoder d;
        // pending holds the input bytes handed in but not yet consumed.
        Bytes pending, out;
        std::size_t fed = 0;
        for (;;) {
            // Seven bytes are fewer than a long reference gives, so output also stops inside a
            // copy while the input arrives in bits.
            uint8_t buf[7];
            const std::uint8_t* in = pending.data();
            const std::size_t n = d.Decode(in, pending.data() + pending.size(), buf, sizeof(buf));
            out.insert(out.end(), buf, buf + n);
            // in now points at the first byte not taken. The erase must come before more input is
            // added, because both change the buffer that in points into.
            pending.erase(pending.begin(), pending.begin() + (in - pending.data()));
            // More input is added only once the decoder delivers nothing; a zero with the whole
            // stream fed is the real end.
            if (n == 0) {
                if (fed == stream.size()) break;
                const std::size_t add = std::min(chunk, stream.size() - fed);
                pending.insert(pending.end(), stream.begin() + static_cast<long>(fed),
                               stream.begin() + static_cast<long>(fed + add));
                fed += add;
            }
        }
        EXPECT_EQ(out, whole) << "input chunk " << chunk;
    }
}

}  // namespace
