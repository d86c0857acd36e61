// Shared libraries the game loads at run time (the draw, diagnostic and JPEG libraries). They
// are loaded from absolute paths only: a bare name would let the system's search path and the
// current folder choose the file.
#pragma once

#include <filesystem>
#include <string>

namespace plat {

// The folder of the running program; empty when it cannot be found.
std::filesystem::path ProgramFolder();

// Loads the library at an absolute path; nullptr (with the reason in *error) otherwise.
void* LoadModule(const std::filesystem::path& file, std::string* error = nullptr);
void* ModuleSymbol(void* module, const char* name);
void FreeModule(void* module);

}  // namespace plat
