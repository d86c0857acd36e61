// What tests of the running game share: a working folder laid with the sample pictures and
// texts, and running the real game to its title screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/support/TempSettingsDir.h"
#include "tests/support/TempWorkDir.h"
#include "tests/support/app/HeadlessGame.h"

namespace testsupport {

// Writes the sample pictures and message texts below root and turns the fades' steps off in
// the current settings store (tests keep their own store in a TempSettingsDir).
void WriteSampleFolder(const std::filesystem::path& root);

// Runs the game until the title screen shows its three controls; false after five seconds.
bool RunToTitle(HeadlessGame& game);

// A test of the running game in a fresh folder laid with the sample pictures and texts, with
// settings of its own (EFFECT off unless the test writes it before Start).
class SampleGameTest : public ::testing::Test {
protected:
    void SetUp() override;
    // The game is closed here, before the fixture's members go (parts a derived fixture
    // installs must outlive the window).
    void TearDown() override { game.reset(); }

    // Starts the game and runs it to the title screen.
    MainWindow& Start();

    TempWorkDir work;
    TempSettingsDir settings;
    std::unique_ptr<HeadlessGame> game;
};

}  // namespace testsupport
