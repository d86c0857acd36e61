// The developer's starts, in place of the title screen and off unless asked for (the README
// documents them):
//   VRX_SHOW_MAP=n      tactical map n of the data in the battle frame, with the view's keys and
//                       the wheel working, the grid on F1 and the status line following the cursor;
//   VRX_START_BATTLE=n  the battle of scenario n straight from its set-up in "data\scndat.pck",
//                       without a campaign; the title follows when it ends.
#pragma once

class MainWindow;

inline constexpr const char kShowMapVariable[] = "VRX_SHOW_MAP";
inline constexpr const char kStartBattleVariable[] = "VRX_START_BATTLE";

// The number a variable asks for, 1..99, or 0 when it is unset or not such a number.
int DeveloperRequest(const char* variable);
// The map number VRX_SHOW_MAP asks for.
int ShowMapRequest();

// Loads map n and shows it in the battle frame; false (after the map loader's box) when the map
// cannot be loaded, and the game then goes on to its title.
bool ShowMapInBattleFrame(MainWindow& window, int n);
