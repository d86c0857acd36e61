/*
 * Checks the settings store through its static calls and through the bytes it leaves on disk. A
 * hive, a key path and a value name lead to a value in user.reg or machine.reg, in a folder chosen
 * by environment variables, which the tests point at temporary folders. Many cases write a file by
 * hand and read it through the store, or write through the store and compare the text. Together
 * they fix the INI format, the one-time conversion of the older format, and the rule that a
 * damaged file reads as missing and is moved aside by the next successful write.
 */
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/support/TempSettingsDir.h"

namespace {

namespace fs = std::filesystem;
using plat::Hive;
using plat::SettingsStore;
using testsupport::ScopedEnv;
using testsupport::TempSettingsDir;

// Three parts joined by single backslashes. Tests write this spelling first and then look it up in
// other cases, so the text on disk can be compared with it.
constexpr const char* kKey = "Software\\Tarnik\\VRXTrial";

// Binary mode keeps "\r\n" and NUL bytes as they are on disk. A file that cannot be opened gives
// an empty string, the same as an empty file, so tests that care about existence ask fs::exists
// instead.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file and writes by length, so texts with a NUL inside reach the disk
// complete. The folder must exist already, because an ofstream creates no folders.
void WriteText(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A directory iterator promises no order; the set sorts the names, so a test can compare the
// complete contents of a folder and notice a leftover file.
std::set<std::string> FolderEntries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
std::size_t Occurrences(std::string_view text, std::string_view word) {
    std::size_t n = 0;
    for (auto pos = text.find(word); pos != std::string_view::npos; pos = text.find(word, pos + 1)) ++n;
    return n;
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own folder and
// no values from the test before.
class SettingsStoreTest : public ::testing::Test {
protected:
    fs::path UserFile() const { return m_dir.Path() / "user.reg"; }

    TempSettingsDir m_dir;
};

// Each case sets the three variables (nullptr = unset) and names the folder expected.
TEST(SettingsStoreLocationTest, FolderFollowsTheEnvironment) {
    const struct {
        const char* settingsDir;
        const char* xdg;
        const char* home;
        const char* folder;
        const char* what;
    } cases[] = {
        {"/a/settings", "/b/xdg", "/c/home", "/a/settings", "VRX_SETTINGS_DIR wins"},
        {"", "/b/xdg", "/c/home", "/b/xdg/vrx", "empty VRX_SETTINGS_DIR counts as unset"},
        {nullptr, "/b/xdg", "/c/home", "/b/xdg/vrx", "XDG_CONFIG_HOME"},
        {nullptr, "", "/c/home", "/c/home/.config/vrx", "empty XDG_CONFIG_HOME counts as unset"},
        {nullptr, nullptr, "/c/home", "/c/home/.config/vrx", "HOME fallback"},
        {nullptr, "relative/xdg", "/c/home", "/c/home/.config/vrx", "relative XDG_CONFIG_HOME is ignored"},
        {"rel/settings", "/b/xdg", "/c/home", "rel/settings", "VRX_SETTINGS_DIR may be relative"},
    };
    TempSettingsDir guard;  // whatever happens, nothing below may reach the real settings
    for (const auto& c : cases) {
        // A row sets all three variables, the unset ones too, so that a value from the machine
        // running the tests cannot decide the result.
        ScopedEnv dir("VRX_SETTINGS_DIR", c.settingsDir);
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // VRX_SETTINGS_DIR is used as the folder itself, while the other two get "vrx" or
        // ".config/vrx" added. Both hives share the folder and differ only in the file name.
        EXPECT_EQ(SettingsStore::HiveFile(Hive::CurrentUser), fs::path(c.folder) / "user.reg") << c.what;
        EXPECT_EQ(SettingsStore::HiveFile(Hive::LocalMachine), fs::path(c.folder) / "machine.reg") << c.what;
    }
}

// The first half reads before anything was written; the second half writes one value and then
// misses it by value name, by key and by hive in turn.
TEST_F(SettingsStoreTest, MissingStoreKeyOrValueReadsNothing) {
    EXPECT_FALSE(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "SE"));
    EXPECT_FALSE(SettingsStore::ReadString(Hive::LocalMachine, kKey, "HDD_INSTALL_PATH"));
    EXPECT_FALSE(SettingsStore::KeyExists(Hive::CurrentUser, kKey));
    EXPECT_FALSE(fs::exists(UserFile())) << "reads create nothing";

    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, kKey, "SE", 1));
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "SE"), 1u);
    EXPECT_FALSE(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "BGM")) << "missing value";
    EXPECT_FALSE(SettingsStore::ReadDword(Hive::CurrentUser, "Software\\Other", "SE")) << "missing key";
    EXPECT_FALSE(SettingsStore::ReadDword(Hive::LocalMachine, kKey, "SE")) << "the other part";
}

