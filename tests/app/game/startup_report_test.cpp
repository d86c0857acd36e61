// What the game says at start about its data: started in a folder without it, with damaged
// files, or with the whole sample set as ./run.sh lays it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/StartupReport.h"
#include "media/MessageText.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "tests/support/TempSettingsDir.h"
#include "tests/support/TempWorkDir.h"
#include "tests/support/app/HeadlessGame.h"
#include "tests/support/app/SampleGame.h"
#include "tools/BundleWriter.h"
#include "tools/FileRegistry.h"

namespace {

namespace fs = std::filesystem;

// Starts the headless game in a temporary work folder and compares three accounts of the same data
// problems: the list from FindStartupProblems, the lines on standard error and the message boxes.
// SetUp diverts the boxes into m_boxes, Start collects the error lines into m_lines, and Summary
// shortens the problem list to strings the tests can compare. The folder must be laid out before
// Start, because the report is made while the game starts. The handler and Start only append, so a
// test with several rounds clears both vectors and closes the game between them.
struct Box {
    std::string text, caption;
};

class StartupReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Answering IDOK at once keeps a box from holding up the run. The handler captures the
        // fixture, so TearDown has to take it out again.
        plat::SetMessageBoxHandler([this](const std::string& text, const std::string& caption, plat::UINT) {
            m_boxes.push_back({text, caption});
            return plat::IDOK;
        });
        WriteSettingDword("FullScreen", 0);
    }
    // The game is closed while the box handler is still in place. m_game is null here when the
    // test has already closed its last game itself.
    void TearDown() override {
        if (m_game) m_game->Close();
        m_game.reset();
        FreeMessageFile();
        plat::SetMessageBoxHandler({});
    }

    // The whole sample set, as ./run.sh lays it.
    void LaySampleSet() const { ASSERT_EQ(tools::RunWriters(tools::SampleWriters(), m_work.Path()), 0); }

    // Starts the game in the work folder; keeps the report's lines of standard error.
    void Start() {
        ::testing::internal::CaptureStderr();
        // The constructor runs the whole start-up, so the capture needs to span this line alone.
        m_game = std::make_unique<testsupport::HeadlessGame>();
        std::istringstream err(::testing::internal::GetCapturedStderr());
        // Other output on standard error is dropped, so the tests can compare the number of lines
        // with the number of problems.
        for (std::string line; std::getline(err, line);)
            if (line.rfind("data file ", 0) == 0) m_lines.push_back(line);
        // Checked last, when the capture has ended and the lines are stored, so a failed start
        // leaves neither undone.
        ASSERT_TRUE(m_game->Started());
    }

    // "name:missing" or "name:damaged" for each problem, in order.
    static std::vector<std::string> Summary(const std::vector<StartupProblem>& problems) {
        std::vector<std::string> out;
        // A problem with gameName data\texa.bmp and damaged false becomes "data\texa.bmp:missing";
        // the backslash stays as the game writes it.
        for (const StartupProblem& p : problems) out.push_back(p.gameName + (p.damaged ? ":damaged" : ":missing"));
        return out;
    }

    testsupport::TempSettingsDir m_settings;
    testsupport::TempWorkDir m_work;
    std::unique_ptr<testsupport::HeadlessGame> m_game;
    std::vector<Box> m_boxes;
    std::vector<std::string> m_lines;
};

TEST_F(StartupReportTest, AnEmptyFolderListsEveryMissingFileAndWhereTheGameLooked) {
    Start();
    // The order counts: the vectors are compared element by element, and the same index later
    // picks the matching error line.
    const std::vector<std::string> expected = {
        "data\\button0.bmp:missing", "data\\button1.bmp:missing", "data\\button2.bmp:missing",
        "data\\button3.bmp:missing", "data\\refer.bmp:missing",   "data\\texa.bmp:missing",
        "data\\MESSAGE.dat:missing", "data\\Title.bmp:missing",   "bgm\\m-00.wav:missing",
    };
    EXPECT_EQ(Summary(FindStartupProblems(m_game->Window())), expected);

    // One line each on standard error, naming the folder searched and the bundle tried.
    const std::string here = m_work.Path().string();
    // An ASSERT, because the loop indexes m_lines by the length of the expected list.
    ASSERT_EQ(m_lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string name = expected[i].substr(0, expected[i].find(':'));
        // The folder part of the name picks the bundle: "bgm\m-00.wav" expects bgm.idx, and the
        // eight names under data expect data.idx.
        const std::string bundle = name.rfind("bgm", 0) == 0 ? "bgm.idx" : "data.idx";
        EXPECT_EQ(m_lines[i], "data file " + name + " is missing: looked in " + here +
                                  " (the current folder, HDD_INSTALL_PATH and CD_INSTALL_PATH); bundle tried: " + here +
                                  "/" + bundle + " (not there)");
    }

    // One box: the files, where the game looked, and where it reads its data from.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, MainWindow::GetTitle());
    const std::string& text = m_boxes[0].text;
    for (const std::string& e : expected) {
        const std::string name = e.substr(0, e.find(':'));
        EXPECT_NE(text.find(name + ": missing\n"), std::string::npos) << name;
    }
    // Only fragments of the remaining text are checked, so the wording around them is free to
    // change.
    for (const std::string& part :
         {here + " (the current folder, HDD_INSTALL_PATH and CD_INSTALL_PATH)", here + "/data.idx", here + "/bgm.idx",
          std::string("reads its data from the current folder"), std::string("data, wave, bgm and initdata"),
          std::string("sample/")})
        EXPECT_NE(text.find(part), std::string::npos) << part;

    // And the game goes on to its title, as it does without its data.
    EXPECT_TRUE(testsupport::RunToTitle(*m_game));
    // With no message file to read, the text lookup yields this fixed string instead of failing.
    EXPECT_EQ(GetMessageText(0), "MessageReadError");
    EXPECT_EQ(m_boxes.size(), 1u) << "said once";
}

