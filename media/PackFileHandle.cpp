/*
 * Serves positioned reads from one of two sources, a file descriptor or a shared byte vector in
 * memory. Both ways of opening close the previous source first, so at most one is held and a
 * failed open leaves the handle closed. ReadAt tries the vector first, then the descriptor.
 */
#include "media/PackFileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <algorithm>
#include <cstring>
#include <utility>

// Leaving -1 in other keeps its destructor from closing the descriptor taken over here.
CPackFileHandle::CPackFileHandle(CPackFileHandle&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_bytes(std::move(other.m_bytes)),
      m_size(other.m_size),
      m_path(std::move(other.m_path)) {}

CPackFileHandle& CPackFileHandle::operator=(CPackFileHandle&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_bytes = std::move(other.m_bytes);
        m_size = other.m_size;
        m_path = std::move(other.m_path);
    }
    return *this;
}

bool CPackFileHandle::Open(const std::filesystem::path& path) {
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // A read-only open also succeeds on a folder, so the type is checked on the descriptor itself.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_size = static_cast<std::uint64_t>(st.st_size);
    m_path = path;
    return true;
}

bool CPackFileHandle::OpenBytes(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                const std::filesystem::path& path) {
    Close();
    if (!bytes) return false;
    // Taken before the move below, which leaves bytes null.
    m_size = bytes->size();
    m_bytes = std::move(bytes);
    m_path = path;
    return true;
}

void CPackFileHandle::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_bytes.reset();
    m_size = 0;
    m_path.clear();
}

std::size_t CPackFileHandle::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const {
    if (m_bytes) {
        if (offset >= m_bytes->size()) return 0;
        // With 10 bytes held, offset 8 and count 5 give 2.
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_bytes->size() - offset));
        std::memcpy(buffer, m_bytes->data() + offset, n);
        return n;
    }
    if (m_fd < 0) return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        // pread may deliver less than asked, so each pass continues at offset + done.
        const ssize_t n = ::pread(m_fd, out + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        // End of file or an error keeps what earlier passes read.
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}
