// Names in the data-file lookup: game paths such as "data\map01.atr" (CP932 bytes, '\' or '/'
// between parts) and the 16-byte name field of bundle index records.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace packnames {

// Equal without regard to ASCII letter case; the second byte of a two-byte CP932 character
// (after a lead byte 0x81-0x9F or 0xE0-0xFC) is compared exactly, so "ア" (83 41) never
// matches 83 61.
bool SameName(std::string_view a, std::string_view b);

// True when the extension of the last part equals ext (".sld", ".pck") without regard to case.
bool HasExtension(std::string_view path, std::string_view ext);

// A name the lookup accepts: not empty, relative, no ".." part and no NUL, so a damaged name
// from a data file cannot reach outside the install folders.
bool IsSafeGameName(std::string_view path);

// The game path split at its last separator: "data\sub\x.bmp" -> folder "data/sub", name
// "x.bmp". The folder is empty for a name without one. Separators come out as '/'.
struct SplitName {
    std::string folder;
    std::string name;
};
SplitName SplitGamePath(std::string_view path);

// The bundle's base for a folder: the folder less an extension of its own last part.
std::string BundleBase(std::string_view folder);

// The first record of a bundle index (24-byte records; a trailing partial record is ignored)
// whose name equals name as SameName says; the record's name field is read up to its first
// NUL and never past its 16 bytes.
struct BundleRecord {
    std::size_t number = 0;  // 0-based record number
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};
std::optional<BundleRecord> FindBundleRecord(std::span<const std::uint8_t> index, std::string_view name);

}  // namespace packnames
