#include "platform/ShellOpen.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <thread>

extern char** environ;

namespace plat {

ShellOpenResult OpenWithDesktop(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec) absolute = file;
    std::string program = "xdg-open";
    std::string path = absolute.string();
    char* argv[] = {program.data(), path.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error == ENOENT) return ShellOpenResult::NoOpener;
    if (error != 0) return ShellOpenResult::Failed;
    // The opener hands the file to a program of its own and ends; it is waited for on a thread
    // of its own, so that it leaves no zombie and the game never waits for it.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return ShellOpenResult::Started;
}

}  // namespace plat
