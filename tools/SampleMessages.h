// The sample data set's message texts: every number the game's screens and rules fetch gets a
// short Japanese placeholder (with the printf arguments its caller formats in), the rest of the
// numbering stays empty, as in the game's own file.
//
// Layout of the numbers:
//   0-149            notices and questions (5, 6, 9, 12, 20-28, 30, 34-40, 140)
//   150 + 256 b + k  block b = 0-132 of scenario and event texts (briefing pages k = 1, 4-7,
//                    results k = 30 and 31, spoken lines)
//   34198 + T + j    the knights' lines, T = 1 + 64 (row - 1) for rows 1-16, j = 0-63
//   35222 + p        the world map's place descriptions, p = 0-255
//   35990 + m        the magic descriptions, m = 0-127
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

constexpr int kSampleMessageCount = 35990 + 128;

// The texts in CP932, text 0 first.
std::vector<std::string> SampleMessageTexts();

// Writes root/data/MESSAGE.dat.
void WriteSampleMessages(const std::filesystem::path& root);

}  // namespace tools
