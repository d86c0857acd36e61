// Keeps a test away from the user's own settings: a fresh temporary folder that the settings
// store uses for as long as the object lives.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace testsupport {

// Sets (or, with nullptr, unsets) an environment variable and puts the old state back when it
// goes out of scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// A new empty folder under the system's temporary folder, named in VRX_SETTINGS_DIR; the
// destructor restores the variable and removes the folder with everything in it.
class TempSettingsDir {
public:
    TempSettingsDir();
    ~TempSettingsDir();
    TempSettingsDir(const TempSettingsDir&) = delete;
    TempSettingsDir& operator=(const TempSettingsDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::optional<ScopedEnv> m_env;
};

}  // namespace testsupport