TEST_F(StartupReportTest, DamagedAndMissingFilesOfTheSampleSetAreToldApart) {
    // Shortens a file to its first keep bytes. A keep of 0 stands for half the file, so the row
    // with 3 leaves three bytes and the row with 0 leaves size / 2.
    auto cut = [](const char* name, std::size_t keep) {
        // Captures by value, since the returned function runs long after cut has returned.
        return [=](const fs::path& root) {
            std::string bytes;
            {
                // The inner block closes the reading stream before the same file is written again.
                std::ifstream in(root / name, std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), {});
            }
            tools::WriteFileBytes(root / name, std::string_view(bytes).substr(0, keep ? keep : bytes.size() / 2));
        };
    };
    auto replace = [](const char* name, std::string bytes) {
        return [=](const fs::path& root) { tools::WriteFileBytes(root / name, bytes); };
    };
    auto remove = [](const char* name) { return [=](const fs::path& root) { fs::remove(root / name); }; };
    const struct {
        const char* what;
        std::vector<std::function<void(const fs::path&)>> changes;
        std::vector<std::string> problems;
        // Whether a box is due as well. The row with texa.bmp and m-00.wav has two problems and so
        // two error lines, but no box, because the title does not need those files.
        bool box;
    } cases[] = {
        {"the whole sample set", {}, {}, false},
        {"a cut message file", {cut("data/MESSAGE.dat", 0)}, {"data\\MESSAGE.dat:damaged"}, true},
        {"a message file cut inside its header", {cut("data/MESSAGE.dat", 3)}, {"data\\MESSAGE.dat:damaged"}, true},
        {"a title picture of garbage",
         {replace("data/Title.bmp", std::string(3000, '\x5A'))},
         {"data\\Title.bmp:damaged"},
         true},
        {"a button picture gone", {remove("data/button2.bmp")}, {"data\\button2.bmp:missing"}, true},
        {"only files the title can do without",
         {remove("data/texa.bmp"), replace("bgm/m-00.wav", "RIFF....WAVEjunk")},
         {"data\\texa.bmp:missing", "bgm\\m-00.wav:damaged"},
         false},
        {"the message file moved into the data bundle",
         {[](const fs::path& root) {
             // Moves the file rather than copying it: the loose one is removed, so the empty
             // problem list shows that an entry in the bundle counts as present.
             std::ifstream in(root / "data/MESSAGE.dat", std::ios::binary);
             const tools::Bytes bytes((std::istreambuf_iterator<char>(in)), {});
             in.close();
             fs::remove(root / "data/MESSAGE.dat");
             tools::WriteBundle(root, "data", {{"MESSAGE.dat", bytes}});
         }},
         {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round begins with an empty folder, otherwise a bundle or a damaged file from the
        // row before would still be found. The folder itself stays.
        for (const auto& entry : fs::directory_iterator(m_work.Path())) fs::remove_all(entry.path());
        LaySampleSet();
        for (const auto& change : c.changes) change(m_work.Path());
        m_boxes.clear();
        m_lines.clear();
        Start();
        EXPECT_EQ(Summary(FindStartupProblems(m_game->Window())), c.problems);
        ASSERT_EQ(m_lines.size(), c.problems.size());
        for (std::size_t i = 0; i < c.problems.size(); ++i) {
            // A damaged file was found, so its line gives a path inside the work folder; a missing
            // one has only the place searched.
            const bool damaged = c.problems[i].find(":damaged") != std::string::npos;
            EXPECT_NE(
                m_lines[i].find(damaged ? " is damaged: " + m_work.Path().string() + "/" : " is missing: looked in "),
                std::string::npos)
                << m_lines[i];
        }
        EXPECT_EQ(m_boxes.size(), c.box ? 1u : 0u);
        // The count above is an EXPECT and does not stop the test, so the empty case is tested
        // again before m_boxes[0] is read.
        if (c.box && !m_boxes.empty()) {
            // The box puts a space after the colon, so "data\MESSAGE.dat:damaged" is looked up as
            // "data\MESSAGE.dat: damaged".
            for (const std::string& p : c.problems)
                EXPECT_NE(m_boxes[0].text.find(p.substr(0, p.find(':')) + ": " + p.substr(p.find(':') + 1)),
                          std::string::npos)
                    << m_boxes[0].text;
        }
        EXPECT_TRUE(testsupport::RunToTitle(*m_game)) << "start-up goes on";
        m_game->Close();
        m_game.reset();
        // Drops this round's texts, so the next game cannot start with messages loaded from an
        // earlier folder.
        FreeMessageFile();
    }
}

}  // namespace
