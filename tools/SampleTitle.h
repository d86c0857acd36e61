// The sample title screen: the title picture with the game's name over a night landscape, and
// the three labelled menu buttons of the control picture "data\button0.bmp".
#pragma once

#include <span>
#include <string_view>

#include "tools/SampleCanvas.h"
#include "tools/TextMask.h"

namespace tools {

// One menu button: the command it carries (the control id of the title menu), where its strip
// of four frames (normal, hovered, pressed, disabled) lies in the control picture, its label.
struct TitleButton {
    int id;
    int stripX, stripY;
    const char* labelUtf8;
};
constexpr int kTitleButtonWidth = 150;
constexpr int kTitleButtonHeight = 35;

// New game, continue (the save slots), quit, at the rows the title's control table cuts them from.
std::span<const TitleButton> TitleButtons();

// The label as it is drawn on a button, before it is coloured.
TextMask TitleButtonLabelMask(std::string_view labelUtf8);

// The four looks of a button's frames, in the order a strip lays them out.
enum class ButtonLookKind { kNormal = 0, kHovered = 1, kPressed = 2, kDisabled = 3 };

// A button label in the buttons' Gothic face, size pixels high.
TextMask ButtonLabelMask(std::string_view labelUtf8, int size);

// One frame of a labelled button, w x h (its last row left transparent), with its top-left
// corner at (x, y) of a control picture.
void DrawButtonFace(Indexed& canvas, int x, int y, int w, int h, ButtonLookKind look, const TextMask& label);

// Paints the strips of every title button into the 800 x 600 control picture.
void DrawTitleButtons(Indexed& canvas);

// The game's name as shown on the title picture.
inline constexpr const char* kGameNameUtf8 = "Arkelune3";
inline constexpr const char* kGameNameReadingUtf8 = "アルケルーネ３";

// The 800 x 600 title picture; the menu's corner (x 530 and right, y 165 to 395) is kept calm
// for the buttons.
Rgba TitlePicture();

}  // namespace tools
