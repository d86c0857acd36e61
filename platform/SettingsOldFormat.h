// The settings files of earlier versions, one record per line:
//
//   VRX-SETTINGS 1
//   key "Software\\Tarnik\\VRXTrial"
//   dword "SEVolume" 70
//   string "HDD_INSTALL_PATH" ".\\"
//
// Values belong to the key line above them; names and strings are quoted with \\ \" \n \r \t
// and \xHH escapes; dwords are decimal or 0x hex; blank lines and '#' lines are skipped. The
// store reads such a file once and writes it again as an INI file.
#pragma once

#include <optional>
#include <string_view>

#include "platform/SettingsDocument.h"

namespace plat::settings {

inline constexpr std::string_view kOldSettingsHeader = "VRX-SETTINGS 1";

// Whether the text is a file of the old kind (its first line is the header).
bool IsOldSettings(std::string_view text);

// The content; nullopt when any line is not a valid record: better to read nothing than half a
// file.
std::optional<Document> ParseOldSettings(std::string_view text);

}  // namespace plat::settings