// Look-up ignores the case of ASCII letters in keys and names, but the file keeps the spelling of
// the first write. The test needs its writes in this order, since the first one decides what the
// later text checks expect.
TEST_F(SettingsStoreTest, NamesMatchInAnyCaseAndKeepTheirFirstSpelling) {
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, kKey, "VoiceVolume", 55));
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "VOICEVolume"), 55u);
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, "software\\TARNIK\\vrxtrial", "voicevolume"), 55u);
    // The leading, doubled and trailing backslashes produce empty parts; without them the path is
    // again Software, Tarnik, VRXTrial.
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, "\\Software\\\\Tarnik\\VRXTrial\\", "VoiceVolume"), 55u)
        << "empty key parts are ignored";

    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, "SOFTWARE\\TARNIK\\VRXTRIAL", "VOICEVOLUME", 60));
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "VoiceVolume"), 60u);
    const std::string text = ReadText(UserFile());
    // The line breaks around the text make this match a whole line. One hit means that the second
    // write changed the line from 55 to 60 in place and did not add another.
    EXPECT_EQ(Occurrences(text, "\nVoiceVolume=60\n"), 1u) << text;
    EXPECT_EQ(Occurrences(text, "VOICEVOLUME"), 0u) << text;
    EXPECT_EQ(Occurrences(text, "[Software\\Tarnik\\VRXTrial]"), 1u) << text;

    // A new key below a stored one takes the stored spelling of the shared parts.
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, "SOFTWARE\\TARNIK\\Other", "x", 1));
    // Software and Tarnik are already stored, so only the last part, Other, is taken as the caller
    // spelled it.
    EXPECT_EQ(Occurrences(ReadText(UserFile()), "[Software\\Tarnik\\Other]"), 1u);

    // The second byte of a CP932 character is compared exactly: ア (83 41) is not 83 61.
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, kKey, "\x83\x41", 7));
    // 0x41 and 0x61 are also the letters A and a, so folding case byte by byte, blind to the lead
    // byte 0x83, would find the value here.
    EXPECT_FALSE(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "\x83\x61"));
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "\x83\x41"), 7u);
}

TEST_F(SettingsStoreTest, ValuesOfTheOtherTypeReadAsMissingAndWritesReplaceThem) {
    ASSERT_TRUE(SettingsStore::WriteString(Hive::CurrentUser, kKey, "SE", "1"));
    // The stored type decides, not the look of the text: the string "1" is not converted to a
    // number.
    EXPECT_FALSE(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "SE"));
    EXPECT_EQ(SettingsStore::ReadString(Hive::CurrentUser, kKey, "se"), "1");

    // A name holds one value whatever its type. Writing the dword under "se" replaces the string
    // stored under "SE", so the string read below finds nothing.
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, kKey, "se", 0xFFFFFFFFu));
    EXPECT_FALSE(SettingsStore::ReadString(Hive::CurrentUser, kKey, "SE"));
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "SE"), 0xFFFFFFFFu) << "all 32 bits are kept";
}

