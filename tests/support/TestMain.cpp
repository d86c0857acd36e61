// Entry of every test program: no display, no sound device, and settings in a temporary
// folder, so no test can touch the user's own settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

class QuietEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_dir = std::filesystem::temp_directory_path() / ("vrx-test-settings-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
        setenv("VRX_SETTINGS_DIR", m_dir.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

private:
    std::filesystem::path m_dir;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new QuietEnvironment);
    return RUN_ALL_TESTS();
}
