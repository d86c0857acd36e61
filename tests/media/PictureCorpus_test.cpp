// The shared public corpora: the BMP suite's good, questionable and bad files and libpng's
// PngSuite subset. Expected pixels are read straight from the files' bytes here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "media/Dib.h"
#include "platform/MessageBox.h"
#include "tests/media/DibFixtures.h"

namespace fs = std::filesystem;
using dibtest::LoadBytes;

namespace {

// Reads four bytes as a little-endian number: 36 00 00 00 gives 54. The top byte is widened before
// the shift, because 0x80 or more shifted by 24 would not fit a signed int. There is no range
// check, so the caller must make sure that at + 4 lies within the data.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

fs::path BmpSuite() {
    const fs::path root = dibtest::CorpusRoot();
    // A missing root is passed on as it is. Joined to the folder name it would become the relative
    // path "bmpsuite", which is not empty, and VRX_REQUIRE_CORPUS would no longer stop the test.
    return root.empty() ? root : root / "bmpsuite";
}

// Compares a loaded picture with the file's own pixels at its pixel offset.
void ExpectSamePixels(const CDib& d, const std::vector<std::uint8_t>& file) {
    // Fixed places in a BMP file: pixel offset at 10, width at 18, height at 22, bit count at 28.
    // The caller must have checked that the file is longer than the 54 bytes of both headers.
    const std::size_t offset = U32(file, 10);
    const int w = static_cast<int>(U32(file, 18)), h = static_cast<int>(U32(file, 22));
    const int bits = file[28];
    ASSERT_EQ(d.GetWidth(), w);
    ASSERT_EQ(d.GetHeight(), h);
    ASSERT_EQ(d.GetBitCount(), bits);
    const std::size_t rowBytes = DibRowBytes(w, bits);
    for (int y = 0; y < h; ++y) {
        // The file keeps its bottom row first, so row y from the top is stored row h - 1 - y; with
        // 64 rows, the top one is row 63. This holds only for uncompressed files with a positive
        // height.
        const std::uint8_t* want = file.data() + offset + rowBytes * static_cast<std::size_t>(h - 1 - y);
        const std::uint8_t* got = d.GetRow(y);
        for (int x = 0; x < w; ++x) {
            if (bits == 32) {
                // At 32 bits only the three colour bytes come from the file. Its fourth byte is
                // ignored and the loaded picture must hold 0xFF there, even if the file has
                // something else.
                ASSERT_EQ(std::memcmp(got + x * 4, want + x * 4, 3), 0) << x << "," << y;
                ASSERT_EQ(got[x * 4 + 3], 0xFF);
            } else {
                const int b = bits / 8;
                ASSERT_EQ(std::memcmp(got + x * b, want + x * b, static_cast<std::size_t>(b)), 0) << x << "," << y;
            }
        }
    }
    if (bits == 8) {
        // The colour count at 46 may be 0, which stands for all 256. The table starts at 54, right
        // behind a 40-byte info header, with four bytes an entry.
        const std::size_t n = U32(file, 46) ? U32(file, 46) : 256;
        ASSERT_EQ(std::memcmp(d.GetColorTable(), file.data() + 54, n * 4), 0);
    }
}

TEST(BmpSuite, TheGamesFormatLoadsPixelExact) {
    const fs::path suite = BmpSuite();
    VRX_REQUIRE_CORPUS(suite);
    for (const char* name : {"g/pal8.bmp", "g/pal8-0.bmp", "g/pal8gs.bmp", "g/pal8nonsquare.bmp", "g/pal8w124.bmp",
                             "g/pal8w125.bmp", "g/pal8w126.bmp", "g/rgb24.bmp", "g/rgb32.bmp", "q/pal8os2v2-40sz.bmp",
                             "q/rgb32fakealpha.bmp", "g/rgb16-565.bmp", "g/rgb16bfdef.bmp", "g/rgb16.bmp"}) {
        SCOPED_TRACE(name);
        const auto file = dibtest::ReadFile(suite / name);
        // ReadFile gives an empty vector for a file it cannot open, so this catches a missing file
        // as well as a short one, before the header fields are read.
        ASSERT_GT(file.size(), 54u);
        CDib d;
        ASSERT_EQ(LoadBytes(d, file, name), 1);
        ExpectSamePixels(d, file);
    }
    // The RLE8 file holds the picture of pal8.bmp.
    CDib rle, plain;
    ASSERT_EQ(LoadBytes(rle, dibtest::ReadFile(suite / "g/pal8rle.bmp"), "rle.bmp"), 1);
    ASSERT_EQ(LoadBytes(plain, dibtest::ReadFile(suite / "g/pal8.bmp"), "plain.bmp"), 1);
    // The snapshots include row padding, so the RLE decoder has to leave the same bytes there as
    // the plain reader.
    EXPECT_EQ(dibtest::Snapshot(rle), dibtest::Snapshot(plain));
    EXPECT_EQ(std::memcmp(rle.GetColorTable(), plain.GetColorTable(), 1024), 0);
    // 5-6-5 files keep their masks.
    CDib m;
    ASSERT_EQ(LoadBytes(m, dibtest::ReadFile(suite / "g/rgb16-565.bmp"), "m.bmp"), 1);
    EXPECT_EQ(m.GetHeader()->masks[0], 0xF800u);
    EXPECT_EQ(m.GetHeader()->masks[1], 0x07E0u);
}

// Every file of every group is handled cleanly (the sanitizer build checks the memory side);
// the listed ones must be refused, the bad ones except the README's exceptions too.
TEST(BmpSuite, EveryFileIsHandledAndTheUnsupportedAreRefused) {
    const fs::path suite = BmpSuite();
    VRX_REQUIRE_CORPUS(suite);
    // Names carry the group letter, as they are built in the loop below; an entry without it would
    // never match.
    const std::set<std::string> refused = {
        "g/pal1.bmp",       "g/pal1bg.bmp",    "g/pal1wb.bmp",          "g/pal4.bmp",        "g/pal4gs.bmp",
        "g/pal4rle.bmp",    "g/pal8os2.bmp",   "g/pal8topdown.bmp",     "q/pal1huffmsb.bmp", "q/pal1p1.bmp",
        "q/pal2.bmp",       "q/pal2color.bmp", "q/pal4rlecut.bmp",      "q/pal4rletrns.bmp", "q/pal8os2-hs.bmp",
        "q/pal8os2-sz.bmp", "q/pal8os2sp.bmp", "q/pal8oversizepal.bmp", "q/rgb24jpeg.bmp",   "q/rgb24png.bmp",
        "q/rgb24rle24.bmp", "q/rgba64.bmp"};
    const std::set<std::string> badButLoads = {"b/pal8badindex.bmp", "b/rgb16-880.bmp"};
    int files = 0;
    for (const char* group : {"g", "q", "b"}) {
        for (const auto& entry : fs::directory_iterator(suite / group)) {
            const std::string name = std::string(group) + "/" + entry.path().filename().string();
            SCOPED_TRACE(name);
            ++files;
            CDib d;
            const int ok = LoadBytes(d, dibtest::ReadFile(entry.path()), name);
            // Holds for every file: a load that reports success has pixels, and a refused one
            // leaves none behind.
            EXPECT_EQ(ok != 0, d.HasPixels());
            // The damaged RLE files may either load or be refused; only the agreement of result
            // and pixels is checked for them. The same goes for files in g and q that are not on
            // the refused list.
            const bool badRle = name.rfind("b/badrle", 0) == 0;
            if (refused.count(name) || (group[0] == 'b' && !badButLoads.count(name) && !badRle)) {
                EXPECT_EQ(ok, 0);
            } else if (badButLoads.count(name)) {
                EXPECT_EQ(ok, 1);
            }
        }
    }
    // A floor on the number of files, so that an incomplete copy of the suite does not pass
    // unnoticed.
    EXPECT_GE(files, 90);
    // Indices past the 101-entry colour table read black.
    CDib bad;
    ASSERT_EQ(LoadBytes(bad, dibtest::ReadFile(suite / "b/pal8badindex.bmp"), "x.bmp"), 1);
    for (int i = 101; i < 256; ++i) EXPECT_EQ(bad.GetColorTable()[i * 4 + 2], 0);
}

// The chunk types a PNG holds and its IHDR's bit depth and colour type, walked here directly.
struct PngFacts {
    int depth = 0, colorType = 0;
    bool trns = false;
};
PngFacts Facts(const std::vector<std::uint8_t>& b) {
    PngFacts f;
    // Starts behind the 8-byte signature. A chunk is a 4-byte big-endian length, a 4-byte type,
    // the data and a 4-byte CRC, so the next one is 12 + len further on: IHDR has 13 data bytes
    // and the second chunk begins at 8 + 25 = 33. The bound covers only length and type; the IHDR
    // fields need a complete file.
    for (std::size_t at = 8; at + 8 <= b.size();) {
        const std::uint32_t len =
            (static_cast<std::uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
        const std::string type(b.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               b.begin() + static_cast<std::ptrdiff_t>(at + 8));
        if (type == "IHDR") {
            // Chunk data begins at + 8. In IHDR width and height take its first 8 bytes, which
            // puts the depth at + 16 and the colour type at + 17.
            f.depth = b[at + 16];
            f.colorType = b[at + 17];
        }
        if (type == "tRNS") f.trns = true;
        at += 12 + len;
    }
    return f;
}

TEST(PngSuite, EightBitFilesLoadAndInterlacedOnesMatchTheirPlainForms) {
    const fs::path root = dibtest::CorpusRoot();
    VRX_REQUIRE_CORPUS(root);
    // Answers any message box with OK straight away, so the run does not wait for a click when a
    // picture is refused.
    plat::SetMessageBoxHandler([](const std::string&, const std::string&, plat::UINT) { return plat::IDOK; });
    int loaded = 0, refused = 0;
    // The directory iterator does not go into subfolders, so the interlaced one is listed on its
    // own.
    for (const fs::path& dir : {root / "pngsuite", root / "pngsuite" / "interlaced"}) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".png") continue;
            const std::string name = entry.path().filename().string();
            SCOPED_TRACE(name);
            const auto file = dibtest::ReadFile(entry.path());
            const PngFacts facts = Facts(file);
            CDib d;
            const int ok = LoadBytes(d, file, name);
            // Only files with 8 bits a channel are supported; 1, 2, 4 and 16 bits must be refused.
            if (facts.depth != 8) {
                EXPECT_EQ(ok, 0);
                ++refused;
                continue;
            }
            ASSERT_EQ(ok, 1);
            ++loaded;
            // Colour types 4 (grey with alpha) and 6 (RGBA) have an alpha channel, and a tRNS
            // chunk gives transparency to the types without one. Either way the picture must be
            // 32-bit with an alpha plane; otherwise it is 24-bit without.
            const bool alpha = facts.trns || facts.colorType == 4 || facts.colorType == 6;
            EXPECT_EQ(d.GetBitCount(), alpha ? 32 : 24);
            EXPECT_EQ(d.GetAlphaPlane() != nullptr, alpha);
            // A leading 'i' marks the interlaced form; the rest of the name is its plain form in
            // the same folder. Both must decode to identical pixel memory.
            if (name[0] == 'i') {
                CDib plain;
                ASSERT_EQ(LoadBytes(plain, dibtest::ReadFile(dir / name.substr(1)), name.substr(1)), 1);
                EXPECT_EQ(dibtest::Snapshot(d), dibtest::Snapshot(plain));
            }
        }
    }
    plat::SetMessageBoxHandler({});
    // Both floors keep the test from passing on an empty or partly copied folder, where the loop
    // would check little or nothing.
    EXPECT_GE(loaded, 20);
    EXPECT_GE(refused, 20);
}

}  // namespace
