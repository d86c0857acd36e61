#include "render/LibraryPath.h"

#include <string>
#include <system_error>

namespace {

std::filesystem::path& FolderOverride() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

std::filesystem::path SharedLibraryFolder() {
    if (!FolderOverride().empty()) return FolderOverride();
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path SharedLibraryFile(std::string_view baseName) {
    const std::filesystem::path folder = SharedLibraryFolder();
    if (folder.empty()) return {};
    return folder / ("lib" + std::string(baseName) + ".so");
}

void SetSharedLibraryFolder(const std::filesystem::path& folder) { FolderOverride() = folder; }
