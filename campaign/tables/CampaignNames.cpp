/*
 * Builds two fixed tables of CP932 names on first use and answers lookups by index with views into
 * them. Each table is a function-local static that its builder fills once and nothing changes
 * afterwards, so a returned view stays valid until statics are destroyed at exit. Both lookups
 * share one bounds check.
 */
#include "campaign/tables/CampaignNames.h"

#include <array>
#include <string>

namespace {

// The bytes are spelled as escapes, so the text does not depend on the encoding this source is
// saved in.
constexpr std::string_view kNone = "\x82\xC8\x82\xB5";                                     // なし
constexpr std::string_view kFrontierVillage = "\x95\xD3\x8B\xAB\x8A\x4A\x91\xF1\x91\xBA";  // 辺境開拓村
constexpr std::string_view kDrill1 = "\x89\x89\x8F\x4B\x20\x88\xEA";                       // 演習 一
constexpr std::string_view kDrill2 = "\x89\x89\x8F\x4B\x20\x93\xF1";                       // 演習 二
constexpr std::string_view kDrill3 = "\x89\x89\x8F\x4B\x20\x8E\x4F";                       // 演習 三
constexpr std::string_view kRaid = "\x8F\x50\x8C\x82";                                     // 襲撃
constexpr std::string_view kFreeAction = "\x8E\xA9\x97\x52\x8D\x73\x93\xAE";               // 自由行動

template <std::size_t N>
using Names = std::array<std::string, N>;

Names<kPlaceNameRows> BuildPlaceNames() {
    Names<kPlaceNameRows> names;
    // The filler must come before the named row: 24 still gets kNone, 25 gets "25".
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = i < 25 ? std::string(kNone) : std::to_string(i);
    names[1] = kFrontierVillage;
    return names;
}

Names<kScenarioNameRows> BuildScenarioNames() {
    Names<kScenarioNameRows> names;
    // Rows 126 to 128 get numerals here and are overwritten below.
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = i < 44 ? std::string(kNone) : std::to_string(i);
    names[1] = kDrill1;
    names[2] = kDrill2;
    names[3] = kDrill3;
    names[4] = kRaid;
    names[126] = kFreeAction;
    names[127] = kFreeAction;
    names[128] = "-";
    return names;
}

template <std::size_t N>
std::string_view Lookup(const Names<N>& names, std::size_t index) {
    // Index 256 of the place names already gives the empty view.
    return index < names.size() ? std::string_view(names[index]) : std::string_view();
}

}  // namespace

std::string_view PlaceNameTable(std::size_t index) {
    static const Names<kPlaceNameRows> names = BuildPlaceNames();
    return Lookup(names, index);
}

std::string_view ScenarioNameTable(std::size_t scenario) {
    static const Names<kScenarioNameRows> names = BuildScenarioNames();
    return Lookup(names, scenario);
}
