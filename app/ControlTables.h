// The buttons and hot spots several screens share, defined once; a screen copies the rows it
// needs into new controls (never changing a row in place) and hands them to the GUI manager.
#pragma once

#include <array>

#include "app/GuiControl.h"

extern const std::array<GuiControl, 3> TitleControls;
extern const std::array<GuiControl, 1> AnswerOkControl;
extern const std::array<GuiControl, 1> AnswerYesControl;
extern const std::array<GuiControl, 1> AnswerNoControl;
extern const std::array<GuiControl, 1> AnswerFiveControl;
extern const std::array<GuiControl, 1> NextButtonControl;
extern const std::array<GuiControl, 8> ScenarioSelectControls;
extern const std::array<GuiControl, 4> SystemMenuTabControls;
extern const std::array<GuiControl, 12> SquadScreenControls;
extern const std::array<GuiControl, 2> PairingScreenControls;
extern const std::array<GuiControl, 5> CharacterScreenControls;
extern const std::array<GuiControl, 10> TacticsControls;
extern const std::array<GuiControl, 9> ReactionDialogControls;
extern const std::array<GuiControl, 9> ReactionChoiceControls;

// A new control with the row's values, for AddGuiControl.
GuiControl* CopyControl(const GuiControl& row);
