// Data files held in memory stand in for the install folders: loose files, bundles, packs and
// LZSS files open from them as from disk, and nothing on disk is looked at meanwhile.
#include "media/MemoryDataFiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "media/PackFile.h"
#include "tests/support/InstallFolders.h"
#include "tools/BundleWriter.h"
#include "tools/LzssEncoder.h"
#include "tools/PackWriter.h"

namespace {

using testsupport::InstallFolders;
using tools::Bytes;

Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Returns nullopt when the file does not open, which keeps a missing file apart from an empty one.
// The second resize cuts the string to the bytes really read.
std::optional<std::string> ReadWhole(std::string_view name) {
    CPackFile f;
    if (!f.Open(name)) return std::nullopt;
    std::string out(f.GetLength(), '\0');
    out.resize(f.Read(out.data(), static_cast<unsigned>(out.size())));
    return out;
}

class MemoryDataFilesTest : public ::testing::Test {
protected:
    // The memory files outlive a test unless cleared, and would hide the disk from the next one.
    void TearDown() override { memfiles::Clear(); }
    InstallFolders inst;
};

TEST_F(MemoryDataFilesTest, FilesOpenFromMemoryAsFromDisk) {
    memfiles::Put("data\\Loose.txt", B("loose"));
    // Stored compressed, yet the read below must return the unpacked text.
    memfiles::Put("data/x.sld", tools::LzssEncodeFile(B("packed packed packed packed")));
    const tools::BundleImage bundle = tools::BuildBundle({{"inbundle.txt", B("from the bundle")}, {"z.bin", B("zz")}});
    // The index and data files form a bundle named data, whose entries are found under the data
    // folder: inbundle.txt opens as data\inbundle.txt.
    memfiles::Put("data.idx", bundle.index);
    memfiles::Put("data.bnd", bundle.data);
    const struct {
        const char* name;
        std::optional<std::string> expected;
    } cases[] = {
        {"data\\Loose.txt", "loose"},
        {"DATA/loose.TXT", "loose"},  // matched as the lookup matches names
        {"data\\x.sld", "packed packed packed packed"},
        {"data\\inbundle.txt", "from the bundle"},
        {"data\\Z.BIN", "zz"},
        {"data\\missing.txt", std::nullopt},
        {"other\\Loose.txt", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadWhole(c.name), c.expected);
    }
    memfiles::Put("data\\a.pck", tools::BuildPack({B("one"), B("two")}, false));
    CPackFile pack;
    unsigned size = 0;
    // Entries count from 0, so entry 1 is "two".
    ASSERT_TRUE(pack.OpenPackEntry("data\\a.pck", 1, 0, &size));
    char buf[3];
    ASSERT_EQ(pack.Read(buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "two");
}

TEST_F(MemoryDataFilesTest, TheDiskIsNotSearchedUntilClear) {
    inst.Put(InstallFolders::hdd, "data\\disk.txt", "on disk");
    memfiles::Put("data\\mem.txt", B("in memory"));
    EXPECT_TRUE(memfiles::InUse());
    // A single file in memory is enough to hide the whole disk, even for names that memory does
    // not hold.
    EXPECT_EQ(ReadWhole("data\\disk.txt"), std::nullopt);
    EXPECT_EQ(ReadWhole("data\\mem.txt"), "in memory");
    memfiles::Remove("data\\mem.txt");
    EXPECT_EQ(ReadWhole("data\\mem.txt"), std::nullopt);
    memfiles::Clear();
    EXPECT_FALSE(memfiles::InUse());
    // Clear brings the disk back without the install folder being set up again.
    EXPECT_EQ(ReadWhole("data\\disk.txt"), "on disk");
    EXPECT_EQ(ReadWhole("data\\mem.txt"), std::nullopt);
}

TEST_F(MemoryDataFilesTest, AnOpenFileKeepsTheBytesItOpened) {
    memfiles::Put("data\\f.txt", B("first version"));
    CPackFile f;
    ASSERT_TRUE(f.Open("data\\f.txt"));
    // Replacing the file and then clearing everything must not reach f, which is already open.
    memfiles::Put("data\\f.txt", B("second"));
    memfiles::Clear();
    std::string got(64, '\0');
    // Asks for 64 bytes and gets the 13 of "first version", so the returned count sets the length.
    got.resize(f.Read(got.data(), 64));
    EXPECT_EQ(got, "first version");
    EXPECT_EQ(f.GetLength(), 13u);
}

}  // namespace
