// What the library knows of the battle map between frames: which map is loaded (its cells are
// read from the game's map view whenever they are drawn or picked), the drawn area, the shown
// objects, the camera, the ground picture, the marks, numbers, unit markers, range layers, the
// cell mask and the effects. Every change raises the revision, so a frame is composed again
// only when something it shows changed.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "drawlib/DrawInterface.h"
#include "drawlib/Effects.h"
#include "drawlib/ViewProjection.h"

namespace draw {

struct MapArea {
    int firstColumn = 0;
    int firstRow = 0;
    int lastColumn = -1;
    int lastRow = -1;
    bool Contains(int x, int y) const { return x >= firstColumn && x <= lastColumn && y >= firstRow && y <= lastRow; }
    bool Empty() const { return lastColumn < firstColumn || lastRow < firstRow; }
};

// A mark on a cell, drawn at a height in steps.
struct CellMark {
    int id = 0;
    std::uint8_t height = 0;
};

struct NumberMark {
    int number = 0;
    std::uint32_t colour = 0;  // 0xAARRGGBB
    std::uint8_t height = 0;
};

struct UnitMarker {
    std::uint16_t key = 0;
    std::uint8_t height = 0;
    int kind = 0;
    std::uint32_t state = 0;
    int value = -1;
    int extra = -1;
};

struct RangeLayer {
    int texture = 0;           // 0 filled, 1 outlined
    std::uint32_t colour = 0;  // 0xAARRGGBB
    int value = 0;
    CellHeightCallback heights = nullptr;
    bool Outlined() const { return texture == 1; }
};

// A copy of a 32-bit picture, top-down 0xAARRGGBB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    bool Empty() const { return width == 0; }
};

class BattleScene {
public:
    static constexpr std::uint32_t kDefaultNumberColour = 0xFFFFFFFFu;
    static constexpr std::uint32_t kDefaultDarkColour = 0x99000000u;
    static constexpr int kNoHighlight = 0xFFFF;
    static constexpr std::size_t kMaxMarkers = 4096;

    explicit BattleScene(const HostServices* host);

    // ---- the map
    int LoadMap(int mapNo);
    int MapNumber() const { return m_mapNo; }
    // The loaded map as the game holds it now; false when none is loaded or the game's map is
    // no longer the one loaded (another size or no arrays).
    bool View(MapView& out) const;
    void SetArea(int firstColumn, int firstRow, int lastColumn, int lastRow);
    // The drawn area inside a map of that size.
    MapArea Area(const MapView& view) const;
    void SetVisibleObjects(const std::uint32_t* positions, int count);
    bool ObjectShown(std::uint32_t position) const {
        return position < m_objectShown.size() && m_objectShown[position] != 0;
    }

    // ---- camera and ground
    void SetCamera(const Camera& camera);
    const Camera& GetCamera() const { return m_camera; }
    void SetGroundImage(const void* topRow, int strideBytes, int width, int height);
    void ShowGround(bool on);
    bool GroundShown() const { return m_groundShown; }
    const Picture& Ground() const { return m_ground; }
    // Raised whenever the ground picture is replaced.
    std::uint64_t GroundVersion() const { return m_groundVersion; }

    // ---- marks and numbers (cells as packed by the game)
    void SetNumber(std::uint32_t cell, int number, std::uint32_t colour);
    void RemoveNumber(std::uint32_t cell);
    void ClearNumbers();
    const std::map<std::uint16_t, NumberMark>& Numbers() const { return m_numbers; }
    void SetFixedMark(std::uint32_t cell, int id) { SetMark(m_fixedMarks, cell, id); }
    void SetMapMark(std::uint32_t cell, int id) { SetMark(m_mapMarks, cell, id); }
    void SetUnitMark(std::uint32_t cell, int id) { SetMark(m_unitMarks, cell, id); }
    void SetCursorMark(std::uint32_t cell, int id);
    void ClearUnitMarks();
    void ClearEffectMarks();
    const std::map<std::uint16_t, CellMark>& FixedMarks() const { return m_fixedMarks; }
    const std::map<std::uint16_t, CellMark>& MapMarks() const { return m_mapMarks; }
    const std::map<std::uint16_t, CellMark>& UnitMarks() const { return m_unitMarks; }
    // The cursor mark, if shown: its cell key and mark.
    bool Cursor(std::uint16_t& key, CellMark& mark) const;
    // The cursor mark as a whole. The game hides and sets it again with every frame, so it
    // does not raise the revision: a frame compares it with the one it was composed with.
    struct CursorState {
        bool shown = false;
        std::uint16_t key = 0;
        int id = 0;
        std::uint8_t height = 0;
        bool operator==(const CursorState&) const = default;
    };
    CursorState CursorNow() const { return {m_cursorShown, m_cursorKey, m_cursor.id, m_cursor.height}; }

