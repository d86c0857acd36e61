#include "battle/turns/AllMap.h"

#include <algorithm>
#include <cstdio>

#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/PanelPictures.h"
#include "media/Dib.h"
#include "party/tables/MachineTable.h"
#include "render/QZDraw.h"

namespace {

// The colours of the reference picture's top row: the dimming dots (an index), the dots of the
// player's units and of found enemies.
constexpr int kFogDotX = 200;
constexpr int kPlayerDotX = 300;
constexpr int kEnemyDotX = 550;
// The highest unit number and the highest cell row and column a dot is drawn for.
constexpr int kUnitRows = 256;
constexpr int kLastDotCell = 48;

int Q(int n) { return n * 96 / 50; }
int P(int n) { return n * 25 / 96; }

}  // namespace

CAllMap::CAllMap(int scenarioNumber, const TacticalMap& map) : scenario(scenarioNumber), m_map(map) { Load(); }

CAllMap::~CAllMap() {
    // The draw system keeps no picture of a minimap that is gone.
    if (g_draw && m_panel) g_draw->Pictures().SetPicture(1, nullptr);
    Release();
}

void CAllMap::Load() {
    m_refer = LoadedPicture("data\\refer.bmp");
    m_background = LoadedPicture("data\\allmapbg.png");
    // Every work picture takes the background's size; without one there is nothing to draw.
    if (m_background) {
        const int w = m_background->GetWidth(), h = m_background->GetHeight();
        m_panel = NewPicture(w, h, 32);
        m_workPicture = NewPicture(w, h, 24);
        m_fogLayer = NewPicture(w, h, 8);
        m_fogPattern = NewPicture(w, h, 8);
        if (m_fogLayer && m_refer) m_fogLayer->CopyPalette(m_refer.get());
        if (m_fogPattern) {
            m_fogPattern->DrawIndexed(0, 0, w - 1, h - 1, 0, kNoDot, kDrawFilled);
            if (m_refer) {
                m_fogPattern->CopyPalette(m_refer.get());
                // A dot on every other pixel: (x, y) and (x + 1, y + 1) of every even x and y.
                const std::uint8_t dot = m_refer->GetPixelIndex(kFogDotX, 0);
                for (int y = 0; y < h; y += 2) {
                    for (int x = 0; x < w; x += 2) {
                        m_fogPattern->DrawIndexed(x, y, x, y, 0, dot, kDrawFilled);
                        m_fogPattern->DrawIndexed(x + 1, y + 1, x + 1, y + 1, 0, dot, kDrawFilled);
                    }
                }
            }
        }
    }
    LoadMapPicture();
    Redraw();
}

bool CAllMap::ComposePanel(const CDib* picture) {
    if (!m_panel || !m_background || !picture || !m_mapPicture) return false;
    // The copy takes place only from a background of the panel's size and depth (32 bits);
    // another background leaves the panel as it was under the map.
    m_panel->CopyFrom(m_background.get());
    m_panel->BlitKey(picture, kMapX, kMapY, m_mapPicture->GetPixelRGB(0, 1));
    return true;
}

void CAllMap::LoadMapPicture() {
    char name[32];
    std::snprintf(name, sizeof name, "data\\map%02ds%d.bmp", scenario & 0xFF, rotation + 1);
    m_mapPicture = LoadedPicture(name);
    ComposePanel(m_mapPicture.get());
}

