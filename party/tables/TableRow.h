// Bounded row lookup for the game's fixed tables. Row ids come from stored records and data
// files (a byte names up to 256 rows, most tables have fewer), so an id that names no row reads
// the empty row 0 instead of memory past the table, and nothing is ever written through it.
#pragma once

#include <cstddef>
#include <tuple>

// Row `id`, or row 0 when the table has no such row.
template <class Rows>
constexpr const typename Rows::value_type& RowOf(const Rows& rows, std::size_t id) {
    return id < rows.size() ? rows[id] : rows[0];
}

// Row `id` for writing, or null for row 0 and for an id past the table: row 0 stays empty.
template <class Rows>
constexpr typename Rows::value_type* WritableRowOf(Rows& rows, std::size_t id) {
    return id != 0 && id < rows.size() ? &rows[id] : nullptr;
}

// A table built from rows listed by id: each row lands at its own id, every other row is empty.
template <class Rows, class Row, std::size_t N>
constexpr Rows TableById(const Row (&rows)[N]) {
    Rows table = {};
    for (const Row& row : rows) {
        table[row.id] = row;
    }
    return table;
}

// A table built from rows listed in order, one for every row.
template <class Rows, class Row, std::size_t N>
constexpr Rows TableInOrder(const Row (&rows)[N]) {
    static_assert(N == std::tuple_size_v<Rows>, "every row of the table is listed");
    Rows table = {};
    for (std::size_t i = 0; i < N; ++i) {
        table[i] = rows[i];
    }
    return table;
}
