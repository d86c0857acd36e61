// What the scene objects read of the battle, which lives in layers above the render core: the
// loaded tactical map as a read-only view, the units' marker data and the effect-height rule of
// the magic table. The battle set-up fills these entries from its real objects (tests fill
// fakes); every entry may be empty, which answers "no map", "no battle" or "no".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// A read-only look at the loaded tactical map: pointers into the map's own arrays, valid until
// the map is loaded again or dropped. Cells are indexed y * width + x.
struct BattleMapView {
    int width = 0;
    int height = 0;
    const std::uint8_t* heights = nullptr;  // ground height of each cell
    const std::uint8_t* kinds = nullptr;    // terrain kind of each cell
    // The map's obstacle records, kObstacleBytes a cell: height above the ground, durability,
    // type, fixed flag.
    const std::uint8_t* obstacles = nullptr;
    // The cells' battle state records, kCellStateBytes a cell; the first 16-bit field is the
    // player side's sight count, the one at kCoverOffset the cover bonus.
    const std::uint8_t* cellStates = nullptr;
    // The obstacle list: cell indexes in file order.
    const std::uint32_t* objectCells = nullptr;
    std::uint32_t objectCount = 0;

    static constexpr std::size_t kObstacleBytes = 4;
    static constexpr std::size_t kCellStateBytes = 36;
    static constexpr std::size_t kCoverOffset = 32;

    bool Valid() const { return width > 0 && height > 0 && heights && kinds && obstacles; }
    int CellIndex(int x, int y) const { return y * width + x; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // The obstacle record of a cell inside the map.
    const std::uint8_t* Obstacle(int x, int y) const {
        return obstacles + static_cast<std::size_t>(CellIndex(x, y)) * kObstacleBytes;
    }
    // A 16-bit field of a cell's battle state (0 when the view has none).
    std::int16_t CellStateField(std::size_t index, std::size_t offset) const;
};

// Offsets in an obstacle record.
constexpr std::size_t kObstacleZ = 0;
constexpr std::size_t kObstacleHp = 1;
constexpr std::size_t kObstacleType = 2;
constexpr std::size_t kObstacleFix = 3;

// The battle controller's marker record of a unit, as it fills it.
struct UnitMarkerInfo {
    std::uint8_t kind = 0;  // marker picture; 0 an enemy not yet identified
    std::uint8_t reserved = 0;
    std::uint16_t hp = 0;
    std::uint8_t hpState = 0;  // 2 low hit points
    std::uint8_t points = 0;   // action (or spell) points
    std::uint8_t hide = 0;     // 1 invisible, 3 found or calling for help
    std::uint8_t flags = 0;    // bit 0 blocking condition, bit 1 armed reaction, bit 2 concealed
};
static_assert(sizeof(UnitMarkerInfo) == 8, "the battle controller's marker record is 8 bytes");

// Where a unit stands.
struct UnitPlace {
    int column = 0;
    int row = 0;
    bool destroyed = false;
};

struct SceneServices {
    // ---- map
    // Fills the view of the loaded tactical map; false (or empty) when none is loaded.
    std::function<bool(BattleMapView& view)> mapView;

    // ---- units (the unit markers)
    // True while the battle controller and the unit manager with its unit table exist.
    std::function<bool()> unitsReady;
    // The controller's marker record of unit 1..255 and which parts are valid (bit 0 a marker,
    // bit 1 the hit points, bit 2 the points and states, bit 3 the flags); 0 = no marker.
    std::function<int(int unit, UnitMarkerInfo& info)> unitMarkInfo;
    // Where unit 1..255 stands; false (or empty) for no such unit.
    std::function<bool(int unit, UnitPlace& place)> unitPlace;

    // ---- effects
    // True when spell 1..98 plays its effect on the surface (bit 0 of byte 10 of its record).
    std::function<bool(int spell)> effectOnSurface;
};

SceneServices& TheSceneServices();

// The view of the loaded tactical map through TheSceneServices(); false when there is none.
bool GetBattleMapView(BattleMapView& view);