TEST_F(SettingsStoreTest, StringsRoundTripEveryByte) {
    std::string everyByte;
    // The counter is an int because an unsigned char could never reach 256 to end the loop. Zero
    // is left out here and has its own row below.
    for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
    const struct {
        std::string value;
        const char* what;
    } cases[] = {
        {"", "empty"},
        {".\\", "install path default"},
        {"C:\\Games\\VRX\\", "backslashes"},
        {"say \"hi\"", "quotes"},
        {"line1\nline2\r\n\tend", "newlines and tabs"},
        {"\x83\x51\x81\x5B\x83\x80\x95\x5C", "CP932 text with a 0x5C second byte"},
        {"\\x41 \\n \\\\", "text that looks like escapes"},
        {"trailing space ", "trailing space"},
        {std::string("a\0b", 3), "NUL"},
        {everyByte, "bytes 1 to 255"},
    };
    // The description doubles as the value name, so the rows sit side by side under one key and
    // each write has to carry the earlier ones along.
    for (const auto& c : cases) {
        ASSERT_TRUE(SettingsStore::WriteString(Hive::LocalMachine, kKey, c.what, c.value)) << c.what;
    }
    // Read back only after all writes, so every value survived the rewrites of the others.
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsStore::ReadString(Hive::LocalMachine, kKey, c.what), c.value) << c.what;
    }
    const std::string text = ReadText(m_dir.Path() / "machine.reg");
    // Bytes from 0x80 up fail this test whether char is signed or not: they are either negative,
    // and so below 0x20, or above 0x7E. The store therefore has to write them as escapes.
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char ch) { return ch == '\n' || (ch >= 0x20 && ch <= 0x7E); }))
        << "the file stays plain ASCII lines";
}

TEST_F(SettingsStoreTest, CorruptFileReadsAsMissingAndIsKeptAsideOnTheNextWrite) {
    // A header and key line in the older format. On disk the quoted key has doubled backslashes,
    // which the reader turns back into single ones; rows that add a record to this start test that
    // record alone.
    const std::string validStart = "VRX-SETTINGS 1\nkey \"Software\\\\Tarnik\\\\VRXTrial\"\n";
    const struct {
        std::string text;
        const char* what;
    } cases[] = {
        {"garbage\n", "no header"},
        {"VRX-SETTINGS 2\n", "unknown version"},
        {"VRX-SETTINGS 1\ndword \"SE\" 1\n", "value before any key"},
        {validStart + "dword \"SE\" 1\nblob \"x\" 1\n", "unknown record"},
        {validStart + "dword \"SE\" 4294967296\n", "dword too large"},
        {validStart + "dword \"SE\" -1\n", "negative dword"},
        {validStart + "dword \"SE\"\n", "dword without a number"},
        {validStart + "string \"HDD\" \"abc\n", "unterminated string"},
        {validStart + "string \"HDD\" \"a\\qb\"\n", "unknown escape"},
        {validStart + "string \"HDD\" \"a\\x4\"\n", "short hex escape"},
        {validStart + "dword \"SE\" 1 2\n", "trailing field"},
        {"VRX-SETTINGS 1\nkey \"\\\\\"\n", "key with no parts"},
        {std::string("VRX-SETTINGS 1\n\0\n", 17), "NUL byte"},
    };
    for (const auto& c : cases) {
        // A fresh folder for each row keeps the name user.reg.corrupt free. In a shared folder the
        // second row's file would be set aside as user.reg.corrupt.1 and the last check would read
        // the wrong one.
        TempSettingsDir dir;
        const fs::path file = dir.Path() / "user.reg";
        WriteText(file, c.text);
        // One bad line spoils the whole file: in the "unknown record" row SE has a valid line
        // before the bad one and still reads as missing.
        EXPECT_FALSE(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "SE")) << c.what;
        EXPECT_FALSE(SettingsStore::KeyExists(Hive::CurrentUser, kKey)) << c.what;
        // Deleting finds no key in an unreadable file, so it reports false and moves nothing
        // aside; that is left to a write.
        EXPECT_FALSE(SettingsStore::DeleteKey(Hive::CurrentUser, kKey)) << c.what;
        EXPECT_EQ(ReadText(file), c.text) << c.what << ": a failed delete leaves the file alone";

        // The write starts from an empty store, so nothing is rescued from the damaged text. BGM
        // is written as 0 to show that a stored zero is a value and not the same as a missing one.
        ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, kKey, "BGM", 0)) << c.what;
        EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "BGM"), 0u) << c.what;
        EXPECT_FALSE(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "SE")) << c.what;
        EXPECT_EQ(ReadText(dir.Path() / "user.reg.corrupt"), c.text) << c.what;
    }
}

