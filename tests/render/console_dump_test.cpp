// The console's dump files: written whole into the per-user folder in Shift-JIS with CR LF line
// ends, byte for byte; the "dump" form opens the file with the desktop's opener, started without a
// shell with the file's absolute path as its one argument, and a missing opener is only a console
// message.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/ShellOpen.h"
#include "render/QZDraw.h"
#include "tests/render/ConsoleFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempSettingsDir.h"
#include "tests/support/TempWorkDir.h"

using rendertest::ConsoleTest;
using rendertest::FakeMap;
using testsupport::ScopedEnv;

namespace {

// The bytes are copied into the string one for one, so CR LF pairs and Shift-JIS bytes reach the
// comparisons unchanged.
std::string FileText(const std::filesystem::path& p) {
    const std::vector<std::uint8_t> bytes = testsupport::FileBytes(p);
    return std::string(bytes.begin(), bytes.end());
}

// The lines of a text cut at CR LF (the last, empty piece after the final CR LF left out).
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        // A lone LF does not end a line here; it stays inside its piece, so a dump with plain LF
        // ends fails the comparisons.
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(at, end - at));
        // Steps over both end bytes: in "a\r\nb\r\n" the pieces start at 0 and 3, then at becomes
        // 6, the text's size, and the loop stops without an empty piece.
        at = end + 2;
    }
    return lines;
}

class ConsoleDumpTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        // No opener on PATH unless a test puts one there: a test never opens a real program.
        path.emplace("PATH", work.MakeFolder("no-programs").c_str());
    }
    void TearDown() override {
        path.reset();
        ConsoleTest::TearDown();
    }
    std::filesystem::path UserFile(const char* name) const { return settings.Path() / name; }

    testsupport::TempWorkDir work;
    testsupport::TempSettingsDir settings;
    // Optional so that SetUp can fill it once the base fixture is ready and TearDown can end it
    // before the base is torn down.
    std::optional<ScopedEnv> path;
};

}  // namespace

TEST_F(ConsoleDumpTest, TheUnitDumpHasItsHeaderAndALineForEveryUnitNumber) {
    FakeMap m(10, 10);
    battle = true;
    CQZDraw* draw = CreateWithMap(std::move(m));
    ASSERT_NE(draw, nullptr);
    AddUnit(1, 3, 4);
    auto& enemy = AddUnit(12, 9, 9, true);
    enemy.concealed = 1, enemy.findState = 2, enemy.destroyed = 1, enemy.hp = 0, enemy.maxHp = 120;
    EXPECT_EQ(Run("unit file"), 1);
    const std::vector<std::string> lines = Lines(FileText(UserFile("_unit.txt")));
    // One header and the units 1 to 255, so lines[n] is the line of unit n.
    ASSERT_EQ(lines.size(), 256u);
    // id(個体/機体/分類) pos(x,y) find(看破/発見状態) state(参加/登場/破壊) hp(現在/最大)
    EXPECT_EQ(lines[0],
              "id(\x8C\xC2\x91\xCC/\x8B\x40\x91\xCC/\x95\xAA\x97\xDE) pos(x,y) "
              "find(\x8A\xC5\x94\x6A/\x94\xAD\x8C\xA9\x8F\xF3\x91\xD4) "
              "state(\x8E\x51\x89\xC1/\x93\x6F\x8F\xEA/\x94\x6A\x89\xF3) hp(\x8C\xBB\x8D\xDD/\x8D\xC5\x91\xE5)");
    EXPECT_EQ(lines[1], "id(  1/  1/ 1) pos( 3, 4) find(1/0) state(1/1/0) hp( 50/ 60) ap( 5/ 8) pp( 3/ 9)");
    // A number without a unit still gets its line, all zeros but for the first find figure: that
    // one is the reverse of concealed, so 0 prints as 1.
    EXPECT_EQ(lines[2], "id(  2/  0/ 0) pos( 0, 0) find(1/0) state(0/0/0) hp(  0/  0) ap( 0/ 0) pp( 0/ 0)");
    // Concealed 1 prints as find 0, findState 2 follows it, and destroyed is the third state
    // figure.
    EXPECT_EQ(lines[12], "id( 12/ 52/ 8) pos( 9, 9) find(0/2) state(1/1/1) hp(  0/120) ap( 5/ 8) pp( 3/ 9)");
    EXPECT_EQ(lines[255].substr(0, 12), "id(255/  0/ ");
    EXPECT_NE(lib.printed.find("wrote " + UserFile("_unit.txt").string()), std::string::npos);
}

