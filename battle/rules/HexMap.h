// CHexMap: the hex-map service of a battle over one tactical map: distances, neighbours and
// directions, the cells within a radius, line steps, height line tests, movement costs of cells
// and the highlight marks. It holds the map's address and nothing else, so it is cheap to make
// for any map (the battle's own, or a test's).
#pragma once

#include <cstdint>
#include <memory>

#include "battle/rules/CellList.h"
#include "battle/rules/HexGeometry.h"
#include "battle/rules/TacticalMap.h"
#include "platform/Types.h"

class CGameScreen;

// Highlight colours of MarkCells and their look in the scene's range layer.
inline constexpr int kMarkRed = 2;
inline constexpr int kMarkGreen = 3;
inline constexpr std::uint32_t kMarkRedArgb = 0x80FF0000u;
inline constexpr std::uint32_t kMarkGreenArgb = 0x80007F4Fu;
// "未定義のカラーですよ": the box for any other colour.
inline constexpr char kTextUndefinedColour[] =
    "\x96\xa2\x92\xe8\x8b\x60\x82\xcc\x83\x4a\x83\x89\x81\x5b\x82\xc5\x82\xb7\x82\xe6";

// A cell (ground plus standing obstacle) this tall or taller is out of every area and blocks
// every height line.
inline constexpr int kWallHeight = 60;
// Magic id of Frozen Over: a cell carrying it costs 4 for every class but 3.
inline constexpr int kEffectFrozenOver = 37;
inline constexpr int kFrozenOverCost = 4;
// Move kind 3 is flight.
inline constexpr int kMoveFlight = 3;

class CHexMap {
public:
    explicit CHexMap(TacticalMap* map) : m_map(map) {}

    TacticalMap* Map() const { return m_map; }

    static int Distance(plat::POINT a, plat::POINT b) { return hex::Distance(a, b); }
    static plat::POINT Neighbour(plat::POINT cell, int direction) { return hex::Neighbour(cell, direction); }
    static int SamePoint(plat::POINT a, plat::POINT b) { return a == b ? 1 : 0; }
    static int Direction(int ax, int ay, int bx, int by) { return hex::Direction(ax, ay, bx, by); }
    static plat::POINT LineStep(plat::POINT from, plat::POINT to, int i) { return hex::LineStep(from, to, i); }

    // The cells within n steps of (x, y), centre first, then ring by ring: each ring starts one
    // step in direction 0 from the last ring's start and walks directions 2, 3, 4, 5, 0, 1, r
    // steps each, so it ends on its start. A ring cell is kept when it lies in columns
    // 1..width-2 and rows 1..height-2, its total height is 1-59 and a height line (eye 0) from
    // the centre reaches it in either variant. The centre is always kept. Kind 0.
    std::unique_ptr<CCellList> CellsWithin(int x, int y, int n) const;
    // The cells of CellsWithin (x, y, n) at exactly distance n, as kind-1 records (value and
    // flag 0).
    std::unique_ptr<CCellList> CellsAtDistance(int x, int y, int n) const;

    // One cost byte of the terrain table: the class's triple (classes 0-10), move kinds 0-2 its
    // bytes, move kind 3 (flight) 2 when the first byte is nonzero, else 0; 0 for anything else.
    int TerrainValue(int movementClass, int moveKind, int terrainKind) const;
    // The cost of entering a cell, 0 impassable: the terrain's cost, then the obstacle
    // (types 0, 1 and 3), a damaged deck, the favoured category (one cheaper, not below 1) and
    // Frozen Over (4 for every class but 3, also on an impassable cell).
    int CellMoveCost(int movementClass, int moveKind, int cellIndex, int favouredCategory) const;

    // The height line test: 1 when no examined cell is missing (height 0), rises above the
    // straight line from the eye (ground + obstacle + eyeHeight + 1) to the target's top, is
    // 60 or taller, is of kind 0 or 63 or holds an indestructible raised solid obstacle.
    int IsHeightLineClear(plat::POINT from, plat::POINT to, int eyeHeight, int variant) const;
    // Either variant open.
    bool HeightLineClearEither(plat::POINT from, plat::POINT to, int eyeHeight) const;

    // Highlights the listed cells with colour 2 (red) or 3 (green) in their cell state and the
    // scene's range layer, which is cleared and takes the colour first. Cells of kind 0 or 63
    // and cells under an indestructible solid obstacle are never marked. Any other colour is
    // reported in a box and still stored as the mark, with the look -1. The screen and finish
    // arguments only reach notices of the screen that do nothing.
    void MarkCells(const CCellList& list, int colour, CGameScreen* screen = nullptr, int finish = 0) const;
    // Clears the listed cells' marks, then the range layer.
    void ClearMarks(const CCellList& list, CGameScreen* screen = nullptr, int finish = 0) const;

private:
    TacticalMap* m_map;
};