// The INI files players may edit: what makes one unreadable, each read as missing and kept
// aside on the next write.
TEST_F(SettingsStoreTest, AnUnreadableIniFileReadsAsMissingAndIsKeptAside) {
    // An unquoted section name has single backslashes between its parts. In the last row the name
    // is quoted, and there they are doubled as in any quoted text.
    const std::string section = "[Software\\Tarnik\\VRXTrial]\n";
    const struct {
        std::string text;
        const char* what;
    } cases[] = {
        {section + "SE=1\nnot a value line\n", "a line without '='"},
        {"SE=1\n" + section, "a value before any section"},
        {"[Software\\Tarnik\\VRXTrial\nSE=1\n", "an unclosed section"},
        {section + "SE=\"abc\n", "an unterminated string"},
        {section + "SE=\"a\\qb\"\n", "an unknown escape"},
        {section + "SE=\"ab\"cd\n", "text after the closing quote"},
        {section + "SE=4294967296\n", "a dword past 32 bits"},
        {section + "SE=\"ab\"\\\n", "a string that goes on past the end"},
        {section + "SE=1\n" + std::string("X=\0\n", 4), "a NUL byte"},
        {section + "HDD=\"" + std::string(200, 'a') + "\"\n", "a line too long for the reader"},
        {"[\"Software\\\\Tarnik\"x]\nSE=1\n", "text after a quoted section"},
    };
    // Some rows sit just past a limit. 4294967296 is 2 to the power of 32, one more than a dword
    // holds, and the long HDD line has 5 + 200 + 1 = 206 characters where the reader takes 198.
    for (const auto& c : cases) {
        // Adds the row's description to any failure in this pass, so the checks below need not
        // repeat it.
        SCOPED_TRACE(c.what);
        TempSettingsDir dir;
        const fs::path file = dir.Path() / "user.reg";
        WriteText(file, c.text);
        EXPECT_FALSE(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "SE"));
        EXPECT_FALSE(SettingsStore::KeyExists(Hive::CurrentUser, kKey));
        EXPECT_EQ(ReadText(file), c.text) << "reading changes nothing";
        // The first successful write moves the damaged file aside and puts a new one in its place;
        // the reads before it must not, as the check above makes sure.
        ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, kKey, "BGM", 0));
        EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "BGM"), 0u);
        EXPECT_EQ(ReadText(dir.Path() / "user.reg.corrupt"), c.text);
    }
    // An empty file is an empty store, not a damaged one.
    TempSettingsDir dir;
    WriteText(dir.Path() / "user.reg", "");
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, kKey, "BGM", 0));
    EXPECT_FALSE(fs::exists(dir.Path() / "user.reg.corrupt"));
}

TEST_F(SettingsStoreTest, EachCorruptFileGetsItsOwnNameAside) {
    // Each pass damages the good file that the previous write left behind. The write is needed in
    // each pass, because reading alone moves nothing aside.
    for (const char* text : {"first bad\n", "second bad\n", "third bad\n"}) {
        WriteText(UserFile(), text);
        ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, kKey, "SE", 1));
    }
    EXPECT_EQ(ReadText(m_dir.Path() / "user.reg.corrupt"), "first bad\n");
    // A name already taken gets a number added, starting at 1, so an earlier damaged file is not
    // overwritten.
    EXPECT_EQ(ReadText(m_dir.Path() / "user.reg.corrupt.1"), "second bad\n");
    EXPECT_EQ(ReadText(m_dir.Path() / "user.reg.corrupt.2"), "third bad\n");
}

