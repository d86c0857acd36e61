// CCellList: a list of map cells, as the hex geometry, sight, paths and magic areas return them.
// The kind says which fields of the records count:
//   0 kPoints {x, y}   1 kValues {x, y, value, flag}   2 kCosts {x, y, cost}   3 kSight {x, y, sight}
// A new list has kind 0. Adding a record of a richer kind converts every record already in the
// list to that kind (fields the new kind has start at 0, fields it lacks are cleared) and changes
// the list's kind. Lists of kinds 0-3 own their records; a list of a kind above 3 refers to
// records held elsewhere (AddShared) and never frees those. A record the list creates itself is
// always the list's, whatever its kind, so nothing it makes can leak; the list keeps its own
// records in a few growing blocks, so a list of hundreds of cells costs a handful of
// allocations, and a record keeps its address for as long as the list holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/rules/TacticalMap.h"
#include "platform/Types.h"

struct CellRecord {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t value = 0;  // kind 1
    std::uint8_t flag = 0;   // kind 1
    std::int16_t cost = 0;   // kind 2
    SightEntry sight;        // kind 3

    plat::POINT Point() const { return {x, y}; }
    bool operator==(const CellRecord&) const = default;
};

class CCellList {
public:
    static constexpr int kPoints = 0;
    static constexpr int kValues = 1;
    static constexpr int kCosts = 2;
    static constexpr int kSight = 3;

    explicit CCellList(int kind = kPoints) : m_kind(kind) {}
    ~CCellList() { RemoveAll(); }
    CCellList(const CCellList&) = delete;
    CCellList& operator=(const CCellList&) = delete;

    int Kind() const { return m_kind; }
    bool OwnsRecords() const { return m_kind <= kSight; }
    int GetSize() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    // Record i, or nullptr outside 0..size-1.
    CellRecord* GetAt(int i) const;
    const std::vector<CellRecord*>& Records() const { return m_items; }
    // The first record at (x, y), or nullptr.
    CellRecord* Find(int x, int y) const;

    // Room for n records in all without growing (a caller that knows its count).
    void Reserve(int n);

    // Each appends a new record and returns it.
    CellRecord& Add(int x, int y);
    CellRecord& AddValue(int x, int y, std::int32_t value, std::uint8_t flag);
    CellRecord& AddCost(int x, int y, std::int16_t cost);
    CellRecord& AddSight(int x, int y, const SightEntry& sight);
    // Appends a record held elsewhere; the list will not free it.
    void AddShared(CellRecord* record);

    // Takes record i out of the list; false outside the list. A record of the list's own is
    // freed with the list's other records.
    bool RemoveAt(int i);
    // Frees the list's records and empties it; the kind stays.
    void RemoveAll();

private:
    CellRecord& Append(int kind, const CellRecord& record);
    void Promote(int kind);

    // A new record of the list's own, in the last block (a new, larger one when it is full).
    CellRecord* NewRecord();

    int m_kind;
    std::vector<CellRecord*> m_items;
    std::vector<std::unique_ptr<CellRecord[]>> m_blocks;
    std::size_t m_lastBlockSize = 0;
    std::size_t m_lastBlockUsed = 0;
};