TEST_F(ConsoleDumpTest, TheObjectDumpListsTheMapsObjectsInFileOrder) {
    FakeMap m(10, 10);
    // The arguments are x, y, z, hp, type and an optional fix: 5, 5, 4, 20, 1 comes out as pos( 5,
    // 5) hp( 20) fix(0) type(1) z( 4).
    m.Obstacle(5, 5, 4, 20, 1);
    m.Obstacle(6, 5, 12, 255, 0, 1);
    m.Obstacle(0, 9, 0, 0, 3);
    battle = true;
    CQZDraw* draw = CreateWithMap(std::move(m));
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(Run("obj file"), 1);
    // Comparing the whole text also proves that there is no header, that ids count from 0 and that
    // nothing follows the last object.
    EXPECT_EQ(FileText(UserFile("_object.txt")),
              "id(  0) pos( 5, 5) hp( 20) fix(0) type(1) z( 4)\r\n"
              "id(  1) pos( 6, 5) hp(255) fix(1) type(0) z(12)\r\n"
              "id(  2) pos( 0, 9) hp(  0) fix(0) type(3) z( 0)\r\n");
}

TEST_F(ConsoleDumpTest, TheFlagDumpHasItsThreeSections) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    domains = {1, 22, 3};
    victories[0] = 1;
    victories[128] = 7;
    events[4] = {1, 2, 300, 4};
    EXPECT_EQ(Run("flg file"), 1);
    const std::vector<std::string> lines = Lines(FileText(UserFile("_flag.txt")));
    // Title and values of the first section; a title and 129 victories at ten a row, 13 rows; a
    // title, a column line and 65 events at five a row, 13 rows. That makes 31 lines.
    ASSERT_EQ(lines.size(), 2u + 1u + 13u + 2u + 13u);
    EXPECT_EQ(lines[0], "\x81\x98\x90\xA8\x97\xCD");  // §勢力
    EXPECT_EQ(lines[1], "\x90\x6C\x97\xDE( 1) \x90\x5F\x92\xC6(22) \x97\x64\x96\x82( 3)");
    EXPECT_EQ(lines[2], "\x81\x98\x8F\x9F\x97\x98");  // §勝利
    EXPECT_EQ(lines[3], "  0(1)  1(0)  2(0)  3(0)  4(0)  5(0)  6(0)  7(0)  8(0)  9(0)");
    // The last victory row holds nine entries, 120 to 128. Numbers are padded to two digits after
    // a blank, so three-digit ones simply make the row longer.
    EXPECT_EQ(lines[15], " 120(0) 121(0) 122(0) 123(0) 124(0) 125(0) 126(0) 127(0) 128(7)");
    EXPECT_EQ(lines[16], "\x81\x98\x83\x43\x83\x78\x83\x93\x83\x67");  // §イベント
    EXPECT_EQ(lines[17], "number(complete,counter0,counter1,counter2)");
    EXPECT_EQ(lines[18], "  0(0,0,0,0)  1(0,0,0,0)  2(0,0,0,0)  3(0,0,0,0)  4(1,2,300,4)");
    EXPECT_EQ(lines[30], " 60(0,0,0,0) 61(0,0,0,0) 62(0,0,0,0) 63(0,0,0,0) 64(0,0,0,0)");
}

