// The JPEG library's three entries, called directly.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "jpegio/JpegIoExports.h"
#include "platform/LittleEndian.h"
#include "tools/JpegWriter.h"

using tools::Bytes;

namespace {

std::uint32_t U32(const unsigned char* p) { return le::Get32(p); }

// Owns what a decode returns: the library hands back a malloc'd buffer and the destructor frees
// it. Starting at null and 0 makes the destructor harmless after a failed load and lets the tests
// see that a refusal left the block empty.
struct Block {
    JpegIoBlock b{nullptr, 0};
    ~Block() { std::free(b.data); }
};

// Quality 100 keeps the coding error small enough for the tight tolerances below. The colour edge
// lies at row h / 2.
tools::JpegImage Stripes(int w, int h) {
    tools::JpegImage im;
    im.width = w;
    im.height = h;
    im.quality = 100;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Top half dark red, bottom half light blue.
            if (y < h / 2)
                im.pixels.insert(im.pixels.end(), {200, 20, 20});
            else
                im.pixels.insert(im.pixels.end(), {30, 120, 230});
        }
    return im;
}

// The process id keeps test processes running at the same time apart; within one process each test
// must pass its own name.
std::filesystem::path TempFile(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("jpegio_") + std::to_string(getpid()) + "_" + name);
}

TEST(JpegIo, DecodesToAPackedBottomUpBitmap) {
    // Width 10 makes 30 bytes of pixels a row, so two bytes of padding are needed and a wrong row
    // size shows up.
    const Bytes jpeg = tools::WriteJpeg(Stripes(10, 16));
    Block out;
    ASSERT_EQ(JpegIoLoadFromStream(jpeg.data(), jpeg.size(), &out.b), 1);
    ASSERT_NE(out.b.data, nullptr);
    const unsigned char* h = out.b.data;
    EXPECT_EQ(U32(h), 40u);
    EXPECT_EQ(U32(h + 4), 10u);
    EXPECT_EQ(U32(h + 8), 16u);  // positive: bottom-up
    EXPECT_EQ(h[12], 1);
    EXPECT_EQ(h[14], 24);
    EXPECT_EQ(U32(h + 16), 0u);
    const std::size_t row = 32;  // 10 * 3 padded to 4
    EXPECT_EQ(U32(h + 20), row * 16);
    ASSERT_EQ(out.b.size, 40 + row * 16);
    // The first stored row is the bottom of the picture (light blue), blue first.
    const unsigned char* bottom = h + 40;
    EXPECT_NEAR(bottom[0], 230, 6);
    EXPECT_NEAR(bottom[2], 30, 6);
    // Row 15, the last one stored, is the top of the picture, so red is the high channel here.
    const unsigned char* top = h + 40 + row * 15;
    EXPECT_NEAR(top[2], 200, 6);
    EXPECT_NEAR(top[0], 20, 6);
}

TEST(JpegIo, RefusesBadInput) {
    const Bytes jpeg = tools::WriteJpeg(Stripes(16, 16));
    Block out;
    // A file cut in half must fail without handing out a partly decoded bitmap.
    EXPECT_EQ(JpegIoLoadFromStream(jpeg.data(), jpeg.size() / 2, &out.b), 0);
    EXPECT_EQ(out.b.data, nullptr);
    EXPECT_EQ(out.b.size, 0u);
    EXPECT_EQ(JpegIoLoadFromStream(nullptr, 10, &out.b), 0);
    EXPECT_EQ(JpegIoLoadFromStream(jpeg.data(), 0, &out.b), 0);
    EXPECT_EQ(JpegIoLoadFromStream(jpeg.data(), jpeg.size(), nullptr), 0);
    // A frame header claiming 65535 x 65535 is refused before anything that size is made.
    Bytes huge = jpeg;
    // After the FF C0 marker come two length bytes and one precision byte, so height and width are
    // the bytes at i + 5 to i + 8. If no marker were found, the copy would stay a valid picture
    // and the check below would fail.
    for (std::size_t i = 0; i + 9 < huge.size(); ++i) {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = huge[i + 6] = huge[i + 7] = huge[i + 8] = 0xFF;
            break;
        }
    }
    EXPECT_EQ(JpegIoLoadFromStream(huge.data(), huge.size(), &out.b), 0);
}

TEST(JpegIo, SaveAndLoadByPath) {
    const Bytes jpeg = tools::WriteJpeg(Stripes(9, 32));  // the colour edge between two blocks of 16 rows
    Block decoded;
    ASSERT_EQ(JpegIoLoadFromStream(jpeg.data(), jpeg.size(), &decoded.b), 1);
    const std::filesystem::path file = TempFile("roundtrip.jpg");
    ASSERT_EQ(JpegIoSave(file.c_str(), decoded.b.data, decoded.b.size, 95), 1);
    Block again;
    ASSERT_EQ(JpegIoLoad(file.c_str(), &again.b), 1);
    ASSERT_EQ(again.b.size, decoded.b.size);
    EXPECT_EQ(std::memcmp(again.b.data, decoded.b.data, 40), 0);
    // A second generation stays close, apart from the rows next to the colour edge, which the
    // first decode's chroma smoothing has already blurred.
    const std::size_t row = 28;
    for (std::size_t y = 0; y < 32; ++y) {
        // Rows 0 to 15 are stored blue and 16 to 31 red, so this leaves out three rows on each
        // side of the edge.
        if (y >= 13 && y <= 18) continue;
        for (std::size_t i = 0; i < row; ++i) {
            EXPECT_NEAR(again.b.data[40 + y * row + i], decoded.b.data[40 + y * row + i], 10) << y << "," << i;
        }
    }
    // The file has to go before the next load, which relies on the path no longer existing.
    std::filesystem::remove(file);
    Block missing;
    EXPECT_EQ(JpegIoLoad(file.c_str(), &missing.b), 0);
    EXPECT_EQ(JpegIoLoad(nullptr, &missing.b), 0);
    EXPECT_EQ(missing.b.data, nullptr);
}

TEST(JpegIo, SaveRefusesBitmapsItCannotRead) {
    const std::filesystem::path file = TempFile("bad.jpg");
    // Two pixels take 6 bytes, padded to 8, so two rows after the 40-byte header make 56 bytes.
    Bytes dib(40 + 8 * 2, 0);
    dib[0] = 40;
    dib[4] = 2;  // width
    dib[8] = 2;  // height
    dib[12] = 1;
    dib[14] = 24;
    // The unchanged bitmap is accepted first, so each refusal below comes from the one thing
    // altered.
    EXPECT_EQ(JpegIoSave(file.c_str(), dib.data(), dib.size(), 90), 1);
    EXPECT_EQ(JpegIoSave(file.c_str(), dib.data(), dib.size() - 1, 90), 0);  // rows cut short
    dib[14] = 8;
    EXPECT_EQ(JpegIoSave(file.c_str(), dib.data(), dib.size(), 90), 0);
    // Back to a depth that is accepted, so that only the height is wrong in the next save.
    dib[14] = 24;
    dib[8] = 0xFF;
    dib[9] = dib[10] = dib[11] = 0xFF;  // height -1
    EXPECT_EQ(JpegIoSave(file.c_str(), dib.data(), dib.size(), 90), 0);
    EXPECT_EQ(JpegIoSave(nullptr, dib.data(), dib.size(), 90), 0);
    EXPECT_EQ(JpegIoSave(file.c_str(), nullptr, 0, 90), 0);
    std::filesystem::remove(file);
}

}  // namespace
