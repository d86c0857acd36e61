// The frame step's memory of the frame it composed last: while nothing that goes into a frame
// has changed (FrameInputs) and nobody drew into the front picture since, the step keeps that
// frame instead of composing the same picture again, which keeps the idle game cheap. The
// presented pictures are the same either way.
#pragma once

#include <cstdint>

// On by default; tests switch it off to compare the frames composed every time.
void SetUnchangedFrameSkip(bool on);
bool UnchangedFrameSkip();

// Frames composed (not kept) since the program started; tests count them.
std::uint64_t FramesComposed();
