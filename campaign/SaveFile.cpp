/*
 * Moves save images between files and memory blocks and shows the player a notice when that fails.
 * Reading takes the whole file, whatever follows the image, while writing stores the image part
 * alone. What the bytes mean is left to ApplySaveBlock.
 */
#include "campaign/SaveFile.h"

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "campaign/SaveNotice.h"
#include "platform/AtomicFile.h"
#include "platform/PathResolve.h"

namespace {

// The file's bytes, or nullopt. Opened without blocking so a named pipe cannot stall the
// game, and read only when it is a plain file.
std::optional<SaveBlock> ReadPlainFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the file read. The size limit
    // comes before the allocation it bounds.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > kMaxSaveFileSize) {
        ::close(fd);
        return std::nullopt;
    }
    SaveBlock bytes(static_cast<std::size_t>(st.st_size) + 1);  // one more byte shows growth
    std::size_t done = 0;
    // A read may return fewer bytes than asked for, so it repeats until end of file or a full
    // buffer. For a 100-byte file the buffer holds 101, and filling it proves growth.
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (done > static_cast<std::size_t>(st.st_size)) {
        return std::nullopt;  // grew while read: not a finished file
    }
    // Drops the spare byte, and more if the file shrank meanwhile.
    bytes.resize(done);
    return bytes;
}

}  // namespace

int SaveWriteNoticeFor(int error) { return (error == ENOSPC || error == EDQUOT) ? kTextDiskFull : kTextWriteFailed; }

std::optional<SaveBlock> LoadFileToBlock(std::string_view fileName) {
    std::optional<SaveBlock> bytes;
    if (const std::optional<std::filesystem::path> path = plat::ResolveExisting(fileName)) {
        bytes = ReadPlainFile(*path);
    }
    if (!bytes) {
        ShowSaveNoticeById(kTextReadFailed);
    }
    return bytes;
}

int WriteBlockToFile(std::string_view fileName, std::span<const std::uint8_t> block) {
    // Stays in place for an empty name or a short block, which then end in the general write
    // notice.
    int error = EINVAL;
    if (!fileName.empty() && block.size() >= static_cast<std::size_t>(kSaveBlockSize)) {
        error = plat::WriteFileAtomically(plat::ResolveForWrite(fileName), block.first(kSaveBlockSize));
    }
    if (error == 0) {
        return 0;
    }
    const int notice = SaveWriteNoticeFor(error);
    ShowSaveNoticeById(notice);
    return notice;
}