TEST_F(SettingsStoreTest, HandWrittenFileWithCommentsAndHexReads) {
    // The older format with the liberties a person may take: both kinds of line end, comments,
    // blank lines, indents, several spaces between fields, a hexadecimal number and a key in other
    // cases.
    WriteText(UserFile(),
              "VRX-SETTINGS 1\r\n"
              "# edited by hand\r\n"
              "\r\n"
              "key \"software\\\\tarnik\\\\vrxtrial\"\r\n"
              "  dword   \"SEVolume\"   0x2C\r\n"
              "\tstring \"Name\" \"\\x83\\x41\"\r\n"
              "key \"SOFTWARE\\\\TARNIK\\\\VRXTRIAL\"\n"
              "dword \"BGM\" 0\n");
    // 0x2C is 2 * 16 + 12 = 44. This first read also rewrites the file as INI, so the reads after
    // it find the converted text.
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "SEVolume"), 44u);
    EXPECT_EQ(SettingsStore::ReadString(Hive::CurrentUser, kKey, "name"), "\x83\x41");
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "BGM"), 0u) << "a repeated key adds to the first";

    // No caching: a change made behind the store's back is seen by the next read.
    WriteText(UserFile(), "VRX-SETTINGS 1\nkey \"Software\\\\Tarnik\\\\VRXTrial\"\ndword \"SEVolume\" 5\n");
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "SEVolume"), 5u);
}

TEST_F(SettingsStoreTest, TheFileIsAnIniFileOfASectionPerKeyAndANameValueLinePerValue) {
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, kKey, "SEVolume", 70));
    ASSERT_TRUE(SettingsStore::WriteString(Hive::CurrentUser, kKey, "HDD_INSTALL_PATH", ".\\"));
    ASSERT_TRUE(SettingsStore::WriteString(Hive::CurrentUser, kKey, "Note", "a;b \"c\" \x83\x41"));
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, "Software\\Other", "odd=name", 1));
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, "Software\\Empty", "gone", 1));
    ASSERT_TRUE(SettingsStore::DeleteValue(Hive::CurrentUser, "Software\\Empty", "gone"));
    const std::string text = ReadText(UserFile());
    // Drops the comment at the top by starting at the first section. Without any section, find
    // gives npos and adding 1 wraps to 0, so the whole text is compared and shown in the failure.
    const std::string body = text.substr(text.find("\n[") + 1);
    // Semicolons and equals signs are written as hex escapes, and a name that needs one is put in
    // quotes. In "\x83A" the escape is exactly two digits long and the A is the plain byte 0x41,
    // although A is a hex digit too. The line "*=" keeps a key that has no values.
    EXPECT_EQ(body,
              "[Software\\Tarnik\\VRXTrial]\n"
              "SEVolume=70\n"
              "HDD_INSTALL_PATH=\".\\\\\"\n"
              "Note=\"a\\x3Bb \\\"c\\\" \\x83A\"\n"
              "\n[Software\\Other]\n"
              "\"odd\\x3Dname\"=1\n"
              "\n[Software\\Empty]\n"
              "*=\n");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with a semicolon.
    EXPECT_EQ(text.rfind(";", 0), 0u) << "a comment at the top says how to read it";
    EXPECT_TRUE(SettingsStore::KeyExists(Hive::CurrentUser, "Software\\Empty"));
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, "Software\\Other", "odd=name"), 1u);

    // A long string goes on over indented lines, every line within the reader's 198 characters.
    const std::string path = "/home/player/" + std::string(150, 'x') + "/\x83\x41\x83\x42/" + std::string(120, 'y');
    // The path has 13 + 150 + 6 + 120 = 289 bytes, more than one line may hold, so it has to be
    // split and joined again without losing a byte.
    ASSERT_TRUE(SettingsStore::WriteString(Hive::LocalMachine, kKey, "HDD_INSTALL_PATH", path));
    EXPECT_EQ(SettingsStore::ReadString(Hive::LocalMachine, kKey, "HDD_INSTALL_PATH"), path);
    std::istringstream lines(ReadText(m_dir.Path() / "machine.reg"));
    int continued = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 198u) << line;
        // A continuation line starts with two spaces and a quote. The comparison adds 1 for such a
        // line and 0 for the others.
        continued += line.rfind("  \"", 0) == 0;
    }
    EXPECT_GE(continued, 1);
}

