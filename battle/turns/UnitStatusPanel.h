// The unit status panel in the lower part of the battle screen: the faces of a unit's knight and
// partner, its machine's name, attribute and class, the weapons in hand, its points, hit points
// and pair values (an enemy's only as question marks, but its hit points), and four rows of
// small icons for its running conditions. The panel is composed on a canvas and drawn straight
// onto the screen; it has no controls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/GameScreen.h"
#include "platform/Types.h"

class CDib;
struct UnitRecord;

class CUnitStatusPanel : public CGameScreen {
public:
    // Where the panel is drawn on the screen.
    static constexpr int kScreenX = 4, kScreenY = 455;
    static constexpr int kIcon = 16;
    static constexpr int kFaceW = 100, kFaceH = 140;

    // Loads the reference, frame and status pictures; no unit is shown.
    CUnitStatusPanel();
    ~CUnitStatusPanel() override;

    // Shows the unit: nothing for null or the unit already shown, nor for a unit of the other
    // side that is not seen (find state 0 or 1). Loads both faces and shows the panel.
    void SetUnit(UnitRecord* unit);
    // Draws the panel and sends it to the screen; nothing without a unit.
    void Show();
    // No unit is shown any more; the screen keeps what it shows.
    void Forget() { m_unit = nullptr; }
    // Composes the canvas for the shown unit.
    void Draw();

    const UnitRecord* Unit() const { return m_unit; }
    // The panel's background "data\unitfrm.bmp" (the battle frame copies the turn number's
    // background from it) and the composed canvas; null when missing.
    const CDib* Frame() const { return m_frame.get(); }
    const CDib* Canvas() const { return m_canvas.get(); }
    // How many times the faces were loaded (a unit chosen anew).
    int FaceLoads() const { return m_faceLoads; }

    // The weapon lines of a unit: the two-handed weapon, else the weapon of hand 1; then the
    // weapon of hand 2 only without a two-handed one. Weapon ids, 0 for none; among several
    // slots with one hand code the last wins.
    static std::pair<int, int> HandWeapons(const UnitRecord& unit);
    // The class word of a movement class code ("軽量型" ...), empty past the list.
    static const char* ClassWord(int code);

protected:
    // Copies icon n of the strip onto the canvas at p; an icon past the strip draws nothing.
    virtual void DrawIcon(plat::POINT p, int icon);
    // A text at (x, y) of the canvas in the text colour, or the number colour.
    virtual void DrawText(int x, int y, const std::string& text, bool number);

private:
    void DrawLines(const UnitRecord& unit);
    void DrawConditions(const UnitRecord& unit);
    // Loads face number n into a face picture: the face file, else the empty face, else blank.
    void LoadFace(CDib* face, int n);

    std::unique_ptr<CDib> m_status;
    std::unique_ptr<CDib> m_refer;
    UnitRecord* m_unit = nullptr;
    std::unique_ptr<CDib> m_canvas;
    std::unique_ptr<CDib> m_iconWork;
    std::unique_ptr<CDib> m_frame;
    std::unique_ptr<CDib> m_leftFace;
    std::unique_ptr<CDib> m_rightFace;
    int m_faceLoads = 0;
};
