/*
 * Keeps what is to be drawn over and around the battle map, while the map's contents stay with the
 * host. LoadMap comes first: it records the map's number and size and drops the previous map's
 * marks. View then asks the host again on each call and accepts only an answer of the recorded
 * size. Changes to the scene are passed on through Changed, ChangedMarkers or ChangedOver, except
 * for the cursor mark, which is read through Cursor.
 */
#include "drawlib/BattleScene.h"

#include <algorithm>
#include <cstring>

namespace draw {
namespace {

constexpr int kMaxMapSide = 255;  // the map files hold their sizes in one byte

// Whether the game's view holds a whole map of that size.
bool Whole(const MapView& v) {
    // The object cells may be null only when the object count is 0; the other three arrays are
    // required.
    return v.width > 0 && v.height > 0 && v.width <= kMaxMapSide && v.height <= kMaxMapSide && v.heights && v.kinds &&
           v.obstacles && (v.objectCount == 0 || v.objectCells);
}

}  // namespace

// Only the pointer is kept, so the table must outlive the scene. Without a table, LoadMap and View
// fail instead of calling the host.
BattleScene::BattleScene(const HostServices* host) : m_host(host) {
    // A table from a game built before some entry existed is shorter: its missing entries are
    // not there.
    if (m_host && m_host->size < sizeof(HostServices)) m_host = nullptr;
}

// Returns 1 on success and 0 on failure. Number 0 stands for no map, so View refuses until a map
// with a nonzero number is loaded.
int BattleScene::LoadMap(int mapNo) {
    MapView v;
    if (!m_host || !m_host->getMapView || m_host->getMapView(mapNo, &v) == 0 || !Whole(v)) {
        m_mapNo = 0;
        m_width = m_height = 0;
        Changed();
        return 0;
    }
    m_mapNo = mapNo;
    m_width = v.width;
    m_height = v.height;
    // A new map starts clean: nothing of the last battle's marks stays on it.
    m_area = {0, 0, v.width - 1, v.height - 1};
    // The camera, the ground picture, the dark colour and each layer's look and height callback
    // are not reset here and carry over to the new map.
    m_objectShown.clear();
    m_mask.clear();
    m_numbers.clear();
    m_fixedMarks.clear();
    m_mapMarks.clear();
    m_unitMarks.clear();
    m_cursorShown = false;
    m_markers.clear();
    m_highlight = kNoHighlight;
    // The bits and the counts must be cleared together, because the counts are kept by hand.
    std::fill(m_layerBits.begin(), m_layerBits.end(), 0);
    m_layerCounts.fill(0);
    m_effects.Clear();
    Changed();
    return 1;
}

// Writes to out only on success. A host map whose size has changed since LoadMap is refused, since
// the stored state was set up for the old size.
bool BattleScene::View(MapView& out) const {
    if (m_mapNo == 0 || !m_host || !m_host->getMapView) return false;
    MapView v;
    if (m_host->getMapView(m_mapNo, &v) == 0 || !Whole(v) || v.width != m_width || v.height != m_height) return false;
    out = v;
    return true;
}

void BattleScene::SetArea(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    m_area = {firstColumn, firstRow, lastColumn, lastRow};
    Changed();
}

// SetArea stores its values unchecked and the clamping happens here. An area wholly outside gives
// an empty range: with a width of 20, columns 25 to 30 become 25 to 19.
MapArea BattleScene::Area(const MapView& view) const {
    MapArea a = m_area;
    a.firstColumn = std::max(a.firstColumn, 0);
    a.firstRow = std::max(a.firstRow, 0);
    a.lastColumn = std::min(a.lastColumn, view.width - 1);
    a.lastRow = std::min(a.lastRow, view.height - 1);
    return a;
}

void BattleScene::SetVisibleObjects(const std::uint32_t* positions, int count) {
    m_objectShown.clear();
    if (positions && count > 0) {
        // Positions beyond any map's obstacle list name nothing.
        constexpr std::uint32_t kMaxPosition = kMaxMapSide * kMaxMapSide;
        for (int i = 0; i < count; ++i) {
            const std::uint32_t p = positions[i];
            if (p >= kMaxPosition) continue;
            // The list grows only to the highest position given: positions 2 and 5 give six
            // entries, 0 0 1 0 0 1.
            if (p >= m_objectShown.size()) m_objectShown.resize(p + 1, 0);
            m_objectShown[p] = 1;
        }
    }
    Changed();
}

void BattleScene::SetCamera(const Camera& camera) {
    m_camera = camera;
    ++m_cameraRevision;
    ChangedOver();
}

// Copies the pixels, so the caller may free its own afterwards. Unusable input leaves an empty
// picture, and the version rises in either case.
void BattleScene::SetGroundImage(const void* topRow, int strideBytes, int width, int height) {
    m_ground = Picture{};
    ++m_groundVersion;
    const long long rowBytes = static_cast<long long>(width) * 4;
    // A negative stride is accepted for pictures stored bottom-up: a width of 100 needs a stride
    // of at least 400 or at most -400, and topRow is the top row either way.
    if (topRow && width > 0 && height > 0 && width <= kMaxLayerSide && height <= kMaxLayerSide &&
        (strideBytes >= rowBytes || -static_cast<long long>(strideBytes) >= rowBytes)) {
        m_ground.width = width;
        m_ground.height = height;
        m_ground.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        const auto* row = static_cast<const std::uint8_t*>(topRow);
        for (int y = 0; y < height; ++y, row += strideBytes)
            std::memcpy(m_ground.pixels.data() + static_cast<std::size_t>(y) * width, row,
                        static_cast<std::size_t>(rowBytes));
    }
    Changed();
}

void BattleScene::ShowGround(bool on) {
    if (m_groundShown == on) return;
    m_groundShown = on;
    Changed();
}

void BattleScene::SetNumber(std::uint32_t cell, int number, std::uint32_t colour) {
    // The colour 0xFFFFFFFF selects the default. A second number with the same key replaces the
    // first, even at another height.
    m_numbers[PackedKey(cell)] = {number, colour == 0xFFFFFFFFu ? kDefaultNumberColour : colour, PackedHeight(cell)};
    ChangedMarkers();
}

void BattleScene::RemoveNumber(std::uint32_t cell) {
    if (m_numbers.erase(PackedKey(cell))) ChangedMarkers();
}

void BattleScene::ClearNumbers() {
    if (m_numbers.empty()) return;
    m_numbers.clear();
    ChangedMarkers();
}

// Id 0 removes the mark, and removing one that is not there reports no change.
void BattleScene::SetMark(std::map<std::uint16_t, CellMark>& marks, std::uint32_t cell, int id) {
    if (id == 0) {
        if (marks.erase(PackedKey(cell))) Changed();
        return;
    }
    marks[PackedKey(cell)] = {id, PackedHeight(cell)};
    Changed();
}

// Calls none of the change notifiers, unlike the other marks; id 0 hides the cursor and resets its
// key and mark.
void BattleScene::SetCursorMark(std::uint32_t cell, int id) {
    m_cursorShown = id != 0;
    m_cursorKey = m_cursorShown ? PackedKey(cell) : 0;
    m_cursor = m_cursorShown ? CellMark{id, PackedHeight(cell)} : CellMark{};
}

bool BattleScene::Cursor(std::uint16_t& key, CellMark& mark) const {
    if (!m_cursorShown) return false;
    key = m_cursorKey;
    mark = m_cursor;
    return true;
}

void BattleScene::ClearUnitMarks() {
    if (m_unitMarks.empty()) return;
    m_unitMarks.clear();
    Changed();
}

void BattleScene::ClearEffectMarks() {
    if (m_fixedMarks.empty() && m_mapMarks.empty()) return;
    m_fixedMarks.clear();
    m_mapMarks.clear();
    Changed();
}

void BattleScene::AddUnitMarker(std::uint32_t cell, int kind, std::uint32_t state, int value, int extra) {
    // Markers past the limit are dropped silently. As this is a list, one cell can carry several
    // markers.
    if (m_markers.size() >= kMaxMarkers) return;
    m_markers.push_back({PackedKey(cell), PackedHeight(cell), kind, state, value, extra});
    ChangedMarkers();
}

void BattleScene::ClearUnitMarkers() {
    if (m_markers.empty()) return;
    m_markers.clear();
    ChangedMarkers();
}

void BattleScene::SetHighlight(int id) {
    // Only the low 16 bits count, so 0x10005 and 5 are the same highlight and the second call
    // changes nothing.
    const int h = id & 0xFFFF;
    if (h == m_highlight) return;
    m_highlight = h;
    ChangedOver();
}

void BattleScene::SetLayerLook(int layer, int texture, std::uint32_t colour, int value) {
    if (!ValidLayer(layer)) return;
    RangeLayer& l = m_layers[static_cast<std::size_t>(layer)];
    l.texture = texture;
    l.colour = colour;
    l.value = value;
    Changed();
}

void BattleScene::ClearLayer(int layer) {
    if (!ValidLayer(layer)) return;
    // Each cell has one byte with a bit per layer; layer 3 is 0x08. Clearing therefore visits
    // every cell but leaves the other layers' bits alone.
    const auto bit = static_cast<std::uint8_t>(1u << layer);
    for (std::uint8_t& b : m_layerBits) b = static_cast<std::uint8_t>(b & ~bit);
    m_layerCounts[static_cast<std::size_t>(layer)] = 0;
    Changed();
}

void BattleScene::AddLayerCell(int layer, std::uint32_t cell) {
    if (!ValidLayer(layer)) return;
    const auto bit = static_cast<std::uint8_t>(1u << layer);
    std::uint8_t& b = m_layerBits[cell & 0xFFFF];
    // A cell already in the layer returns before the count rises, which keeps the count equal to
    // the number of set bits.
    if (b & bit) return;
    b = static_cast<std::uint8_t>(b | bit);
    ++m_layerCounts[static_cast<std::size_t>(layer)];
    Changed();
}

void BattleScene::RemoveLayerCell(int layer, std::uint32_t cell) {
    if (!ValidLayer(layer)) return;
    const auto bit = static_cast<std::uint8_t>(1u << layer);
    std::uint8_t& b = m_layerBits[cell & 0xFFFF];
    // Likewise, a cell not in the layer must not lower the count.
    if (!(b & bit)) return;
    b = static_cast<std::uint8_t>(b & ~bit);
    --m_layerCounts[static_cast<std::size_t>(layer)];
    Changed();
}

void BattleScene::SetLayerCells(int layer, const std::uint32_t* cells, int count) {
    if (!ValidLayer(layer)) return;
    // Replaces the old cells rather than adding to them. ClearLayer has already called Changed, so
    // the fill below does not call it again.
    ClearLayer(layer);
    if (!cells || count <= 0) return;
    const auto bit = static_cast<std::uint8_t>(1u << layer);
    int& n = m_layerCounts[static_cast<std::size_t>(layer)];
    for (int i = 0; i < count; ++i) {
        std::uint8_t& b = m_layerBits[cells[i] & 0xFFFF];
        // Duplicates count once: cells 5, 5 and 9 give a count of 2.
        if (b & bit) continue;
        b = static_cast<std::uint8_t>(b | bit);
        ++n;
    }
}

void BattleScene::SetLayerHeights(int layer, CellHeightCallback heights) {
    if (!ValidLayer(layer)) return;
    m_layers[static_cast<std::size_t>(layer)].heights = heights;
    Changed();
}

void BattleScene::SetCellMask(const std::uint8_t* mask, int count) {
    if (mask && count > 0) {
        constexpr int kMaxCells = kMaxMapSide * kMaxMapSide;
        // Copies at most 255 x 255 = 65025 entries, and mask must hold at least the number copied.
        m_mask.assign(mask, mask + std::min(count, kMaxCells));
    } else {
        m_mask.clear();
    }
    Changed();
}

void BattleScene::SetDarkColour(std::uint32_t colour) {
    if (colour == m_darkColour) return;
    m_darkColour = colour;
    Changed();
}

bool BattleScene::AddEffect(std::uint32_t cell, int effect, int delay, float scale, std::uint32_t tick,
                            std::uint64_t nowMs) {
    // An effect that is not accepted reports no change.
    if (!m_effects.Add(PackedKey(cell), PackedHeight(cell), effect, delay, scale, tick, nowMs)) return false;
    ChangedOver();
    return true;
}

bool BattleScene::EffectsRunning(std::uint32_t tick, std::uint64_t nowMs) {
    // Keeps a scene without effects from reporting a change on every call.
    if (m_effects.Empty()) return false;
    const bool running = m_effects.Prune(tick, nowMs);
    if (!running) ChangedOver();  // the last one ended: the next frame shows the map without it
    return running;
}

}  // namespace draw
