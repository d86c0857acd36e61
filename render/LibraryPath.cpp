/*
 * Builds a library's full path from its base name, in the program's folder or one set over it.
 */
#include "render/LibraryPath.h"

#include <string>

#include "platform/Module.h"

namespace {

std::filesystem::path& FolderOverride() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

std::filesystem::path SharedLibraryFolder() {
    if (!FolderOverride().empty()) return FolderOverride();
    return plat::ProgramFolder();
}

std::filesystem::path SharedLibraryFile(std::string_view baseName) {
    const std::filesystem::path folder = SharedLibraryFolder();
    // An empty folder would leave a bare file name, which dlopen looks for on the system's search
    // path.
    if (folder.empty()) return {};
    return folder / ("lib" + std::string(baseName) + ".so");
}

void SetSharedLibraryFolder(const std::filesystem::path& folder) { FolderOverride() = folder; }
