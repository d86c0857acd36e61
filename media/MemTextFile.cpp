/*
 * Serves reads from a borrowed block by moving one position through it.
 */
#include "media/MemTextFile.h"

#include <algorithm>
#include <cstring>

#include "media/TextFileLine.h"

void CMemTextFile::Attach(const void* data, std::size_t size) {
    m_data = static_cast<const std::uint8_t*>(data);
    // A null block counts as empty whatever size is given, so Read never copies from it.
    m_size = data != nullptr ? size : 0;
    m_pos = 0;
}

const void* CMemTextFile::Detach() {
    const void* data = m_data;
    m_data = nullptr;
    m_size = 0;
    m_pos = 0;
    return data;
}

unsigned CMemTextFile::Read(void* buffer, unsigned count) {
    if (m_pos >= m_size || buffer == nullptr) return 0;
    // With 10 bytes attached and 8 already read, a request for 5 copies 2.
    const std::size_t n = std::min<std::size_t>(count, m_size - m_pos);
    std::memcpy(buffer, m_data + m_pos, n);
    m_pos += n;
    return static_cast<unsigned>(n);
}

std::string CMemTextFile::ReadLine() { return ReadLineFrom(*this); }