TEST_F(SettingsStoreTest, AHandWrittenIniFileReads) {
    // Covers what a text editor or a person may produce: a UTF-8 byte order mark, comments with
    // either sign, spaces around the separator, a colon instead of "=", a quoted name and a string
    // continued by a backslash after its closing quote.
    WriteText(UserFile(),
              "\xEF\xBB\xBF; written by hand\r\n"
              "# another comment\r\n"
              "\r\n"
              "[software\\tarnik\\vrxtrial]\r\n"
              "SEVolume = 0x2C\r\n"
              "BGM: 0\r\n"
              "HDD_INSTALL_PATH = /games/vrx/\r\n"
              "\"Quoted Name\"=\"\\x83\\x41\"\r\n"
              "Long=\"first \"\\\r\n"
              "  \"and second\"\r\n"
              "Minus=-1\r\n"
              "[SOFTWARE\\TARNIK\\VRXTRIAL]\n"
              "SE=1\n"
              "SE=0\n");
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "SEVolume"), 44u);
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "BGM"), 0u);
    EXPECT_EQ(SettingsStore::ReadString(Hive::CurrentUser, kKey, "HDD_INSTALL_PATH"), "/games/vrx/")
        << "text without quotes is a string as written";
    EXPECT_EQ(SettingsStore::ReadString(Hive::CurrentUser, kKey, "quoted name"), "\x83\x41");
    // The pieces are joined with nothing between them; the space comes from inside the first pair
    // of quotes.
    EXPECT_EQ(SettingsStore::ReadString(Hive::CurrentUser, kKey, "Long"), "first and second");
    // A minus sign makes the text no dword, so it is kept as a string. This differs from the older
    // format, where a dword record with -1 makes the whole file unreadable.
    EXPECT_EQ(SettingsStore::ReadString(Hive::CurrentUser, kKey, "Minus"), "-1");
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "SE"), 0u)
        << "a repeated section adds to the first, a repeated name replaces";
}

// A file of the format before is read as it was, once, and from then on is an INI file.
TEST_F(SettingsStoreTest, AnOldFileIsReadOnceAndWrittenAgainAsIni) {
    WriteText(UserFile(),
              "VRX-SETTINGS 1\n"
              "key \"Software\\\\Tarnik\\\\VRXTrial\"\n"
              "dword \"SEVolume\" 44\n"
              "string \"Name\" \"\\x83\\x41\"\n");
    // The mode is set before the first read so that the check below can tell whether the rewritten
    // file has kept it.
    fs::permissions(UserFile(), fs::perms::owner_read | fs::perms::owner_write);
    // A plain read is enough to convert the file; no write call comes before the text is checked.
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "SEVolume"), 44u);
    const std::string text = ReadText(UserFile());
    EXPECT_EQ(text.find("VRX-SETTINGS"), std::string::npos) << text;
    EXPECT_NE(text.find("[Software\\Tarnik\\VRXTrial]\nSEVolume=44\nName=\"\\x83A\"\n"), std::string::npos) << text;
    EXPECT_EQ(fs::status(UserFile()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(SettingsStore::ReadString(Hive::CurrentUser, kKey, "Name"), "\x83\x41");
    // The conversion leaves neither a copy of the old file nor a temporary one beside the new one.
    EXPECT_EQ(FolderEntries(m_dir.Path()), (std::set<std::string>{"user.reg"}));
}

// What the INI reader cannot take back is refused when written, and the file stays as it was.
TEST_F(SettingsStoreTest, KeysAndNamesPastTheReadersLimitsAreRefused) {
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, kKey, "SE", 1));
    const std::string before = ReadText(UserFile());
    const std::string longKey = "Software\\" + std::string(41, 'k');  // 50 characters
    const std::string longName(60, 'n');
    // "Software\" has 9 characters, so 41 more make 50, one too many. The same key with 40, 49 in
    // all, is accepted further down.
    EXPECT_FALSE(SettingsStore::WriteDword(Hive::CurrentUser, longKey, "SE", 1));
    EXPECT_FALSE(SettingsStore::WriteString(Hive::CurrentUser, kKey, longName, std::string(300, 's')))
        << "a long string goes on over lines only under a short name";
    // A refused write must not rewrite the file even with equal values, so the full text is
    // compared and not just SE.
    EXPECT_EQ(ReadText(UserFile()), before);
    EXPECT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, "Software\\" + std::string(40, 'k'), "SE", 1));
    // The 60-character name is not refused for itself: with a value that fits on the same line it
    // is stored and read back.
    EXPECT_TRUE(SettingsStore::WriteString(Hive::CurrentUser, kKey, longName, "short"));
    EXPECT_EQ(SettingsStore::ReadString(Hive::CurrentUser, kKey, longName), "short");
}