void CAllMap::DrawMarks() {
    if (!m_fogLayer || !m_fogPattern) return;
    const int w = m_fogLayer->GetWidth(), h = m_fogLayer->GetHeight();
    m_fogLayer->DrawIndexed(0, 0, w - 1, h - 1, 0, kNoDot, kDrawFilled);
    m_fogLayer->Blit(m_fogPattern.get(), 0, 0, 0);
    for (int y = 1; y <= m_map.height - 2; ++y) {
        for (int x = 1; x <= m_map.width - 2; ++x) {
            const CellState* state = m_map.StateAt(x, y);
            if (!state || state->sight[0].seen == 0) continue;
            const plat::POINT p = CellPoint(x, y);
            const int e = p.x, f = p.y;
            m_fogLayer->DrawIndexed(e - 1, f - 1, e + 1, f + 1, 0, kNoDot, kDrawFilled);
            m_fogLayer->DrawIndexed(e, f - 2, e, f + 2, 0, kNoDot, kDrawLine);
            m_fogLayer->DrawIndexed(e - 2, f, e + 2, f, 0, kNoDot, kDrawLine);
        }
    }
}

void CAllMap::DrawUnits() {
    if (!m_panel || !m_workPicture || !m_mapPicture) return;
    const plat::RECT whole{0, 0, m_panel->GetWidth(), m_panel->GetHeight()};
    m_workPicture->BlitRect(m_mapPicture.get(), 0, 0, whole, 0);
    if (m_fogLayer) m_workPicture->Blit(m_fogLayer.get(), 0, 0, kNoDot);
    ComposePanel(m_workPicture.get());
    if (!m_refer) return;
    const std::uint32_t playerDot = m_refer->GetPixelRGB(kPlayerDotX, 0);
    const std::uint32_t enemyDot = m_refer->GetPixelRGB(kEnemyDotX, 0);
    // Rows and columns 1..48, but never past the map's own edge: a narrower map's cells are
    // not read with another row's.
    const int lastRow = std::min(kLastDotCell, m_map.height - 2);
    const int lastColumn = std::min(kLastDotCell, m_map.width - 2);
    for (int y = 1; y <= lastRow; ++y) {
        for (int x = 1; x <= lastColumn; ++x) {
            const int n = m_map.UnitAt(x, y);
            if (n == 0 || n >= kUnitRows) continue;
            const UnitRecord& unit = BattleUnitTable[static_cast<std::size_t>(n)];
            const bool player = MachineTable[unit.machineType].side == 0;
            if (!player && unit.findState == 0) continue;
            const plat::POINT p = CellPoint(x, y);
            m_panel->DrawRGB(p.x + kDotX, p.y + kDotY, p.x + kDotX + 1, p.y + kDotY + 1, 0,
                             player ? playerDot : enemyDot, kDrawFilled);
        }
    }
}

void CAllMap::Redraw() {
    DrawMarks();
    DrawUnits();
    if (!g_draw) return;
    // Without its pictures the minimap cannot be composed: the layer is cleared.
    const bool whole = m_panel && m_mapPicture && m_background;
    g_draw->Pictures().SetPicture(1, whole ? m_panel.get() : nullptr);
}

void CAllMap::Rotate(int step) {
    rotation = (rotation + step) & 3;
    LoadMapPicture();
    Redraw();
}

plat::POINT CAllMap::CellToPanelAt(int rotation, int a, int b) {
    switch (rotation & 3) {
        case 0: return {Q(b - a) + 96, kSquare - Q(a + b)};
        case 1: return {Q(a + b), 96 - Q(a - b)};
        case 2: return {Q(a - b) + 96, Q(a + b)};
        default: return {kSquare - Q(a + b), 96 - Q(b - a)};
    }
}

plat::POINT CAllMap::PanelToCellAt(int rotation, int a, int b) {
    switch (rotation & 3) {
        case 0: return {P(b - a) + 25, P(a + b) - 25};
        case 1: return {P(a + b) - 25, P(a - b) + 25};
        case 2: return {P(a - b) + 25, 75 - P(a + b)};
        default: return {75 - P(a + b), P(b - a) + 25};
    }
}

void CAllMap::Release() {
    m_background.reset();
    m_panel.reset();
    m_workPicture.reset();
    m_fogLayer.reset();
    m_mapPicture.reset();
    m_fogPattern.reset();
    m_refer.reset();
}
