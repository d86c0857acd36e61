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
    if (!OwnsRecords() || kind <= m_kind) return;
    for (CellRecord* r : m_items) KeepFieldsOf(*r, kind);
    m_kind = kind;
}

CellRecord& CCellList::Append(int kind, const CellRecord& record) {
    Promote(kind);
    auto* r = new CellRecord(record);
    if (OwnsRecords()) KeepFieldsOf(*r, m_kind);
    m_items.push_back(r);
    m_mine.push_back(true);
    return *r;
}

CellRecord& CCellList::Add(int x, int y) { return Append(kPoints, At(x, y)); }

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
    m_mine.push_back(false);
}

bool CCellList::RemoveAt(int i) {
    if (i < 0 || i >= GetSize()) return false;
    const auto at = static_cast<std::size_t>(i);
    if (m_mine[at]) delete m_items[at];
    m_items.erase(m_items.begin() + i);
    m_mine.erase(m_mine.begin() + i);
    return true;
}

void CCellList::RemoveAll() {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_mine[i]) delete m_items[i];
    }
    m_items.clear();
    m_mine.clear();
}
