// The sample pictures of the screens built so far, written below a game folder: button strips
// (the title menu's labelled), the reference palette, textures, the title with the game's name,
// the message frame, the speakerless face, the battle frame, the map mark, the clock frames and the status
// frame, in BMP (some RLE8), PNG and one JPEG.
#pragma once

#include <filesystem>

namespace tools {

// Writes root/data/<name> for every sample picture; throws std::runtime_error on failure.
void WriteSamplePictures(const std::filesystem::path& root);

}  // namespace tools
