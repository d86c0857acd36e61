/*
 * Writes a file by filling a temporary one beside the target and renaming it into place. Each step
 * runs only while no error is recorded, so the first failure is the one returned. Every failure
 * after the temporary file is opened passes through the same close and unlink.
 */
#include "platform/AtomicFile.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// A hidden name in the target's folder that does not end like the target, so a left-over file
// of a crash is never taken for a save.
std::filesystem::path TempPathFor(const std::filesystem::path& target, unsigned attempt) {
    // For target "a.dat", process 42 and attempt 3 the name is ".a.dat.42-3.part".
    const std::string name =
        "." + target.filename().string() + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".part";
    return target.parent_path() / name;
}

int OpenNewTemp(const std::filesystem::path& target, std::filesystem::path& tempPath) {
    static unsigned s_counter = 0;
    for (int tries = 0; tries < 100; ++tries) {
        tempPath = TempPathFor(target, ++s_counter);
        // O_EXCL refuses a name that already exists, so a left-over file is never overwritten; the
        // loop then tries the next number. Any other error ends the search at once.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may accept only part of the data, so the loop continues from where it stopped.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // Without this, a write that makes no progress would loop forever.
        if (n == 0) {
            return EIO;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Makes the rename itself durable; a folder that cannot be flushed does not undo the write.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

int WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                        const AtomicWriteOptions& options) {
    // A path ending in a slash has no file name to replace.
    if (target.filename().empty()) {
        return EISDIR;
    }
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    std::filesystem::path tempPath;
    const int fd = OpenNewTemp(folder / target.filename(), tempPath);
    if (fd < 0) {
        return errno;
    }

    int error = WriteAll(fd, bytes);
    // Set on the open descriptor because the umask would trim a mode given to open, and before the
    // flush.
    if (error == 0 && options.mode && ::fchmod(fd, static_cast<mode_t>(*options.mode)) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    // Always closes, but a close error never hides an earlier one.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && options.beforeReplace && !options.beforeReplace()) {
        error = ECANCELED;
    }
    // Both names share a folder, so the rename replaces the target in one step.
    if (error == 0 && ::rename(tempPath.c_str(), (folder / target.filename()).c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(tempPath.c_str());
        return error;
    }
    SyncFolder(folder);
    return 0;
}

int WriteFileAtomically(const std::filesystem::path& target, std::string_view text, const AtomicWriteOptions& options) {
    return WriteFileAtomically(
        target, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        options);
}

}  // namespace plat
