/*
 * Checks that two line readers, one for files opened by name and one for memory lent by the
 * caller, split the same text into the same lines. Both are run through one helper and compared
 * with one expected list. A line keeps its own ending, and an empty string means that nothing is
 * left to read. The file tests first put their data into an install folder, loose, compressed or
 * bundled, and then open it by a path with backslashes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/MemTextFile.h"
#include "media/PackTextFile.h"
#include "tests/support/InstallFolders.h"
#include "tools/BundleWriter.h"
#include "tools/LzssEncoder.h"

namespace {

using testsupport::InstallFolders;
using tools::Bytes;

// Line files as the map and script readers see them: CR LF and LF ends, empty lines, a NUL, a
// CP932 character whose trail byte is 0x5C, and a last line without LF.
const std::string kFile = std::string("MapAttribute3\r\n") + std::string("a\0b\n", 4) + "\n" + "\x95\x5C\r\n" + "last";
// The NUL is dropped, so four bytes become "ab\n", while 0x5C after 0x95 stays in its line. The
// blank line is "\n"; the closing "" is the end mark.
const std::vector<std::string> kLines = {"MapAttribute3\r\n", "ab\n", "\n", "\x95\x5C\r\n", "last", ""};

template <class Reader>
std::vector<std::string> Lines(Reader& r) {
    std::vector<std::string> lines;
    // The limit makes a reader that never reports its end fail the comparison instead of looping
    // for ever.
    for (int i = 0; i < 20; ++i) {
        lines.push_back(r.ReadLine());
        if (lines.back().empty()) break;
    }
    return lines;
}

TEST(TextFileTest, PackTextFileReadsLinesOfEveryKindOfDataFile) {
    InstallFolders inst;
    const Bytes plain(kFile.begin(), kFile.end());
    inst.Put(InstallFolders::hdd, "data/map01.atr", plain);
    // Stored with a capital E but opened as event001.sld, so the lookup has to ignore case.
    inst.Put(InstallFolders::hdd, "data/Event001.sld", tools::LzssEncodeFile(plain));
    tools::WriteBundle(inst.Path(InstallFolders::hdd), "data",
                       {{"Ending.txt", plain}, {"m.sld", tools::LzssEncodeFile(plain)}});
    for (const char* name : {"data\\map01.atr", "data\\event001.sld", "data\\Ending.txt", "data\\m.sld"}) {
        CPackTextFile f;
        ASSERT_TRUE(f.Open(name)) << name;
        EXPECT_EQ(Lines(f), kLines) << name;
        EXPECT_EQ(f.ReadLine(), "") << "stays at the end";
    }
}

TEST(TextFileTest, MemTextFileReadsTheSameLinesFromMemory) {
    CMemTextFile r;
    EXPECT_EQ(r.ReadLine(), "") << "nothing attached";
    r.Attach(kFile.data(), kFile.size());
    EXPECT_EQ(Lines(r), kLines);
    // Detach hands back the attached pointer and leaves the reader empty, so later reads give the
    // end mark.
    EXPECT_EQ(r.Detach(), kFile.data());
    EXPECT_EQ(r.ReadLine(), "");

    const std::string oneLf = "\n";
    r.Attach(oneLf.data(), oneLf.size());
    EXPECT_EQ(r.ReadLine(), "\n");
    EXPECT_EQ(r.ReadLine(), "");
    r.Detach();
}

TEST(TextFileTest, LongLinesAcrossTheReadBuffer) {
    InstallFolders inst;
    // With its LF the line has 100001 bytes, so returning just one buffer's worth would show as a
    // shorter string.
    const std::string longLine = std::string(100000, 'x') + "\n";
    const std::string text = longLine + "end\n";
    inst.Put(InstallFolders::hdd, "data/long.txt", text);
    CPackTextFile f;
    ASSERT_TRUE(f.Open("data\\long.txt"));
    EXPECT_EQ(f.ReadLine(), longLine);
    EXPECT_EQ(f.ReadLine(), "end\n");
    EXPECT_EQ(f.ReadLine(), "");
}

}  // namespace