    // ---- unit markers and highlight
    void AddUnitMarker(std::uint32_t cell, int kind, std::uint32_t state, int value, int extra);
    void ClearUnitMarkers();
    const std::vector<UnitMarker>& Markers() const { return m_markers; }
    void SetHighlight(int id);
    int Highlight() const { return m_highlight; }

    // ---- range layers and the cell mask
    void SetLayerLook(int layer, int texture, std::uint32_t colour, int value);
    void ClearLayer(int layer);
    void AddLayerCell(int layer, std::uint32_t cell);
    void RemoveLayerCell(int layer, std::uint32_t cell);
    void SetLayerCells(int layer, const std::uint32_t* cells, int count);
    void SetLayerHeights(int layer, CellHeightCallback heights);
    const RangeLayer& Layer(int layer) const { return m_layers[static_cast<std::size_t>(layer)]; }
    // Bit n set: the cell is in layer n.
    std::uint8_t LayerBits(std::uint16_t key) const { return m_layerBits[key]; }
    bool LayerHasCells(int layer) const { return m_layerCounts[static_cast<std::size_t>(layer)] > 0; }
    void SetCellMask(const std::uint8_t* mask, int count);
    void SetDarkColour(std::uint32_t colour);
    std::uint32_t DarkColour() const { return m_darkColour; }
    // False for a cell the mask hides (cells beyond the mask are seen).
    bool Seen(std::size_t index) const { return index >= m_mask.size() || m_mask[index] != 0; }

    // ---- effects (ages by the game's tick and the clock in milliseconds)
    bool AddEffect(std::uint32_t cell, int effect, int delay, float scale, std::uint32_t tick, std::uint64_t nowMs);
    // True while an effect waits or plays; ended effects are dropped.
    bool EffectsRunning(std::uint32_t tick, std::uint64_t nowMs);
    const EffectQueue& Effects() const { return m_effects; }

    // Raised by every change of what a frame shows.
    std::uint64_t Revision() const { return m_revision; }
    // Raised only by changes of the map itself and what lies on its cells (not the camera, the
    // highlight, the cursor, markers, numbers or effects): the map need not be painted again
    // while it stays and the view stays or only moves.
    std::uint64_t BaseRevision() const { return m_baseRevision; }
    // Raised by the markers and numbers, drawn over the base and kept while they stay.
    std::uint64_t MarkerRevision() const { return m_markerRevision; }
    // Raised by every new camera; the base then follows the view (moved, or painted again).
    std::uint64_t CameraRevision() const { return m_cameraRevision; }
    // The marks' looks are drawn from code each time the map is painted: reloading them is
    // painting the map afresh.
    void ReloadMarks() { Changed(); }

private:
    void Changed() {
        ++m_revision;
        ++m_baseRevision;
    }
    void ChangedOver() { ++m_revision; }
    void ChangedMarkers() {
        ++m_revision;
        ++m_markerRevision;
    }
    void SetMark(std::map<std::uint16_t, CellMark>& marks, std::uint32_t cell, int id);
    static bool ValidLayer(int layer) { return layer >= 0 && layer < kRangeLayerCount; }

    const HostServices* m_host;
    int m_mapNo = 0;
    int m_width = 0;
    int m_height = 0;
    MapArea m_area;
    std::vector<std::uint8_t> m_objectShown;
    Camera m_camera;
    Picture m_ground;
    std::uint64_t m_groundVersion = 0;
    bool m_groundShown = false;
    std::map<std::uint16_t, NumberMark> m_numbers;
    std::map<std::uint16_t, CellMark> m_fixedMarks, m_mapMarks, m_unitMarks;
    bool m_cursorShown = false;
    std::uint16_t m_cursorKey = 0;
    CellMark m_cursor;
    std::vector<UnitMarker> m_markers;
    int m_highlight = kNoHighlight;
    std::array<RangeLayer, kRangeLayerCount> m_layers{};
    std::vector<std::uint8_t> m_layerBits = std::vector<std::uint8_t>(65536, 0);
    std::array<int, kRangeLayerCount> m_layerCounts{};
    std::vector<std::uint8_t> m_mask;
    std::uint32_t m_darkColour = kDefaultDarkColour;
    EffectQueue m_effects;
    std::uint64_t m_revision = 1;
    std::uint64_t m_baseRevision = 1;
    std::uint64_t m_cameraRevision = 1;
    std::uint64_t m_markerRevision = 1;
};

// The parts of a packed cell: column, row and height (byte 2, unsigned; byte 3 is ignored).
inline std::uint16_t PackedKey(std::uint32_t cell) { return static_cast<std::uint16_t>(cell & 0xFFFF); }
inline std::uint8_t PackedHeight(std::uint32_t cell) { return static_cast<std::uint8_t>((cell >> 16) & 0xFF); }

}  // namespace draw
