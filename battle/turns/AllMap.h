// The minimap: the whole battle map as a diamond in a 192 x 192 square, for the view's rotation,
// dimmed by a pattern of dots wherever the player's side sees nothing at present, with a 2 x 2
// dot on every unit of the player's side and on every enemy that has been found. The finished
// panel goes to the draw system as picture layer 1; the main window places its view marker and
// turns clicks on the minimap into cells with the two conversions.
#pragma once

#include <memory>

#include "app/GameScreen.h"
#include "platform/Types.h"

class CDib;
struct TacticalMap;

class CAllMap : public CGameScreen {
public:
    // The panel's square and the map picture's place on the background.
    static constexpr int kSquare = 192;
    static constexpr int kMapX = 5, kMapY = 4;
    // A unit's dot sits (6, 1) from its cell's point, the dimming's holes (5, 4).
    static constexpr int kDotX = 6, kDotY = 1;
    // Palette index of "no dot" in both 8-bit pictures.
    static constexpr int kNoDot = 4;

    // Loads every picture and draws the first minimap, for the battle's scenario (the number
    // that also names the map pictures) on `map`.
    explicit CAllMap(int scenario, const TacticalMap& map);
    ~CAllMap() override;

    // Builds the pictures, then LoadMapPicture and Redraw.
    void Load();
    // The map picture of the scenario and rotation, laid onto a fresh copy of the background.
    void LoadMapPicture();
    // DrawMarks, DrawUnits, then the panel to the draw system as picture layer 1.
    void Redraw();
    // The dimming layer from the player side's sight.
    void DrawMarks();
    // The panel from the background, the map picture and the dimming layer, and the unit dots.
    // It does not hand the panel over.
    void DrawUnits();
    // rotation := (rotation + step) & 3, the matching map picture, a redraw.
    void Rotate(int step);

    // The point of cell (column, row) in the 192-pixel square, y counted down from its top.
    plat::POINT CellToPanel(int column, int row) const { return CellToPanelAt(rotation, column, row); }
    // The cell {column, row} under a point of the square whose y counts up from its bottom edge.
    plat::POINT PanelToCell(int x, int y) const { return PanelToCellAt(rotation, x, y); }
    // The same for a given rotation (0-3; others count modulo 4).
    static plat::POINT CellToPanelAt(int rotation, int column, int row);
    static plat::POINT PanelToCellAt(int rotation, int x, int y);

    // Frees every picture.
    void Release();

    int rotation = 0;
    int scenario = 0;

    // The pictures, for the tests and the benchmark to look at; null when missing.
    const CDib* Panel() const { return m_panel.get(); }
    const CDib* FogLayer() const { return m_fogLayer.get(); }
    const CDib* MapPicture() const { return m_mapPicture.get(); }

private:
    // Where cell (x, y) lies on the minimap: odd rows take the column one higher.
    plat::POINT CellPoint(int x, int y) const { return CellToPanel(x + (y & 1), y); }
    // The panel from the background and a picture laid onto it at the map's place, leaving out
    // the map picture's key colour. False when a picture is missing.
    bool ComposePanel(const CDib* picture);

    const TacticalMap& m_map;
    std::unique_ptr<CDib> m_fogPattern;
    std::unique_ptr<CDib> m_refer;
    std::unique_ptr<CDib> m_background;
    std::unique_ptr<CDib> m_panel;
    std::unique_ptr<CDib> m_workPicture;
    std::unique_ptr<CDib> m_fogLayer;
    std::unique_ptr<CDib> m_mapPicture;
};
