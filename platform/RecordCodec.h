// Little-endian field codec for the game's fixed-size records. Saves, scenario data and the
// registered set-ups store these records byte for byte, so a record is never written as it lies
// in memory: each record type lists its fields in on-disk order, and the codec writes or reads
// them one by one, integers least significant byte first, arrays element by element.
//
// A record type provides
//     static constexpr std::size_t kWireSize = <bytes on disk>;
//     template <class V, class R> static constexpr void Fields(V& v, R& r) { v(r.a); v(r.b); ... }
// and pins its size with static_assert(rec::CountedSize<T>() == T::kWireSize), which counts
// the listed fields at compile time.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace rec {

template <class T>
concept Record = requires {
    { T::kWireSize } -> std::convertible_to<std::size_t>;
};

template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

// Adds up the on-disk size of the fields it is shown.
class SizeCounter {
public:
    template <class T>
    constexpr void operator()(const T& value) {
        if constexpr (std::is_integral_v<T>) {
            m_size += sizeof(T);
        } else if constexpr (IsStdArray<T>::value) {
            // Every element has the same fixed size: count one, not all, so that large
            // tables stay within the compilers' constant-evaluation limits.
            if (!value.empty()) {
                SizeCounter one;
                one(value[0]);
                m_size += one.Size() * value.size();
            }
        } else {
            static_assert(Record<T>, "only integers, std::array and records are stored");
            T::Fields(*this, value);
        }
    }
    constexpr std::size_t Size() const { return m_size; }

private:
    std::size_t m_size = 0;
};

// The size of a value of type T on disk, counted from its field list.
template <class T>
constexpr std::size_t CountedSize() {
    const T value{};
    SizeCounter counter;
    counter(value);
    return counter.Size();
}

// Walks a value's stored fields in file order and hands each stored byte to `sink(byte)`.
template <class Sink>
class ByteWalker {
public:
    explicit ByteWalker(Sink& sink) : m_sink(sink) {}

    template <class T>
    void operator()(const T& value) {
        if constexpr (std::is_integral_v<T>) {
            using U = std::make_unsigned_t<T>;
            const U bits = static_cast<U>(value);
            for (std::size_t i = 0; i < sizeof(T); ++i) {
                m_sink(static_cast<std::uint8_t>(bits >> (8 * i)));
            }
        } else if constexpr (IsStdArray<T>::value) {
            for (const auto& element : value) {
                (*this)(element);
            }
        } else {
            static_assert(Record<T>, "only integers, std::array and records are stored");
            T::Fields(*this, value);
        }
    }

private:
    Sink& m_sink;
};

// Calls sink(byte) for every stored byte of the value, in file order.
template <class T, class Sink>
void ForEachStoredByte(const T& value, Sink&& sink) {
    ByteWalker<std::remove_reference_t<Sink>> walker(sink);
    walker(value);
}

// Appends fields to a byte vector.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : m_out(out) {}

    template <class T>
    void operator()(const T& value) {
        ForEachStoredByte(value, [this](std::uint8_t byte) { m_out.push_back(byte); });
    }

private:
    std::vector<std::uint8_t>& m_out;
};

// Reads fields from a byte range in order. Reading past the end yields zero bytes and marks
// the reader as failed, so a short input can never be read beyond its end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> in) : m_in(in) {}

    template <class T>
    void operator()(T& value) {
        if constexpr (std::is_integral_v<T>) {
            using U = std::make_unsigned_t<T>;
            U bits = 0;
            for (std::size_t i = 0; i < sizeof(T); ++i) {
                bits = static_cast<U>(bits | (static_cast<U>(NextByte()) << (8 * i)));
            }
            value = static_cast<T>(bits);
        } else if constexpr (IsStdArray<T>::value) {
            for (auto& element : value) {
                (*this)(element);
            }
        } else {
            static_assert(Record<T>, "only integers, std::array and records are stored");
            T::Fields(*this, value);
        }
    }

    std::size_t Position() const { return m_pos; }
    bool Failed() const { return m_failed; }

private:
    std::uint8_t NextByte() {
        if (m_pos >= m_in.size()) {
            m_failed = true;
            return 0;
        }
        return m_in[m_pos++];
    }

    std::span<const std::uint8_t> m_in;
    std::size_t m_pos = 0;
    bool m_failed = false;
};

// The on-disk bytes of one value.
template <class T>
std::vector<std::uint8_t> Encode(const T& value) {
    std::vector<std::uint8_t> out;
    out.reserve(CountedSize<T>());
    Writer writer(out);
    writer(value);
    return out;
}

// A value read from its on-disk bytes; false (and `value` unchanged) when `in` is too short.
template <class T>
bool Decode(std::span<const std::uint8_t> in, T& value) {
    T decoded{};
    Reader reader(in);
    reader(decoded);
    if (reader.Failed()) {
        return false;
    }
    value = decoded;
    return true;
}

}  // namespace rec
