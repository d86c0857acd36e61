/*
 * Picks the folder for written files, creating it if needed, and resolves game file names inside
 * it.
 */
#include "platform/UserFiles.h"

#include "platform/PathResolve.h"
#include "platform/SettingsStore.h"

namespace plat {

std::filesystem::path UserFolder() {
    std::filesystem::path folder = SettingsStore::Folder();
    if (folder.empty()) return ".";
    std::error_code ec;
    // The error_code form does not throw; the path is returned either way.
    std::filesystem::create_directories(folder, ec);
    return folder;
}

std::filesystem::path UserFilePath(std::string_view gameName) { return ResolveForWrite(gameName, UserFolder()); }

}  // namespace plat
