// The files a player's game writes (saves, the new-game image, the battle result) live in the
// per-user folder next to the settings, never in the data folder, which may be read-only or
// laid anew.
#pragma once

#include <filesystem>
#include <string_view>

namespace plat {

// The per-user folder, created when missing; "." when there is no home folder at all.
std::filesystem::path UserFolder();
// A game file name ("VRX_01.DAT", "savedata.tmp") in the per-user folder, matched without
// regard to case against what is there.
std::filesystem::path UserFilePath(std::string_view gameName);

}  // namespace plat
