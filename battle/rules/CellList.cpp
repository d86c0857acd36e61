/*
 * Keeps an ordered vector of record pointers beside the blocks that hold the list's own records.
 * The typed adds fill a temporary record and pass it to Append, which raises the list's kind where
 * needed and stores a copy. Blocks are not resized or reused before RemoveAll, so record pointers
 * stay good while the vector grows.
 */
#include "battle/rules/CellList.h"

namespace {

// Clears the fields a record of `kind` does not have.
void KeepFieldsOf(CellRecord& r, int kind) {
    if (kind != CCellList::kValues) {
        r.value = 0;
        r.flag = 0;
    }
    if (kind != CCellList::kCosts) r.cost = 0;
    if (kind != CCellList::kSight) r.sight = SightEntry{};
}

CellRecord At(int x, int y) {
    CellRecord r;
    r.x = x;
    r.y = y;
    return r;
}

}  // namespace

CellRecord* CCellList::GetAt(int i) const {
    if (i < 0 || i >= GetSize()) return nullptr;
    return m_items[static_cast<std::size_t>(i)];
}

CellRecord* CCellList::Find(int x, int y) const {
    for (CellRecord* r : m_items) {
        if (r->x == x && r->y == y) return r;
    }
    return nullptr;
}

void CCellList::Promote(int kind) {
    // The kind only rises: adding a cost to a sight list leaves it a sight list. Lists above kind
    // 3 are not converted, as their records may belong to others.
    if (!OwnsRecords() || kind <= m_kind) return;
    for (CellRecord* r : m_items) KeepFieldsOf(*r, kind);
    m_kind = kind;
}

void CCellList::Reserve(int n) {
    // Blocks are filled from their start and never reused, so every new record is all zero.
    if (n <= GetSize()) return;
    const auto more = static_cast<std::size_t>(n - GetSize());
    m_items.reserve(static_cast<std::size_t>(n));
    // With 10 records and n = 50, 40 free places are needed; if the last block has fewer, a new
    // block of 40 is opened and the old remainder stays unused.
    if (m_lastBlockSize - m_lastBlockUsed >= more) return;
    m_blocks.push_back(std::make_unique<CellRecord[]>(more));
    m_lastBlockSize = more;
    m_lastBlockUsed = 0;
}

CellRecord* CCellList::NewRecord() {
    if (m_blocks.empty() || m_lastBlockUsed == m_lastBlockSize) {
        // Blocks grow as 32, 64, 128, or by doubling the size Reserve last chose.
        m_lastBlockSize = m_blocks.empty() ? 32 : m_lastBlockSize * 2;
        m_blocks.push_back(std::make_unique<CellRecord[]>(m_lastBlockSize));
        m_lastBlockUsed = 0;
    }
    return &m_blocks.back()[m_lastBlockUsed++];
}

CellRecord& CCellList::Append(int kind, const CellRecord& record) {
    Promote(kind);
    CellRecord* r = NewRecord();
    *r = record;
    // Clearing follows the list's kind, not the argument, so a cost added to a sight list ends as
    // 0.
    if (OwnsRecords()) KeepFieldsOf(*r, m_kind);
    m_items.push_back(r);
    return *r;
}

CellRecord& CCellList::Add(int x, int y) {
    // A new record is all zero: a point needs nothing more, whatever the list's kind.
    CellRecord* r = NewRecord();
    r->x = x;
    r->y = y;
    m_items.push_back(r);
    return *r;
}

CellRecord& CCellList::AddValue(int x, int y, std::int32_t value, std::uint8_t flag) {
    CellRecord r = At(x, y);
    r.value = value;
    r.flag = flag;
    return Append(kValues, r);
}

CellRecord& CCellList::AddCost(int x, int y, std::int16_t cost) {
    CellRecord r = At(x, y);
    r.cost = cost;
    return Append(kCosts, r);
}

CellRecord& CCellList::AddSight(int x, int y, const SightEntry& sight) {
    CellRecord r = At(x, y);
    r.sight = sight;
    return Append(kSight, r);
}

void CCellList::AddShared(CellRecord* record) {
    if (!record) return;
    m_items.push_back(record);
}

bool CCellList::RemoveAt(int i) {
    if (i < 0 || i >= GetSize()) return false;
    // Only the pointer goes; later records move down one index, so a forward loop must not advance
    // after a removal.
    m_items.erase(m_items.begin() + i);
    return true;
}

void CCellList::RemoveAll() {
    m_items.clear();
    m_blocks.clear();
    // Both counters must be zeroed with the blocks, or Reserve would count room in freed memory.
    m_lastBlockSize = 0;
    m_lastBlockUsed = 0;
}
