// A throw-away game installation for data-file tests: a temporary folder with "hdd" and "cd"
// below it, named as HDD_INSTALL_PATH and CD_INSTALL_PATH in a temporary settings store. Files
// are placed by their game names ("data\map01.atr") in either folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "tests/support/TempSettingsDir.h"

namespace testsupport {

class InstallFolders {
public:
    enum Folder { hdd, cd };

    InstallFolders();
    ~InstallFolders();
    InstallFolders(const InstallFolders&) = delete;
    InstallFolders& operator=(const InstallFolders&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path Path(Folder folder) const { return m_root / (folder == hdd ? "hdd" : "cd"); }

    // Writes the file at the game name below the folder, '\' becoming '/', as spelled.
    void Put(Folder folder, std::string_view gameName, std::span<const std::uint8_t> bytes) const;
    void Put(Folder folder, std::string_view gameName, std::string_view bytes) const;
    void Remove(Folder folder, std::string_view gameName) const;

private:
    TempSettingsDir m_settings;
    std::filesystem::path m_root;
};

}  // namespace testsupport
