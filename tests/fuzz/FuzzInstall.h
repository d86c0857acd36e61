// The data files of the fuzz targets live in memory (media/MemoryDataFiles.h): an input becomes
// a file without touching the disk, and no folder is searched when it is opened. The settings
// store points at an empty temporary folder, removed when the program ends, so the install
// folders read as their defaults and no user's settings are read.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "media/MemoryDataFiles.h"

namespace fuzzinstall {

inline std::filesystem::path& SettingsPath() {
    static std::filesystem::path path;
    return path;
}

inline void RemoveSettings() {
    std::error_code ec;
    if (!SettingsPath().empty()) std::filesystem::remove_all(SettingsPath(), ec);
}

// Points the settings store at an empty folder of its own; once per program.
inline void PrivateSettings() {
    if (!SettingsPath().empty()) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "vrx-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    SettingsPath() = pattern;
    std::atexit(RemoveSettings);
    ::setenv("VRX_SETTINGS_DIR", pattern.c_str(), 1);
}

// Puts a data file at a game path ("data/x.pck"), kept in memory.
inline void Put(const std::string& gamePath, const std::uint8_t* data, std::size_t size) {
    PrivateSettings();
    memfiles::Put(gamePath, std::span(data, size));
}

// The same without a copy: the file is the bytes the caller shares.
inline void Put(const std::string& gamePath, std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    PrivateSettings();
    memfiles::Put(gamePath, std::move(bytes));
}

}  // namespace fuzzinstall
