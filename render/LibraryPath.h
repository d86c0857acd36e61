// Where the game's own shared libraries are found: the folder of the running program only,
// never the system's search path or the current folder, so no other file of the same name can
// be slipped in.
#pragma once

#include <filesystem>
#include <string_view>

// The program's folder, or the folder a test set in its place; empty when unknown.
std::filesystem::path SharedLibraryFolder();
// "lib" + baseName + ".so" in that folder ("draw" -> libdraw.so); empty when the folder is.
std::filesystem::path SharedLibraryFile(std::string_view baseName);
// Tests: look in this folder instead; an empty path restores the program's folder.
void SetSharedLibraryFolder(const std::filesystem::path& folder);
