/*
 * Holds the range layers and places the unit and cursor marks. Changing a layer's cells also marks
 * it dirty, and the next Apply sends its look and height callback once, however many cells
 * changed. Marks skip that step: they go out at once with the height read at that moment, so a
 * later height change does not move them by itself.
 */
#include "render/QZScope.h"

#include "render/DllDraw.h"
#include "render/PackCell.h"
#include "render/Terrain.h"

static_assert(sizeof(std::array<CScopeLayer, CQZScope::kLayerCount>) == CQZScope::kLayerCount * sizeof(CScopeLayer),
              "the range layers fill their array exactly");

void CScopeLayer::SetLook(int texture, std::uint32_t colour, int value) {
    m_texture = texture;
    m_colour = colour;
    m_value = value;
    m_dirty = 1;
}

void CScopeLayer::Clear() {
    m_dirty = 1;
    if (m_dll) m_dll->ClearLayer(m_index);
}

void CScopeLayer::AddCell(int x, int y) {
    m_dirty = 1;
    // Column in the low byte, row above it: column 3, row 2 gives 3 | 512 = 515. Unlike PackCell
    // nothing is cut, so both must lie in 0 to 255.
    if (m_dll) m_dll->AddLayerCell(m_index, static_cast<std::uint32_t>(x | y << 8));
}

void CScopeLayer::RemoveCell(int x, int y) {
    m_dirty = 1;
    if (m_dll) m_dll->RemoveLayerCell(m_index, static_cast<std::uint32_t>(x | y << 8));
}

void CScopeLayer::Apply() {
    if (!m_dirty || !m_dll) return;
    m_dll->SetLayerHeights(m_index, &HeightCallback);
    m_dll->SetLayerLook(m_index, m_texture, m_colour, m_value);
    m_dirty = 0;
}

CQZScope::CQZScope(CDllDraw& dll, CTerrain& terrain) : m_dll(dll), m_terrain(terrain) {
    m_layers[0].Init(&dll, 0, 0, kRangeColour, 0);
    m_layers[1].Init(&dll, 1, 0, kConsoleColour, 0);
    m_layers[2].Init(&dll, 2, 0, 0, 0);
}

void CQZScope::SetUnitMark(int x, int y, int id) {
    // Id 0 must stay 0 to clear the mark, so only other ids are shifted: 7 goes out as 507.
    m_dll.SetUnitMark(PackCell(x, y, m_terrain.GetHeight(x, y)), id != 0 ? id + kUnitOffset : 0);
}

void CQZScope::ClearUnitMarks() { m_dll.ClearUnitMarks(); }

void CQZScope::SetCursor(int x, int y, int id) {
    // The surface height counts only obstacles with 255 hit points, so over a destructible one the
    // cursor lies lower than a unit mark would.
    m_dll.SetCursorMark(PackCell(x, y, m_terrain.GetSurfaceHeight(x, y)), id != 0 ? id + kCursorOffset : 0);
}

void CQZScope::HideCursor() { m_dll.SetCursorMark(0, 0); }

void CQZScope::Apply() {
    for (CScopeLayer& l : m_layers) l.Apply();
}

void CQZScope::MarkAllDirty() {
    for (CScopeLayer& l : m_layers) l.MarkDirty();
}
