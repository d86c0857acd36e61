// The one writer of whole files: the target holds the old content or the new, never a part,
// and no temporary file stays behind.
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "tests/support/TempWorkDir.h"

namespace {

namespace fs = std::filesystem;

// Binary mode and the stream buffer iterators keep each byte, whitespace included. A file that
// can't be opened also reads as empty, so a test that expects empty content must check separately
// that the file exists.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The order of a directory listing is unspecified, so a caller that compares several names has to
// sort them first.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
}

// The mask drops the file type and keeps the permission bits. A failed stat gives 0, which matches
// none of the modes tested below.
unsigned Mode(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Googletest builds a new fixture object for each test, so each has its own work member, and the
// tests can compare the folder's complete list of entries.
class AtomicFileTest : public ::testing::Test {
protected:
    testsupport::TempWorkDir work;
    fs::path Target() const { return work.Path() / "data.bin"; }
};

}  // namespace

TEST_F(AtomicFileTest, WritesNewAndReplacedFilesExactly) {
    // The last text is built with an explicit length of 5, because it begins with a zero byte at
    // which a plain literal would end.
    const struct {
        const char* what;
        const char* old;  // nullptr: no file yet
        std::string text;
    } cases[] = {
        {"a new file", nullptr, "hello"},
        {"a longer file replaced by a shorter one", "a much longer old content", "short"},
        {"an empty content", "old", ""},
        {"bytes of every value", nullptr, std::string("\0\x01\xFF\x82\xA0", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so the file of the case before has to go first; otherwise a
        // case meant to create a file would replace one.
        fs::remove(Target());
        // The temporary stream is closed at the end of this statement, so the old content is in
        // the file before the write begins.
        if (c.old) std::ofstream(Target(), std::ios::binary) << c.old;
        EXPECT_EQ(plat::WriteFileAtomically(Target(), c.text), 0);
        EXPECT_EQ(ReadText(Target()), c.text);
        EXPECT_EQ(Entries(work.Path()), std::vector<std::string>{"data.bin"});
    }
}

TEST_F(AtomicFileTest, AFailureKeepsTheOldFileAndLeavesNoTemporaryFile) {
    std::ofstream(Target(), std::ios::binary) << "old";
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    // A missing folder: nothing can be created.
    EXPECT_EQ(plat::WriteFileAtomically(work.Path() / "missing" / "data.bin", bytes), ENOENT);
    // A target without a file name.
    EXPECT_EQ(plat::WriteFileAtomically(work.Path() / "", bytes), EISDIR);
    // A folder in the target's place: the rename over it fails.
    fs::create_directory(work.Path() / "folder");
    // Only success is ruled out here, while the two cases above expect an exact errno value.
    EXPECT_NE(plat::WriteFileAtomically(work.Path() / "folder", bytes), 0);
    EXPECT_TRUE(fs::is_directory(work.Path() / "folder"));

    EXPECT_EQ(ReadText(Target()), "old");
    auto names = Entries(work.Path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"data.bin", "folder"}));
}

// From the second mode on, the target already exists with the mode of the pass before, so the bits
// must come from the option and not from the replaced file. They must also match exactly: a umask
// of 077 would cut a file created with 0644 to 0600.
TEST_F(AtomicFileTest, TheModeOptionSetsThePermissionBits) {
    for (unsigned mode : {0600u, 0640u, 0644u}) {
        plat::AtomicWriteOptions options;
        options.mode = mode;
        ASSERT_EQ(plat::WriteFileAtomically(Target(), "x", options), 0);
        EXPECT_EQ(Mode(Target()), mode) << std::oct << mode;
    }
}

TEST_F(AtomicFileTest, TheStepBeforeTheReplacementSeesTheOldFileAndCanStopTheWrite) {
    std::ofstream(Target(), std::ios::binary) << "old";
    // The refused write has to come first: it leaves "old" in place, which the allowed pass then
    // needs as its starting content.
    for (bool allow : {false, true}) {
        SCOPED_TRACE(allow);
        std::string seen;
        std::size_t entries = 0;
        plat::AtomicWriteOptions options;
        // Runs once the new content is in a temporary file but before it takes the target's place,
        // hence two entries and the old text. Returning false ends the write with ECANCELED.
        options.beforeReplace = [&] {
            seen = ReadText(Target());
            entries = Entries(work.Path()).size();  // the target and the written temporary file
            return allow;
        };
        EXPECT_EQ(plat::WriteFileAtomically(Target(), "new", options), allow ? 0 : ECANCELED);
        EXPECT_EQ(seen, "old");
        EXPECT_EQ(entries, 2u);
        EXPECT_EQ(ReadText(Target()), allow ? "new" : "old");
        // The temporary file is gone in both outcomes: renamed over the target or removed.
        EXPECT_EQ(Entries(work.Path()).size(), 1u);
    }
}
