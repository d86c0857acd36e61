// The sample pictures of the battle's small panels: the three reaction panels, the four pickers'
// panels with their column headings, the two weapon screens, the melee exchange's frame,
// hit-point bars and machine portraits, the unit status panel's frame and condition icons, the
// minimap's ground, and the panels' labelled buttons in the control picture "data\button1.bmp".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/SampleCanvas.h"
#include "tools/TextMask.h"

namespace tools {

// One machine portrait of "data\Unit.bmp": its picture number (MachineTable column 53), its
// name (CP932) and whether it flies.
struct PanelPortrait {
    int picture = 0;
    std::string nameCp932;
    bool flies = false;
};

// Paints the panels' buttons into control picture 1 (800 x 600): four frames a strip, the third
// frame the dimmed look of a button that is not offered.
void DrawBattlePanelButtons(Indexed& buttons);

// One labelled button of control picture 1: the place of its normal frame and its label.
struct SheetButton {
    int x, y, w, h;
    TextMask label;
};
// Every button DrawBattlePanelButtons paints, the message box's answers among them.
std::vector<SheetButton> BattlePanelButtons();

// Writes the panel pictures below root/data; "Unit.bmp" holds the given portraits in cells of
// 80 x 100, ten to a row. Throws std::runtime_error on failure.
void WriteSampleBattlePanels(const std::filesystem::path& root, const std::vector<PanelPortrait>& portraits);

// Writes the battle screen's lower panel pictures below root/data: the unit status frame
// "unitfrm.bmp", its condition icons "status.bmp", the minimap's ground "allmapbg.png" and the
// tactics information panel "TacInf.bmp".
void WriteSampleBattleScreen(const std::filesystem::path& root);

}  // namespace tools
