/*
 * Builds the control rows that screens copy; they are filled during static initialisation, not at
 * compile time. Row supplies the values all rows share, and Join puts a screen's own rows in front
 * of the six battle map rows. CopyControl duplicates a row whole, so the new control starts with
 * layer 0 whatever GuiLayer is at that moment, and with no listener; the caller owns it.
 */
#include "app/ControlTables.h"

#include <algorithm>

namespace {

// Every shared row: state normal, one still frame, no listener, layer 0.
GuiControl Row(int id, int kind, int left, int top, int right, int bottom, int image, int imageX, int imageY,
               int vertical) {
    // The arguments are reordered for the constructor and narrowed: id to 16 bits, kind and image
    // to 8. The layer comes from GuiLayer, which is constant-initialised to 0 before any table is
    // built.
    return GuiControl(static_cast<std::uint8_t>(kind), left, top, right, bottom, GuiControl::kNormal, 1, imageX, imageY,
                      static_cast<std::uint8_t>(image), vertical, static_cast<std::uint16_t>(id), nullptr);
}

// Rows of one table followed by the rows of another.
template <std::size_t N, std::size_t M>
std::array<GuiControl, N + M> Join(const std::array<GuiControl, N>& first, const std::array<GuiControl, M>& second) {
    std::array<GuiControl, N + M> out;
    std::copy(first.begin(), first.end(), out.begin());
    // The second table starts at index N: with N = 4 and M = 6 it fills indexes 4 to 9.
    std::copy(second.begin(), second.end(), out.begin() + N);
    return out;
}

// The tables keep one row a line, as the screens list their controls.
// clang-format off
// The zoom buttons and the hot spots of the battle map, which the reaction dialogs repeat so
// the map stays usable under them.
const std::array<GuiControl, 6> kMapRows{
    Row(1337, 1, 600, 555, 636, 591, 1, 192, 445, 0),
    Row(1338, 1, 759, 555, 795, 591, 1, 192, 481, 0),
    Row(1339, 0, 602, 394, 794, 586, 1, 0, 0, 0),
    Row(1340, 0, 36, 36, 772, 422, 1, 0, 0, 0),
    Row(1364, 0, 0, 450, 800, 600, 1, 0, 0, 0),
    Row(1341, 0, 4, 4, 804, 454, 1, 0, 0, 0),
};

}  // namespace

const std::array<GuiControl, 3> TitleControls{
    Row(1101, 1, 550, 182, 700, 217, 0, 0, 35, 0),
    Row(1136, 1, 590, 261, 740, 296, 0, 0, 70, 0),
    Row(1102, 1, 550, 340, 700, 375, 0, 0, 105, 0),
};

// The rectangle gives only a size, 56 x 20 at (0, 0), as in the other three answer rows; a copy
// stays there until its rect is changed.
const std::array<GuiControl, 1> AnswerOkControl{
    Row(1103, 1, 0, 0, 56, 20, 1, 324, 284, 0),
};

const std::array<GuiControl, 1> AnswerYesControl{
    Row(1104, 1, 0, 0, 56, 20, 1, 436, 264, 0),
};

const std::array<GuiControl, 1> AnswerNoControl{
    Row(1105, 1, 0, 0, 56, 20, 1, 268, 264, 0),
};

const std::array<GuiControl, 1> AnswerFiveControl{
    Row(1365, 1, 0, 0, 56, 20, 1, 510, 304, 0),
};

const std::array<GuiControl, 1> NextButtonControl{
    Row(1109, 1, 649, 568, 749, 596, 1, 225, 28, 0),
};

// Rows 1115 to 1121 stand with the same values in SquadScreenControls, so a change of place or
// image belongs in both tables.
const std::array<GuiControl, 8> ScenarioSelectControls{
    Row(1114, 1, 468, 48, 543, 76, 1, 0, 0, 0),
    Row(1115, 1, 488, 338, 544, 358, 1, 0, 28, 0),
    Row(1116, 1, 546, 338, 602, 358, 1, 0, 48, 0),
    Row(1117, 1, 604, 338, 660, 358, 1, 0, 68, 0),
    Row(1118, 1, 662, 338, 718, 358, 1, 0, 88, 0),
    Row(1119, 1, 720, 338, 776, 358, 1, 0, 108, 0),
    Row(1120, 1, 596, 568, 696, 596, 1, 225, 0, 0),
    Row(1121, 1, 696, 568, 796, 596, 1, 225, 28, 0),
};

