// Opening a file with the desktop's default program, as a file manager would: the desktop's
// opener (xdg-open, found on PATH) is started with the file's absolute path as its one argument,
// without a shell, so nothing in the path is ever read as a command.
#pragma once

#include <filesystem>

namespace plat {

enum class ShellOpenResult {
    Started,   // the opener runs
    NoOpener,  // no xdg-open on PATH
    Failed,    // it could not be started
};

ShellOpenResult OpenWithDesktop(const std::filesystem::path& file);

}  // namespace plat
