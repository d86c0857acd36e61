#include "render/LogFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The file opened and locked against other writers, emptied unless appended to, or -1. It is
// emptied only once the lock is held, so a file another writer holds is never cut.
int OpenAlone(const std::filesystem::path& name, bool append) {
    const int fd = ::open(name.c_str(), (append ? O_APPEND : 0) | O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || (!append && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int CLogFile::Open(const std::filesystem::path& name, bool append) {
    Close();
    for (int attempt = 0; attempt < 2 && m_fd < 0; ++attempt) m_fd = OpenAlone(name, append);
    if (m_fd < 0) return 0;
    m_written = 0;
    if (append) {
        struct stat st {};
        if (::fstat(m_fd, &st) == 0) m_written = static_cast<std::uint32_t>(st.st_size);
    }
    return 1;
}

int CLogFile::Write(const void* bytes, std::size_t n) {
    if (m_fd < 0 || n == 0 || bytes == nullptr) return 0;
    const auto* p = static_cast<const char*>(bytes);
    std::size_t left = n;
    while (left > 0) {
        const ssize_t w = ::write(m_fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return 0;
        p += w;
        left -= static_cast<std::size_t>(w);
    }
    m_written += static_cast<std::uint32_t>(n);
    return 1;
}

void CLogFile::Close() {
    if (m_fd < 0) return;
    ::close(m_fd);
    m_fd = -1;
}
