// Byte-layout checks of stored records: a record decoded from a pattern of distinct bytes must
// show, in each named field, exactly the little-endian value of the bytes at the field's offset,
// and must encode back to the same pattern (so reserved bytes survive too).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/RecordCodec.h"

namespace layout {

inline std::vector<std::uint8_t> Pattern(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    return bytes;
}

// The value of `width` bytes at `offset`, least significant first, sign-extended when asked.
inline long long ValueAt(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t width, bool isSigned) {
    unsigned long long v = 0;
    for (std::size_t i = 0; i < width; ++i) {
        v |= static_cast<unsigned long long>(bytes[offset + i]) << (8 * i);
    }
    if (isSigned && width < 8 && (v >> (8 * width - 1)) != 0) {
        v |= ~0ULL << (8 * width);
    }
    return static_cast<long long>(v);
}

template <class R>
struct Field {
    const char* name;
    std::size_t offset;
    std::size_t width;
    bool isSigned;
    std::function<long long(const R&)> get;
};

template <class R>
void ExpectLayout(const std::vector<Field<R>>& fields) {
    const std::vector<std::uint8_t> bytes = Pattern(R::kWireSize);
    R r;
    ASSERT_TRUE(rec::Decode(bytes, r));
    EXPECT_EQ(rec::Encode(r), bytes);
    for (const Field<R>& f : fields) {
        EXPECT_EQ(f.get(r), ValueAt(bytes, f.offset, f.width, f.isSigned)) << f.name << " at " << f.offset;
    }
}

}  // namespace layout

// A field of record type R at its offset: width and signedness come from the field's type.
#define FIELD(R, f, off)                                             \
    layout::Field<R> {                                               \
#f, off, sizeof(R{}.f), std::is_signed_v < decltype(R{}.f)>, \
            [](const R& r) { return static_cast<long long>(r.f); }   \
    }
#define ELEMENT(R, f, i, off)                                                                                \
    layout::Field<R> {                                                                                       \
#f "[" #i "]", off, sizeof(R{}.f[i]), std::is_signed_v < std::remove_cvref_t < decltype(R{}.f[i])>>, \
            [](const R& r) { return static_cast<long long>(r.f[i]); }                                        \
    }
