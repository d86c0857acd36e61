// Replacing a file without ever leaving it half written: the new content goes into a temporary
// file beside the target, is flushed to the disk and only then renamed over the target. A
// failure at any point leaves the old file as it was and removes the temporary file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

// 0 when `target` now holds exactly `bytes`; otherwise the error number of the step that
// failed (ENOENT for a missing folder, ENOSPC for a full disk, ...).
int WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
