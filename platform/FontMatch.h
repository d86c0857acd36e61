// Which installed font file draws a face the game names: its two Windows faces map to the
// IPA fonts (Debian's fonts-ipafont-gothic and fonts-ipafont-mincho); fontconfig finds the
// file, falling back to any font that covers Japanese.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat {

struct FontFileMatch {
    std::string path;
    int index = 0;          // face index inside a collection file
    bool embolden = false;  // bold asked for, but the file has no bold: thicken the outlines
};

// The family asked of fontconfig for a face name (CP932): the IPA family for the game's faces,
// else the name itself in UTF-8.
std::string FontFamilyFor(std::string_view faceNameCp932);

// The font file for the face; nullopt when fontconfig knows no font at all. Not thread-safe on
// its own: the font cache calls it under its lock.
std::optional<FontFileMatch> MatchFontFile(std::string_view faceNameCp932, bool bold);

// Frees what fontconfig keeps once the program is done with fonts (at exit).
void ReleaseFontMatching();

}  // namespace plat
