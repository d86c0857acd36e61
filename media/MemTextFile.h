// CMemTextFile: reads lines from a block of memory its owner attaches (the scenario's event
// message text) and detaches again before deleting the reader. The block is not copied; it must
// outlive the attachment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CMemTextFile {
public:
    CMemTextFile() = default;

    // Reads start at the block's first byte.
    void Attach(const void* data, std::size_t size);
    // Gives the block back; the reader then holds nothing.
    const void* Detach();

    // Up to count bytes from the current position; 0 at the end or with nothing attached.
    unsigned Read(void* buffer, unsigned count);
    // The same line rule as CPackTextFile::ReadLine.
    std::string ReadLine();

    std::size_t GetPosition() const { return m_pos; }
    std::size_t GetLength() const { return m_size; }

private:
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_pos = 0;
};
