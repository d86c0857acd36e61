/*
 * Builds a temporary install root with its two folders, records their paths in the settings store,
 * and then writes or removes files below them by game name. The m_settings member is constructed
 * before the constructor's body runs, so the paths go into the temporary store. It is destroyed
 * after the destructor's body has removed the root.
 */
#include "tests/support/InstallFolders.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/Settings.h"
#include "platform/SettingsStore.h"

namespace testsupport {
namespace {

// Only the separators change; letter case is kept, so "data\map01.atr" becomes "data/map01.atr".
std::string Slashed(std::string_view gameName) {
    std::string s(gameName);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

}  // namespace

InstallFolders::InstallFolders() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vrx-install-XXXXXX").string();
    // mkdtemp replaces the Xs in place, so afterwards the pattern holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary install folder");
    m_root = pattern;
    std::filesystem::create_directories(Path(hdd));
    std::filesystem::create_directories(Path(cd));
    // Stored as the installer would: the folder with a trailing separator.
    const bool ok = plat::SettingsStore::WriteString(plat::Hive::LocalMachine, SettingsKey, "HDD_INSTALL_PATH",
                                                     Path(hdd).string() + "/") &&
                    plat::SettingsStore::WriteString(plat::Hive::LocalMachine, SettingsKey, "CD_INSTALL_PATH",
                                                     Path(cd).string() + "/");
    if (!ok) throw std::runtime_error("cannot write the install folders into the settings");
}

InstallFolders::~InstallFolders() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
}

void InstallFolders::Put(Folder folder, std::string_view gameName, std::span<const std::uint8_t> bytes) const {
    Put(folder, gameName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void InstallFolders::Put(Folder folder, std::string_view gameName, std::string_view bytes) const {
    const std::filesystem::path path = Path(folder) / Slashed(gameName);
    // The game name may contain folders that do not exist yet.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open is caught here too, as it leaves the stream in a failed state.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void InstallFolders::Remove(Folder folder, std::string_view gameName) const {
    std::error_code ec;
    std::filesystem::remove(Path(folder) / Slashed(gameName), ec);
}

}  // namespace testsupport
