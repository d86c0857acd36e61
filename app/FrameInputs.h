// What one composed frame is made of, as a list of numbers: the background picture, the busy
// clock, every message window's picture and place, every control as it is drawn and the control
// pictures. Pictures count by address and change stamp (CDib::Stamp), so a picture drawn into
// or replaced changes the list. Two frame steps with equal lists compose equal frames; the
// frame step keeps the picture it composed last instead of composing it again.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class MainWindow;

// The list; nullopt when the frame changes by itself from one step to the next (a hovered
// button that animates through its frames), so every step must compose.
std::optional<std::vector<std::uint64_t>> FrameInputs(const MainWindow& window);
