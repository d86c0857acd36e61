// What tests of the running game share: a working folder laid with the sample pictures and
// texts, and running the real game to its title screen.
#pragma once

#include <filesystem>

#include "tests/support/HeadlessGame.h"

namespace testsupport {

// Writes the sample pictures and message texts below root and turns the fades' steps off in
// the current settings store (tests keep their own store in a TempSettingsDir).
void WriteSampleFolder(const std::filesystem::path& root);

// Runs the game until the title screen shows its three controls; false after five seconds.
bool RunToTitle(HeadlessGame& game);

}  // namespace testsupport
