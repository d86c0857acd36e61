// Our stand-in for the registry: named keys holding dword and string values, kept in one
// small INI file per part (per user and machine-wide), which players may edit by hand: a
// [section] per key and a name=value line per value (platform/SettingsIni.h). A file of the
// format before is read once and written again as INI.
//
// Where the files live: the folder $VRX_SETTINGS_DIR when it is set and not empty; else
// $XDG_CONFIG_HOME/vrx when that is set to an absolute path (empty or relative counts as unset,
// as the XDG base directory rules say); else $HOME/.config/vrx (the password database's home
// folder when HOME is unset or empty). The per-user part is user.reg, the machine part
// machine.reg.
//
// Key names ("Software\Tarnik\VRXTrial", parts separated by '\') and value names match without
// regard to ASCII case; a write keeps the spelling already stored. Nothing is cached: every call
// reads the file, every change rewrites it atomically (temporary file in the same folder, fsync,
// rename over). A file that cannot be read or parsed reads as missing, and the next change moves
// it aside (user.reg.corrupt, user.reg.corrupt.1, ...) instead of overwriting it.
// Empty key parts are ignored ("A\\B\" is "A\B"); a key with no parts names nothing: reads give
// nothing and changes fail. Names are bytes; a CP932 two-byte character is compared exactly and
// its second byte is never taken for a '\'.
//
// Changes are serialised within the process; two processes changing one file at the same
// moment may lose one of the changes, never the file. A key or a name too long for the INI
// reader's limits cannot be written: the write fails and the file stays as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

enum class Hive { CurrentUser, LocalMachine };

class SettingsStore {
public:
    // The file of a part; empty when no folder can be found (then reads give nothing and writes
    // fail).
    static std::filesystem::path HiveFile(Hive hive);
    // The per-user folder both parts live in; empty when no home folder can be found.
    static std::filesystem::path Folder();

    // nullopt when the file, the key or the value is missing, or the value has the other type.
    static std::optional<std::uint32_t> ReadDword(Hive hive, std::string_view key, std::string_view name);
    // The stored bytes as they are (game texts are CP932).
    static std::optional<std::string> ReadString(Hive hive, std::string_view key, std::string_view name);

    // Create the key (and the folder and file) when needed and store the value, replacing a
    // value of the same name whatever its type. False when the file cannot be written.
    static bool WriteDword(Hive hive, std::string_view key, std::string_view name, std::uint32_t value);
    // Every byte round-trips, NUL included.
    static bool WriteString(Hive hive, std::string_view key, std::string_view name, std::string_view value);

    // True when the value (or the key) existed and is gone now; false when there was nothing to
    // delete or the file cannot be written.
    static bool DeleteValue(Hive hive, std::string_view key, std::string_view name);
    // Deletes the key and every key below it ("A\B" is below "A", "AB" is not).
    static bool DeleteKey(Hive hive, std::string_view key);

    // A key exists when it was created or some key below it was.
    static bool KeyExists(Hive hive, std::string_view key);
};

}  // namespace plat
