/*
 * Fetches the battle map's view afresh on each call and hands callers either a valid view or an
 * empty one.
 */
#include "render/SceneServices.h"

#include <cstring>

std::int16_t BattleMapView::CellStateField(std::size_t index, std::size_t offset) const {
    // The whole field must fit in the 36-byte record: offset 34 passes, 35 answers 0.
    if (!cellStates || offset + 2 > kCellStateBytes) return 0;
    std::int16_t v = 0;
    std::memcpy(&v, cellStates + index * kCellStateBytes + offset, sizeof v);  // the record's own layout
    return v;
}

SceneServices& TheSceneServices() {
    static SceneServices services;
    return services;
}

bool GetBattleMapView(BattleMapView& view) {
    view = BattleMapView{};
    const SceneServices& s = TheSceneServices();
    if (!s.mapView || !s.mapView(view) || !view.Valid()) {
        view = BattleMapView{};
        return false;
    }
    // Callers loop up to the count without testing the list pointer.
    if (view.objectCount > 0 && !view.objectCells) view.objectCount = 0;
    return true;
}