TEST_F(ConsoleDumpTest, TheCharacterDumpHasALinePerKnightWithItsName) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    // The first six figures are printed before the slashes and the second six after them; 20 and
    // 24000 fill their columns completely. The name is given in Shift-JIS bytes and must come out
    // unchanged.
    knights[0] = {{1, 2, 3, 4, 5, 20}, {3, 24, 81, 192, 375, 24000}, 7, "\x83\x41\x83\x8B"};
    EXPECT_EQ(Run("char file"), 1);
    const std::vector<std::string> lines = Lines(FileText(UserFile("_char.txt")));
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0],
              "str( 1/    3) agi( 2/   24) wis( 3/   81) pie( 4/  192) spi( 5/  375) sen(20/24000) aff(7) "
              "\x83\x41\x83\x8B");
    // An empty name leaves the blank after aff(0) at the end of the line.
    EXPECT_EQ(lines[12], "str( 0/    0) agi( 0/    0) wis( 0/    0) pie( 0/    0) spi( 0/    0) sen( 0/    0) aff(0) ");
}

TEST_F(ConsoleDumpTest, ADumpRewritesTheFileAndOneThatCannotBeMadeIsRejected) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    // The new dump is far shorter than 5000 bytes, so a file that was not emptied first would keep
    // a tail of x and give an extra piece. The temporary stream closes at the end of this
    // statement, before the command runs.
    std::ofstream(UserFile("_char.txt")) << std::string(5000, 'x');
    EXPECT_EQ(Run("char file"), 1);
    EXPECT_EQ(Lines(FileText(UserFile("_char.txt"))).size(), 13u);  // nothing of the old file left

    // A folder bearing the dump's name makes opening the file for writing fail.
    std::filesystem::create_directory(UserFile("_flag.txt"));  // in the way
    lib.printed.clear();
    EXPECT_EQ(Run("flg dump"), 0);
    EXPECT_NE(lib.printed.find("cannot create"), std::string::npos);
    TheConsoleServices().getEvent = nullptr;  // a table that cannot be read writes no file
    // The folder must go before the next run, or it would cause the failure itself and the last
    // check would find it.
    std::filesystem::remove(UserFile("_flag.txt"));
    EXPECT_EQ(Run("flg file"), 0);
    EXPECT_FALSE(std::filesystem::exists(UserFile("_flag.txt")));
}

TEST_F(ConsoleDumpTest, WithoutAnOpenerTheDumpIsWrittenAndTheConsoleSaysSo) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    // The result reports the writing of the file, so it is 1 even though nothing could open it.
    EXPECT_EQ(Run("char dump"), 1);
    EXPECT_TRUE(std::filesystem::exists(UserFile("_char.txt")));
    EXPECT_NE(lib.printed.find("xdg-open is not installed"), std::string::npos);
}

TEST(ShellOpenTest, TheOpenerGetsTheAbsolutePathAsOneArgumentWithoutAShell) {
    testsupport::TempWorkDir work;
    // A folder whose name a shell would read as a command and as two words.
    const std::filesystem::path odd = work.MakeFolder("a b;touch pwned;$(touch pwned2)");
    const std::filesystem::path bin = work.MakeFolder("bin");
    const std::filesystem::path record = work.Path() / "args.txt";
    {
        // The block closes the script before it is made executable and started; a file still open
        // for writing can be refused by the system.
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << (work.Path() / "args.tmp").string() << "'\nmv '"
               << (work.Path() / "args.tmp").string() << "' '" << record.string() << "'\n";
    }
    ::chmod((bin / "xdg-open").c_str(), 0755);
    ScopedEnv path("PATH", (bin.string() + ":/usr/bin:/bin").c_str());
    const std::filesystem::path file = odd / "_unit.txt";
    std::ofstream(file) << "x";
    // From inside the odd folder the bare name "_unit.txt" is valid, so the full path in the
    // record can only come from OpenWithDesktop.
    std::filesystem::current_path(odd);
    ASSERT_EQ(plat::OpenWithDesktop("_unit.txt"), plat::ShellOpenResult::Started);
    // Started does not mean finished: the opener runs on its own, so the test waits for its
    // record, at most 500 times 10 ms, about five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::filesystem::current_path(work.Path());
    EXPECT_EQ(FileText(record), "1\n" + file.string() + "\n");
    // A shell would have run touch in the folder current at the start, which was the odd one, so
    // the files are looked for there.
    EXPECT_FALSE(std::filesystem::exists(odd / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(odd / "pwned2"));
}
