/*
 * Checks the bundle, pack and message builders byte by byte, entirely in memory. Layouts are
 * compared with hand-written offsets and sizes, while compressed output goes back through
 * CLzssDecoder by way of Unpack, so encoder and decoder are tested as a pair. Bad names and texts
 * must be refused with std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "media/LzssDecoder.h"
#include "media/PackFileFormat.h"
#include "tools/BundleWriter.h"
#include "tools/LzssEncoder.h"
#include "tools/MessageFileWriter.h"
#include "tools/PackWriter.h"

namespace {

using tools::Bytes;

Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Sizes the buffer from the 4-byte header, then shrinks it to the count Decode returns, so a short
// decode shows up as a mismatch in the caller. The input must hold at least those 4 bytes.
Bytes Unpack(const Bytes& lzssFile) {
    CLzssDecoder d;
    Bytes out(le::Get32(lzssFile.data()));
    const std::uint8_t* in = lzssFile.data() + 4;
    out.resize(d.Decode(in, lzssFile.data() + lzssFile.size(), out.data(), out.size()));
    return out;
}

TEST(BundleWriterTest, WritesTwentyFourByteRecordsAndTheDataBackToBack) {
    const tools::BundleImage img = tools::BuildBundle({{"a.bmp", B("AAAA")}, {"fifteen_chars.x", B("BB")}});
    ASSERT_EQ(img.index.size(), 48u);
    EXPECT_EQ(img.data, B("AAAABB"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(img.index.data())), "a.bmp");
    EXPECT_EQ(Bytes(img.index.begin() + 5, img.index.begin() + 16), Bytes(11, 0)) << "name padded with NULs";
    EXPECT_EQ(le::Get32(img.index.data() + 16), 4u);
    EXPECT_EQ(le::Get32(img.index.data() + 20), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(img.index.data() + 24), 15), "fifteen_chars.x");
    EXPECT_EQ(img.index[24 + 15], 0) << "a 15-byte name still ends with a NUL";
    EXPECT_EQ(le::Get32(img.index.data() + 24 + 16), 2u);
    EXPECT_EQ(le::Get32(img.index.data() + 24 + 20), 4u);

    for (const char* bad : {"", "sixteen_chars.xy", "data\\a.bmp", "a/b"}) {
        EXPECT_THROW(tools::BuildBundle({{bad, B("x")}}), std::invalid_argument) << bad;
    }
    // The explicit length keeps the NUL inside the name; built from the bare literal the string
    // would end at "a" and be valid.
    EXPECT_THROW(tools::BuildBundle({{std::string("a\0b", 3), B("x")}}), std::invalid_argument);
}

TEST(PackWriterTest, WritesTheTableAndTheData) {
    const Bytes plain = tools::BuildPack({B("one"), B(""), B("three")}, false);
    // Seven little-endian u32 values: table size 24 (three entries of 8 bytes), then the offset
    // and size pairs 0/3, 3/0 and 3/5. The empty entry shares its offset with the next one.
    const Bytes expectedHead = {24, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0};
    ASSERT_EQ(plain.size(), expectedHead.size() + 8);
    EXPECT_EQ(Bytes(plain.begin(), plain.begin() + 28), expectedHead);
    EXPECT_EQ(Bytes(plain.begin() + 28, plain.end()), B("onethree"));

    const Bytes packed = tools::BuildPack({B("abcabcabcabc"), B("x")}, true);
    const std::uint32_t h = le::Get32(packed.data());
    ASSERT_EQ(h, 16u);
    for (int n = 0; n < 2; ++n) {
        const std::uint32_t offset = le::Get32(packed.data() + 4 + 8 * n);
        const std::uint32_t size = le::Get32(packed.data() + 8 + 8 * n);
        // Offsets count from the end of the table: with h = 16 the first entry starts at byte 20.
        const Bytes entry(packed.begin() + 4 + h + offset, packed.begin() + 4 + h + offset + size);
        EXPECT_EQ(Unpack(entry), n == 0 ? B("abcabcabcabc") : B("x"));
    }
}

TEST(MessageFileWriterTest, StoresTheUnpackedSizeAndNulTerminatedTexts) {
    const Bytes file = tools::BuildMessageFile({"a", "", "bc"});
    // Three text bytes plus one NUL for each of the three texts.
    EXPECT_EQ(le::Get32(file.data()), 6u);
    EXPECT_EQ(Unpack(file), Bytes({'a', 0, 0, 'b', 'c', 0}));
    EXPECT_THROW(tools::BuildMessageFile({std::string(2048, 'x')}), std::invalid_argument);
    EXPECT_THROW(tools::BuildMessageFile({std::string("a\0b", 3)}), std::invalid_argument);
    EXPECT_NO_THROW(tools::BuildMessageFile({std::string(2047, 'x')}));
}

}  // namespace
