// The settings file as players see it: an INI file, read with inih.
//
//   ; Settings of vrx ...
//   [Software\Tarnik\VRXTrial]
//   SEVolume=70
//   HDD_INSTALL_PATH=".\\"
//
// A section per key (its parts joined by '\'), then a name=value line per value: a number
// (decimal, or 0x hex) is a dword; a "quoted" text is a string, where \\ \" and \xHH (any byte)
// stand for themselves; any other text is a string as written. A long string goes on over
// indented lines of quoted pieces, every piece but the last followed by '\'. A key without
// values is kept as a "*=" line of its own. Names and sections with unusual bytes are quoted
// too. Blank lines and lines starting with ';' or '#' are comments; names and sections match
// without regard to case; a section or a value named twice adds to or replaces the first.
//
// The reader takes lines of at most 198 characters, sections of at most 49 and names of at most
// 49 on a continued string (inih's limits): the writer keeps to them and refuses what cannot.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/SettingsDocument.h"

namespace plat::settings {

// nullopt when the file is not a valid settings file: an inih error, a value before any
// section, a malformed quoted text, a number past 32 bits, a NUL byte, a line too long.
std::optional<Document> ReadIni(std::string_view text);

// nullopt when a key or a name does not fit the reader's limits.
std::optional<std::string> WriteIni(const Document& document);

}  // namespace plat::settings
