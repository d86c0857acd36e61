// Pictures chosen by a number: item and weapon cards, machine pictures, weapon pictures, magic
// and growth-item icons and faces. Each builds the file name from the number, loads it (loose
// or from the data folder's bundle) and falls back when the file is missing, as its function
// says; the caller owns the picture. Numbers are written in decimal with leading zeros.
#pragma once

#include <cstdint>
#include <memory>

#include "media/Dib.h"

// "data\Card%02d.bmp". None for n above 7 (no file is touched); a missing file gives an empty
// 8-bit picture of 128 x 328.
std::unique_ptr<CDib> LoadCardPicture(std::uint8_t n);
// "data\roboa%02d.bmp" (missing: 8-bit 320 x 400) and "data\robob%02d.bmp" (156 x 220).
std::unique_ptr<CDib> LoadRoboPictureA(std::uint8_t n);
std::unique_ptr<CDib> LoadRoboPictureB(std::uint8_t n);
// "data\Armb%03dS.bmp" when small, else "data\Armb%03d.bmp"; missing: 8-bit 100 x 32 or
// 168 x 48. Weapon 0 is the blank "data\WBlankS.bmp" or "data\WBlank.bmp", without fallback.
std::unique_ptr<CDib> LoadArmPicture(std::uint8_t n, bool small);
// "data\Mag%03d.bmp" and "data\Raise%03d.bmp": n 0 gives an empty 8-bit 32 x 32 picture; a
// missing file the picture without pixels.
std::unique_ptr<CDib> LoadMagicPicture(std::uint8_t n);
std::unique_ptr<CDib> LoadRaisePicture(std::uint8_t n);
// "data\kao%03d%s.bmp" with the suffix, "data\Kao%03d.bmp" without one; face 0 is the empty
// face "data\kaon01.bmp". A missing file gives the picture without pixels.
std::unique_ptr<CDib> LoadFacePicture(std::uint8_t face, const char* suffix);