TEST(SettingsStoreWriteTest, WritesCreateFoldersAndLeaveNoTemporaryFile) {
    TempSettingsDir dir;
    const fs::path nested = dir.Path() / "a" / "b";
    // Neither "a" nor "b" exists yet, so the first write has to create both levels.
    ScopedEnv env("VRX_SETTINGS_DIR", nested.c_str());
    for (int i = 0; i < 5; ++i) {
        // The value rises from 0 to 40 over the five passes, and the read below expects that last
        // one. Writing repeatedly also gives leftovers a chance to pile up.
        ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, kKey, "SEVolume", 10u * i));
        ASSERT_TRUE(SettingsStore::WriteString(Hive::LocalMachine, kKey, "HDD_INSTALL_PATH", "x"));
    }
    // Comparing the complete set of names shows any stray file, whatever it is called.
    EXPECT_EQ(FolderEntries(nested), (std::set<std::string>{"machine.reg", "user.reg"}));
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "SEVolume"), 40u);
    EXPECT_EQ(fs::status(nested / "user.reg").permissions() & fs::perms::others_all, fs::perms::none)
        << "a new file is the user's own";
}

TEST(SettingsStoreWriteTest, UnwritableFolderFailsWithoutTouchingAnything) {
    TempSettingsDir dir;
    // A regular file stands where a folder is needed. This makes creating the folder fail for any
    // user, whereas removed write permission would not stop root.
    const fs::path blocker = dir.Path() / "file";
    WriteText(blocker, "not a folder");
    ScopedEnv env("VRX_SETTINGS_DIR", (blocker / "settings").c_str());
    EXPECT_FALSE(SettingsStore::WriteDword(Hive::CurrentUser, kKey, "SE", 1));
    EXPECT_FALSE(SettingsStore::WriteString(Hive::LocalMachine, kKey, "HDD_INSTALL_PATH", "x"));
    // Reading below such a path gives a missing value and not an error of its own.
    EXPECT_FALSE(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "SE"));
    EXPECT_EQ(ReadText(blocker), "not a folder");
    EXPECT_EQ(FolderEntries(dir.Path()), (std::set<std::string>{"file"}));
}

TEST_F(SettingsStoreTest, EmptyKeyNamesNothing) {
    EXPECT_FALSE(SettingsStore::WriteDword(Hive::CurrentUser, "", "SE", 1));
    // Two backslashes split into empty parts only, so this names no more than the empty string
    // does. Both writes are refused before a file is created, as the last check shows.
    EXPECT_FALSE(SettingsStore::WriteDword(Hive::CurrentUser, "\\\\", "SE", 1));
    EXPECT_FALSE(SettingsStore::KeyExists(Hive::CurrentUser, ""));
    EXPECT_FALSE(fs::exists(UserFile()));
}

