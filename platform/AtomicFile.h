// Replacing a file without ever leaving it half written: the new content goes into a temporary
// file beside the target, is flushed to the disk and only then renamed over the target. A
// failure at any point leaves the old file as it was and removes the temporary file. The save
// files, the battle result and the settings files are written this way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace plat {

struct AtomicWriteOptions {
    // Permission bits of the new file (0600, or those of the file it replaces); without them
    // it gets a new file's, 0666 less the umask.
    std::optional<unsigned> mode;
    // Runs once the new content is safely on disk, just before it replaces the target; false
    // stops the write (ECANCELED) and the target stays as it was. The settings store moves an
    // unreadable file aside here, so that it goes only once its replacement exists.
    std::function<bool()> beforeReplace;
};

// 0 when `target` now holds exactly `bytes`; otherwise the error number of the step that
// failed (ENOENT for a missing folder, ENOSPC for a full disk, ...). The folder must exist.
int WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                        const AtomicWriteOptions& options = {});
int WriteFileAtomically(const std::filesystem::path& target, std::string_view text,
                        const AtomicWriteOptions& options = {});

}  // namespace plat