// The rows are not in left-to-right order, but place and image follow the id: with n = id - 1132,
// left is 190 + 105 * n and the source top 128 + 24 * n, so 1134 gives 400 and 176.
const std::array<GuiControl, 4> SystemMenuTabControls{
    Row(1133, 1, 295, 22, 400, 46, 1, 0, 152, 0),
    Row(1134, 1, 400, 22, 505, 46, 1, 0, 176, 0),
    Row(1132, 1, 190, 22, 295, 46, 1, 0, 128, 0),
    Row(1135, 1, 505, 22, 610, 46, 1, 0, 200, 0),
};

const std::array<GuiControl, 12> SquadScreenControls{
    Row(1142, 1, 638, 204, 674, 224, 1, 156, 224, 0),
    Row(1143, 1, 682, 204, 718, 224, 1, 156, 244, 0),
    Row(1144, 1, 726, 204, 762, 224, 1, 156, 264, 0),
    Row(1138, 1, 625, 226, 677, 246, 1, 0, 224, 0),
    Row(1115, 1, 488, 338, 544, 358, 1, 0, 28, 0),
    Row(1116, 1, 546, 338, 602, 358, 1, 0, 48, 0),
    Row(1117, 1, 604, 338, 660, 358, 1, 0, 68, 0),
    Row(1118, 1, 662, 338, 718, 358, 1, 0, 88, 0),
    Row(1119, 1, 720, 338, 776, 358, 1, 0, 108, 0),
    Row(1120, 1, 596, 568, 696, 596, 1, 225, 0, 0),
    Row(1121, 1, 696, 568, 796, 596, 1, 225, 28, 0),
    Row(1145, 1, 496, 568, 596, 596, 1, 525, 0, 1),
};

const std::array<GuiControl, 2> PairingScreenControls{
    Row(1171, 1, 350, 508, 450, 536, 1, 625, 0, 1),
    Row(1172, 1, 646, 568, 746, 596, 1, 625, 84, 1),
};

const std::array<GuiControl, 5> CharacterScreenControls{
    Row(1171, 1, 696, 568, 796, 596, 1, 625, 0, 1),
    Row(1158, 1, 596, 568, 696, 596, 1, 525, 84, 1),
    Row(1173, 1, 612, 296, 782, 316, 1, 0, 304, 0),
    Row(1174, 1, 612, 348, 782, 368, 1, 0, 324, 0),
    Row(1175, 1, 612, 400, 782, 420, 1, 0, 344, 0),
};

// kMapRows must stay defined above this table: objects of one file are initialised in order, and
// Join would otherwise copy rows not yet constructed. The four own rows cover the rectangles
// LoadBattleFrame paints, so both must move together.
const std::array<GuiControl, 10> TacticsControls = Join(std::array<GuiControl, 4>{{
    Row(1334, 1, 525, 521, 589, 539, 1, 0, 445, 0),
    Row(1335, 1, 525, 539, 589, 557, 1, 0, 463, 0),
    Row(1336, 1, 525, 557, 589, 575, 1, 0, 481, 0),
    Row(1120, 1, 525, 575, 589, 593, 1, 0, 499, 0),
}}, kMapRows);

const std::array<GuiControl, 9> ReactionDialogControls = Join(std::array<GuiControl, 3>{{
    Row(1008, 1, 10, 10, 74, 28, 1, 0, 571, 0),
    Row(1193, 1, 10, 33, 74, 69, 1, 192, 553, 0),
    Row(1190, 1, 10, 81, 74, 99, 1, 0, 517, 0),
}}, kMapRows);

// Control 1190 starts 12 rows below the button above it, here (51 + 12 = 63) and in
// ReactionDialogControls (69 + 12 = 81).
const std::array<GuiControl, 9> ReactionChoiceControls = Join(std::array<GuiControl, 3>{{
    Row(1347, 1, 10, 10, 74, 28, 1, 192, 517, 0),
    Row(1191, 1, 10, 33, 74, 51, 1, 192, 535, 0),
    Row(1190, 1, 10, 63, 74, 81, 1, 0, 517, 0),
}}, kMapRows);

// clang-format on

GuiControl* CopyControl(const GuiControl& row) { return new GuiControl(row); }