TEST_F(SettingsStoreTest, DeleteValueRemovesOnlyThatValue) {
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, kKey, "SE", 1));
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, kKey, "BGM", 1));
    // Deletion matches names in any case, like reading. It returns true only when something was
    // removed, so the repeat below returns false.
    EXPECT_TRUE(SettingsStore::DeleteValue(Hive::CurrentUser, kKey, "se"));
    EXPECT_FALSE(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "SE"));
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, kKey, "BGM"), 1u);
    EXPECT_FALSE(SettingsStore::DeleteValue(Hive::CurrentUser, kKey, "SE")) << "already gone";
    EXPECT_FALSE(SettingsStore::DeleteValue(Hive::CurrentUser, "Software\\None", "BGM")) << "no such key";

    EXPECT_TRUE(SettingsStore::DeleteValue(Hive::CurrentUser, kKey, "BGM"));
    // Removing the last value does not remove its key; such a key is stored as a section with the
    // line "*=".
    EXPECT_TRUE(SettingsStore::KeyExists(Hive::CurrentUser, kKey)) << "the emptied key stays";
}

TEST_F(SettingsStoreTest, DeleteKeyRemovesEverythingBelowIt) {
    // The set-up has the key to delete, two levels below it, and three that must survive: a
    // sibling with the same first letter, the same name under another parent, and the same name in
    // the other hive. The numbers all differ, so a value read from the wrong key would show.
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, "A", "v", 1));
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, "A\\B", "v", 2));
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, "A\\B\\C", "v", 3));
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, "AB", "v", 4));
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, "X\\A", "v", 5));
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::LocalMachine, "A", "v", 6));

    EXPECT_TRUE(SettingsStore::DeleteKey(Hive::CurrentUser, "a"));
    EXPECT_FALSE(SettingsStore::KeyExists(Hive::CurrentUser, "A"));
    EXPECT_FALSE(SettingsStore::KeyExists(Hive::CurrentUser, "A\\B"));
    EXPECT_FALSE(SettingsStore::ReadDword(Hive::CurrentUser, "A\\B\\C", "v"));
    // The path is compared part by part. A plain test for text starting with "A" would have
    // deleted AB as well.
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, "AB", "v"), 4u) << "a sibling with the same start";
    EXPECT_EQ(SettingsStore::ReadDword(Hive::CurrentUser, "X\\A", "v"), 5u);
    EXPECT_EQ(SettingsStore::ReadDword(Hive::LocalMachine, "A", "v"), 6u) << "the other part";
    EXPECT_FALSE(SettingsStore::DeleteKey(Hive::CurrentUser, "A")) << "already gone";
}

// Only the full key is written. The levels above it have no values of their own and exist because
// a stored key lies below them.
TEST_F(SettingsStoreTest, KeyExistsForEveryLevelAboveAStoredKey) {
    ASSERT_TRUE(SettingsStore::WriteDword(Hive::CurrentUser, kKey, "SE", 1));
    EXPECT_TRUE(SettingsStore::KeyExists(Hive::CurrentUser, "Software"));
    EXPECT_TRUE(SettingsStore::KeyExists(Hive::CurrentUser, "software\\tarnik"));
    EXPECT_TRUE(SettingsStore::KeyExists(Hive::CurrentUser, kKey));
    // "Soft" begins the stored text but is no complete part of it, so it does not count as a
    // level.
    EXPECT_FALSE(SettingsStore::KeyExists(Hive::CurrentUser, "Soft"));
    // Existence reaches upwards only: a stored key says nothing for names below it.
    EXPECT_FALSE(SettingsStore::KeyExists(Hive::CurrentUser, "Software\\Tarnik\\VRXTrial\\Sub"));
    EXPECT_FALSE(SettingsStore::KeyExists(Hive::LocalMachine, kKey));
}

}  // namespace
