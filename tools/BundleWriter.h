// Writes a folder's bundle: the index "<folder>.idx" (24-byte records) and the data
// "<folder>.bnd" (the entries' bytes back to back, no header).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/FileRegistry.h"

namespace tools {

struct BundleEntry {
    std::string name;  // file name with extension, no folder, at most 15 bytes (CP932)
    Bytes data;        // stored bytes (an ".sld" entry holds its LZSS file)
};

struct BundleImage {
    Bytes index;
    Bytes data;
};

// Throws std::invalid_argument for a name that is empty, longer than 15 bytes, holds a NUL or
// a folder separator, or for data past 4 GB.
BundleImage BuildBundle(const std::vector<BundleEntry>& entries);

// Writes root/<folder>.idx and root/<folder>.bnd. folder is the game's name of the folder
// ("data", "data\sub"); its own extension is dropped as the lookup does.
void WriteBundle(const std::filesystem::path& root, const std::string& folder, const std::vector<BundleEntry>& entries);

}  // namespace tools
