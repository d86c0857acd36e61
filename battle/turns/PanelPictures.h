// The pictures the battle screen's lower panel (the unit status panel and the minimap) loads
// and makes: each null when the file is missing or broken, or the picture cannot be made, so
// that the panel's drawing steps can leave out what they do not have.
#pragma once

#include <memory>

#include "media/Dib.h"

inline std::unique_ptr<CDib> LoadedPicture(const char* path) {
    auto picture = std::make_unique<CDib>();
    if (!picture->Load(path) || !picture->HasPixels()) return nullptr;
    return picture;
}

inline std::unique_ptr<CDib> NewPicture(int w, int h, int bits) {
    auto picture = std::make_unique<CDib>();
    if (!picture->Create(w, h, bits, 0) || !picture->HasPixels()) return nullptr;
    return picture;
}
