/*
 * Reads a memory block in sequence, shortening requests at its end to what remains.
 */
#include "media/DibStream.h"

#include <algorithm>
#include <cstring>

std::size_t DibMemoryStream::Read(void* buffer, std::size_t count) {
    const std::size_t n = std::min(count, m_size - m_pos);
    if (n > 0) std::memcpy(buffer, m_data + m_pos, n);
    m_pos += n;
    return n;
}
