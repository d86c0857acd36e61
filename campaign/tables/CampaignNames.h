// The read-only name tables of the campaign: place names by a place's name index and scenario
// names by scenario number, as CP932 text.
#pragma once

#include <cstddef>
#include <string_view>

inline constexpr std::size_t kPlaceNameRows = 256;
inline constexpr std::size_t kScenarioNameRows = 129;

// PlaceNameTable[index]: "なし", "辺境開拓村", "なし" for 2-24, then the numerals "25" to "255".
// An index past the table gives "".
std::string_view PlaceNameTable(std::size_t index);

// ScenarioNameTable[scenario]: "なし", the three drills, "襲撃", "なし" for 5-43, the numerals
// "44" to "125", "自由行動" for 126 and 127, "-" for 128. A number past the table gives "".
std::string_view ScenarioNameTable(std::size_t scenario);
