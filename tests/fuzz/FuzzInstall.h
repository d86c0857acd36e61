// A private install folder for the data-file fuzz targets: a temporary folder named as both
// install paths in a temporary settings store, removed when the program ends. The working
// folder is left alone, so libFuzzer's relative corpus paths keep working.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/Settings.h"
#include "platform/SettingsStore.h"

namespace fuzzinstall {

inline std::filesystem::path& RootPath() {
    static std::filesystem::path root;
    return root;
}

inline void RemoveRoot() {
    std::error_code ec;
    if (!RootPath().empty()) std::filesystem::remove_all(RootPath(), ec);
}

// The install folder; made on first use.
inline const std::filesystem::path& Root() {
    if (RootPath().empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vrx-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        RootPath() = pattern;
        std::atexit(RemoveRoot);
        const std::filesystem::path settings = RootPath() / "settings";
        std::filesystem::create_directories(settings);
        std::filesystem::create_directories(RootPath() / "game" / "data");
        ::setenv("VRX_SETTINGS_DIR", settings.c_str(), 1);
        const std::string folder = (RootPath() / "game").string() + "/";
        if (!plat::SettingsStore::WriteString(plat::Hive::LocalMachine, SettingsKey, "HDD_INSTALL_PATH", folder) ||
            !plat::SettingsStore::WriteString(plat::Hive::LocalMachine, SettingsKey, "CD_INSTALL_PATH", folder))
            std::abort();
    }
    return RootPath();
}

// Writes a file at a path below the install folder ("data/x.pck").
inline void Put(const std::string& relative, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(Root() / "game" / relative, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
}

}  // namespace fuzzinstall
