// The game's mouse cursor: a small arrow picture of our own, drawn in code.
#pragma once

namespace plat {

// Makes the arrow the cursor of every native window; false when the display cannot.
bool UseGameCursor();
void FreeGameCursor();

}  // namespace plat
