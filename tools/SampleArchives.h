// The sample data set's archives, a small bundle and a pack that show every container the data
// layer reads, with names the game itself does not use, so they never hide a loose file:
//   data\archive.idx + data\archive.bnd   the bundle of the folder "data\archive": a plain text,
//                                         an LZSS ".sld" text and a binary entry
//   data\archive.pck                      a pack of LZSS-compressed entries
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/FileRegistry.h"

namespace tools {

struct SampleArchiveFile {
    std::string gameName;  // as the game opens it, e.g. "data\archive\readme.txt"
    Bytes content;         // the bytes a reader gets (unpacked for ".sld")
};

// The files of the bundle, in index order.
std::vector<SampleArchiveFile> SampleBundleFiles();
// The pack's entries (unpacked), in table order; the pack's name is kSamplePackName.
std::vector<Bytes> SamplePackEntries();
inline constexpr const char* kSamplePackName = "data\\archive.pck";

// Writes the bundle and the pack below root.
void WriteSampleArchives(const std::filesystem::path& root);

}  // namespace tools
