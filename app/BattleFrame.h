// The battle screen's frame: the picture "data\TacFrame.png" with the four buttons of its lower
// right corner copied in from the control picture "data\button1.bmp". Built when a battle starts
// and whenever a screen over the battle map closes.
#pragma once

#include <memory>

#include "platform/Types.h"

class CDib;
class MainWindow;

// The area of the frame behind the map cell status line: (445, 530) to (515, 588).
inline constexpr plat::RECT kBattleStatusArea{445, 530, 515, 588};

// A new picture of the frame; an empty picture when "data\TacFrame.png" cannot be read.
std::unique_ptr<CDib> LoadBattleFrame(const MainWindow& window);
