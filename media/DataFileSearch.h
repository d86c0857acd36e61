// What the data-file lookup did for one game path: every place it tried, in order, and what it
// came to. CPackFile::Open fills it on request, so a report of missing or damaged data can say
// where the game looked.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct DataFileSearch {
    enum class Outcome { found, missing, damaged };

    struct Place {
        enum class Kind { loose, bundleIndex, bundleData };
        Kind kind = Kind::loose;
        std::string setting;         // the install folder's setting: "HDD_INSTALL_PATH" or "CD_INSTALL_PATH"
        std::string folder;          // that setting's value, as stored (".\")
        std::filesystem::path path;  // the file tried; below the folder the setting names
        bool present = false;        // it was there and opened
    };

    Outcome outcome = Outcome::missing;
    std::vector<Place> places;
    std::filesystem::path foundAt;  // the file read: the loose file, or the bundle's data file
    bool inBundle = false;          // the file is an entry of that bundle
    std::string damage;             // why a file that was there was refused; empty otherwise
};
