// The developer's look at a battle map before battles start: with VRX_SHOW_MAP set to a map
// number, the game opens that tactical map of its data in the battle frame instead of the title
// screen, with the view's keys and the wheel working, the grid on F1 and the status line
// following the cursor. Off unless the variable is set; the README documents it.
#pragma once

class MainWindow;

inline constexpr const char kShowMapVariable[] = "VRX_SHOW_MAP";

// The map number the variable asks for, 1..99, or 0 when it is unset or not such a number.
int ShowMapRequest();

// Loads map n and shows it in the battle frame; false (after the map loader's box) when the map
// cannot be loaded, and the game then goes on to its title.
bool ShowMapInBattleFrame(MainWindow& window, int n);
