// The pictures the campaign's state chooses: the picture of the current place and the ground
// picture under the battle map of the current scenario.
#pragma once

#include <memory>

class CDib;

// "data\hi_%03d.bmp" with the picture number of the current place; none when it is missing.
std::unique_ptr<CDib> LoadPlacePicture();

// The ground picture number of a scenario (the table covers scenarios 0-43), or -1 past it.
int MapBackgroundNumber(int scenario);

// The battle map's ground: switched on or off by the MAPBG setting (default on); when on, the
// current scenario's "data\MBG%02d.png" is handed to the draw system as a 32-bit copy, and a
// missing picture, or a scenario past the table, clears the ground picture. Nothing without a
// draw system.
void LoadMapBackground();
