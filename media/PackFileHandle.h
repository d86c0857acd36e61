// A read-only file for the data-file layer: positioned reads (no shared file offset), the size
// taken when it was opened. Closes itself. It reads a file on disk, or bytes held in memory
// (media/MemoryDataFiles.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

class CPackFileHandle {
public:
    CPackFileHandle() = default;
    ~CPackFileHandle() { Close(); }
    CPackFileHandle(const CPackFileHandle&) = delete;
    CPackFileHandle& operator=(const CPackFileHandle&) = delete;
    CPackFileHandle(CPackFileHandle&& other) noexcept;
    CPackFileHandle& operator=(CPackFileHandle&& other) noexcept;

    // Opens a regular file for reading; false for a folder or anything that does not open.
    bool Open(const std::filesystem::path& path);
    // Reads the bytes instead of a file; path is only what Path() reports. False for none.
    bool OpenBytes(std::shared_ptr<const std::vector<std::uint8_t>> bytes, const std::filesystem::path& path);
    void Close();
    bool IsOpen() const { return m_fd >= 0 || m_bytes != nullptr; }

    // Reads up to count bytes at offset; fewer only at the end of the file or on an error.
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const;
    std::uint64_t Size() const { return m_size; }
    const std::filesystem::path& Path() const { return m_path; }

private:
    int m_fd = -1;
    std::shared_ptr<const std::vector<std::uint8_t>> m_bytes;
    std::uint64_t m_size = 0;
    std::filesystem::path m_path;
};
