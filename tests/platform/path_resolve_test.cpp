#include "platform/PathResolve.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/TempSettingsDir.h"

namespace {

namespace fs = std::filesystem;
using plat::ResolveExisting;
using plat::ResolveForWrite;
using plat::ToNativeFolder;
using plat::ToSlashes;

TEST(PathResolveTest, ToSlashesConvertsSeparatorsOutsideTwoByteCharacters) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"data\\map01.atr", "data/map01.atr"},
        {".\\data\\map01.atr", "data/map01.atr"},
        {"./data/map01.atr", "data/map01.atr"},
        {"..\\data\\x", "../data/x"},
        {"\\abs\\x", "/abs/x"},
        {"data\\\\x", "data//x"},
        {".", "."},
        {"", ""},
        {"data\\\x95\x5C.txt", "data/\x95\x5C.txt"},  // 表: second byte 0x5C is no separator
        {"\x95", "\x95"},                             // a lone lead byte at the end stays
    };
    for (const auto& c : cases) EXPECT_EQ(ToSlashes(c.in), c.out) << c.in;
}

TEST(PathResolveTest, ToNativeFolderTurnsInstallFoldersIntoPaths) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {".\\", "."},
        {"", "."},
        {".", "."},
        {"..\\game\\", "../game"},
        {"game\\.\\data\\..\\", "game"},
        {"/opt/vrx/", "/opt/vrx"},
        {"\\", "/"},
        {"C:\\Games\\VRX\\", "C:/Games/VRX"},  // no drive letters here: kept as a relative name
    };
    for (const auto& c : cases) EXPECT_EQ(ToNativeFolder(c.in), fs::path(c.out)) << c.in;
}

// A game folder with names in mixed case, built fresh for every test.
class PathResolveTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = m_temp.Path() / "game";
        for (const char* folder : {"data/Sub/Deep", "Wave", "dup", "Both", "both"}) {
            fs::create_directories(m_root / folder);
        }
        for (const char* file :
             {"data/Map01.ATR", "data/Sub/Deep/File.TXT", "Wave/se00001.WAV", "dup/Case.txt", "dup/CASE.txt",
              "plain.txt", "Both/in-upper", "both/in-lower", "data/\x95\x5C.txt", "data/\x83\x41.txt"}) {
            std::ofstream(m_root / file) << "x";
        }
    }

    fs::path m_root;
    testsupport::TempSettingsDir m_temp;
};

TEST_F(PathResolveTreeTest, ExistingNamesResolveInAnyCase) {
    const struct {
        const char* name;
        std::optional<const char*> expected;  // below the game folder; nullopt: not found
    } cases[] = {
        {"data\\MAP01.atr", "data/Map01.ATR"},
        {"DATA/Map01.ATR", "data/Map01.ATR"},
        {".\\Data\\map01.ATR", "data/Map01.ATR"},
        {"data\\\\map01.atr", "data/Map01.ATR"},
        {"data/./map01.atr", "data/Map01.ATR"},
        {"data\\SUB\\..\\map01.atr", "data/Map01.ATR"},
        {"DATA\\SUB\\DEEP\\file.txt", "data/Sub/Deep/File.TXT"},
        {"wave\\SE00001.wav", "Wave/se00001.WAV"},
        {"data", "data"},
        {"DATA\\sub\\", "data/Sub"},
        {"dup\\Case.txt", "dup/Case.txt"},  // exact spelling wins
        {"dup\\CASE.txt", "dup/CASE.txt"},
        {"dup\\case.TXT", "dup/CASE.txt"},    // neither exact: the smaller name
        {"BOTH\\in-lower", "both/in-lower"},  // the folder that holds it
        {"BOTH\\in-upper", "Both/in-upper"},
        {"data\\\x95\x5C.TXT", "data/\x95\x5C.txt"},
        {"data\\map02.atr", std::nullopt},
        {"nodir\\map01.atr", std::nullopt},
        {"data\\Sub\\Missing\\File.TXT", std::nullopt},
        {"plain.txt\\x", std::nullopt},        // a file is no folder
        {"data\\\x83\x61.txt", std::nullopt},  // 83 61 is not ア (83 41) in another case
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = ResolveExisting(c.name, m_root);
        if (c.expected) {
            ASSERT_TRUE(found) << c.name;
            EXPECT_EQ(*found, m_root / *c.expected) << c.name;
        } else {
            EXPECT_FALSE(found) << c.name << " -> " << found.value_or("");
        }
    }
}

TEST_F(PathResolveTreeTest, AbsoluteAndParentNamesLeaveTheBase) {
    const std::string absolute = (m_root / "DATA" / "map01.atr").string();
    EXPECT_EQ(ResolveExisting(absolute, "/nonexistent"), m_root / "data/Map01.ATR");
    EXPECT_EQ(ResolveExisting("..\\..\\GAME\\data\\map01.atr", m_root / "data"),
              m_root / "data/../../game/data/Map01.ATR");
    EXPECT_EQ(ResolveExisting("\\..\\..", "/nonexistent"), fs::path("/")) << "\"/\" is its own parent";
    EXPECT_EQ(ResolveExisting("data\\..\\..", m_root), m_root / "..");
}

TEST_F(PathResolveTreeTest, DefaultBaseIsTheCurrentFolder) {
    const fs::path old = fs::current_path();
    fs::current_path(m_root);
    const auto found = ResolveExisting("DATA\\MAP01.ATR");
    const fs::path forWrite = ResolveForWrite("DATA\\new.dat");
    fs::current_path(old);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, fs::path("./data/Map01.ATR"));
    EXPECT_EQ(forWrite, fs::path("./data/new.dat"));
}

TEST_F(PathResolveTreeTest, NamesForWritingReuseWhatExists) {
    const struct {
        const char* name;
        const char* expected;  // below the game folder
    } cases[] = {
        {"DATA\\map01.atr", "data/Map01.ATR"},  // existing file in another case
        {"data\\NEW.dat", "data/NEW.dat"},      // new file in an existing folder
        {"Data\\sub\\Deep\\FILE.txt", "data/Sub/Deep/File.TXT"},
        {"Missing\\Sub\\x.dat", "Missing/Sub/x.dat"},  // missing folders kept as spelled
        {"DATA\\Missing\\Map01.atr", "data/Missing/Map01.atr"},
        {"data\\Missing\\..\\MAP01.ATR", "data/Map01.ATR"},  // back out of a missing folder
        {"dup\\case.TXT", "dup/CASE.txt"},
        {"dup\\Case.txt", "dup/Case.txt"},
        {"DATA", "DATA"},  // a folder is nothing to write into
        {"VRX_01.DAT", "VRX_01.DAT"},
        {"BOTH\\in-lower", "both/in-lower"},  // the file that exists, in either folder
        {"BOTH\\new", "Both/new"},            // else the first folder in byte order
        {"", nullptr},                        // the base itself
    };
    for (const auto& c : cases) {
        const fs::path expected = c.expected ? m_root / c.expected : m_root;
        EXPECT_EQ(ResolveForWrite(c.name, m_root), expected) << c.name;
    }
}

}  // namespace
