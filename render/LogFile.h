// A file the developer console writes its dumps into: opened for writing alone (no other writer
// while it is open), either rewritten from the start or appended to, and written in pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

class CLogFile {
public:
    CLogFile() = default;
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;
    ~CLogFile() { Close(); }

    // Closes any open file first. With append the file is created when missing and written at
    // its end (the bytes written start at its size); otherwise an existing file is emptied or a
    // new one made. Each way is tried twice. 1 on success.
    int Open(const std::filesystem::path& name, bool append);
    // 0 for nothing to write or a failed write; else the bytes are added and 1 returned.
    int Write(const void* bytes, std::size_t n);
    void Close();

    bool IsOpen() const { return m_fd >= 0; }
    std::uint32_t BytesWritten() const { return m_written; }

private:
    std::uint32_t m_written = 0;
    int m_fd = -1;
};
