// Save images in files: reading a whole file into a block, writing an image to a file. Names are
// game names ("DefData.dat", "VRX_05.DAT", ".\savedata.tmp"), looked up without regard to letter
// case, relative to the current folder unless absolute.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "campaign/SaveImage.h"

// The largest file a save can be: the image, the battle block and 65,535 obstacle records.
inline constexpr std::size_t kMaxSaveFileSize = 169445 + 100002 + 6 * 65535;

// The whole file as a new block, or nullopt after notice 24 when it is missing, not a plain
// file, larger than any save or cannot be read. Its length is not judged here.
std::optional<SaveBlock> LoadFileToBlock(std::string_view fileName);

// Writes the first 169,445 bytes of the block as the file's whole content. 0 on success (the
// callers rely on this); otherwise the number of the notice shown: 25 for a full disk, 23 for
// any other failure (a missing folder, no permission, a block shorter than the image). The write
// is atomic: on failure an existing file keeps its old content and no partial file is left.
int WriteBlockToFile(std::string_view fileName, std::span<const std::uint8_t> block);

// The notice for a failed write with this error number.
int SaveWriteNoticeFor(int error);
