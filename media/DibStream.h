// The byte source a picture is decoded from: an open data file or a block of memory. The
// decoders see only this interface, so every format can be tested and fuzzed from memory.
#pragma once

#include <cstddef>
#include <cstdint>

class DibStream {
public:
    virtual ~DibStream() = default;
    // Delivers up to count bytes; fewer only at the end of the data.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // Back to the first byte; false when the source cannot go back.
    virtual bool Rewind() = 0;
    // Total bytes and bytes already delivered.
    virtual std::uint64_t Length() const = 0;
    virtual std::uint64_t Position() const = 0;

    std::uint64_t Remaining() const {
        const std::uint64_t len = Length(), pos = Position();
        return pos < len ? len - pos : 0;
    }
    // Reads exactly count bytes; false on a short read.
    bool ReadExact(void* buffer, std::size_t count) { return Read(buffer, count) == count; }
};

// A stream over bytes that the caller keeps alive.
class DibMemoryStream : public DibStream {
public:
    DibMemoryStream(const void* data, std::size_t size)
        : m_data(static_cast<const std::uint8_t*>(data)), m_size(size) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    bool Rewind() override {
        m_pos = 0;
        return true;
    }
    std::uint64_t Length() const override { return m_size; }
    std::uint64_t Position() const override { return m_pos; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};
