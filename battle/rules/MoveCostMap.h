// The movement-cost map a fill hands to its caller: one entry per cell of the 50 x 50 grid, with
// the cheapest action-point cost of reaching the cell from the unit's cell, the unit found there
// and whether the cell may be chosen. The entries are indexed y * map width + x, so a map
// narrower than 50 uses the first width x height entries; Entry is the one way to a cell's entry
// and knows the map's size, so no caller can read or write past the map's last column into the
// next row.
#pragma once

#include <array>
#include <cstdint>

#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"

// State of an entry: reached but no destination (it may be passed), a destination, or an
// adjacent known enemy to fight.
inline constexpr std::uint8_t kMovePassOnly = 0;
inline constexpr std::uint8_t kMoveDestination = 1;
inline constexpr std::uint8_t kMoveMeleeTarget = 2;

// Move kinds, the player's four move commands.
inline constexpr int kMoveCombat = 0;
inline constexpr int kMovePatrol = 1;
inline constexpr int kMoveAlert = 2;
// kMoveFlight (3) comes with HexMap.h.

struct MoveCostEntry {
    std::uint16_t cost = 0;      // accumulated AP from the unit's cell; 0 not reached (the own cell too)
    std::uint16_t occupant = 0;  // unit number on the cell when the entry was written
    std::uint8_t state = kMovePassOnly;

    bool operator==(const MoveCostEntry&) const = default;
};

class MoveCostMap {
public:
    // A map of all-zero entries for a tactical map of w x h cells (at most 50 x 50).
    MoveCostMap(int w, int h) : m_width(w), m_height(h) {}
    explicit MoveCostMap(const TacticalMap& map) : MoveCostMap(map.width, map.height) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The entry of cell (x, y), or nullptr for a cell outside the map.
    MoveCostEntry* Entry(int x, int y) {
        return Contains(x, y) ? &m_entries[static_cast<std::size_t>(y * m_width + x)] : nullptr;
    }
    const MoveCostEntry* Entry(int x, int y) const {
        return Contains(x, y) ? &m_entries[static_cast<std::size_t>(y * m_width + x)] : nullptr;
    }
    // The entry's cost, or 0 outside the map.
    int CostAt(int x, int y) const {
        const MoveCostEntry* e = Entry(x, y);
        return e ? e->cost : 0;
    }
    bool Contains(int x, int y) const {
        return x >= 0 && y >= 0 && x < m_width && y < m_height && x < kMaxMapSide && y < kMaxMapSide;
    }

private:
    int m_width;
    int m_height;
    std::array<MoveCostEntry, kMapCells> m_entries = {};
};
