// Data files held in memory, for programs that hand the data-file layer a new file thousands of
// times a second (the fuzz targets): nothing is written to disk and no folder is searched.
// Once a file is put, and until Clear, CPackFile opens files from here only, in place of both
// install folders; names are game paths matched as the lookup matches them ('\' or '/', any
// letter case). Not for the game itself, which never puts a file.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace memfiles {

using Bytes = std::vector<std::uint8_t>;

// Puts a copy of bytes at a game path ("data\x.pck"), replacing one of the same name. A file
// already open keeps the bytes it opened.
void Put(std::string_view gamePath, std::span<const std::uint8_t> bytes);
// The same without a copy: the file is the bytes the caller shares.
void Put(std::string_view gamePath, std::shared_ptr<const Bytes> bytes);

// Takes the file away; later opens of the name fail.
void Remove(std::string_view gamePath);

// Takes every file away and gives the lookup back to the install folders.
void Clear();

// True between the first Put and Clear.
bool InUse();

// The bytes at the game path; nullptr when there is no such file.
std::shared_ptr<const Bytes> Find(std::string_view gamePath);

}  // namespace memfiles
