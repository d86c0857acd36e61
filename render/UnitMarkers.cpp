/*
 * Rebuilds the draw library's unit markers from scratch when they are dirty. For units 1 to
 * kLastUnit, the controller's record gives the values and state bits, and the unit's place with
 * the terrain height gives the packed cell. Old markers are cleared first, so a unit skipped this
 * time has none.
 */
#include "render/UnitMarkers.h"

#include "drawlib/DrawInterface.h"
#include "render/DllDraw.h"
#include "render/PackCell.h"
#include "render/SceneServices.h"
#include "render/Terrain.h"

namespace {

// Parts of a marker record the controller says are valid.
constexpr int kHasValue = 2;
constexpr int kHasPoints = 4;
constexpr int kHasFlags = 8;
constexpr std::uint8_t kLowHp = 2;
constexpr std::uint8_t kInvisible = 1;
constexpr std::uint8_t kFound = 3;

}  // namespace

void CUnitMarkers::Apply() {
    const SceneServices& s = TheSceneServices();
    // Returning here leaves m_dirty set, so the rebuild is tried again at the next call.
    if (!m_dirty || !s.unitsReady || !s.unitsReady() || !s.unitMarkInfo || !s.unitPlace) return;
    m_dirty = 0;
    m_dll.ClearUnitMarkers();
    for (int unit = 1; unit <= kLastUnit; ++unit) {
        UnitMarkerInfo info;
        const int parts = s.unitMarkInfo(unit, info);
        if ((parts & 0xFF) == 0) continue;
        UnitPlace place;
        // Both coordinates must be 0 or less to drop a unit for its place: column 0, row 5 still
        // gets a marker.
        if (!s.unitPlace(unit, place) || place.destroyed || (place.column <= 0 && place.row <= 0)) continue;
        const std::uint32_t cell = PackCell(place.column, place.row, m_terrain.GetHeight(place.column, place.row));
        const int value = parts & kHasValue ? info.hp : -1;
        int extra = -1;
        std::uint32_t state = 0;
        if (parts & kHasPoints) {
            extra = info.points;
            if (info.hpState == kLowHp) state |= draw::kMarkerLowHp;
            if (info.hide == kInvisible) state |= draw::kMarkerInvisible;
            if (info.hide == kFound) state |= draw::kMarkerFound;
        }
        if (parts & kHasFlags) {
            if (info.flags & 1) state |= draw::kMarkerCondition;
            if (info.flags & 2) state |= draw::kMarkerReaction;
            if (info.flags & 4) state |= draw::kMarkerConcealed;
        }
        m_dll.AddUnitMarker(cell, info.kind, state, value, extra);
    }
}
