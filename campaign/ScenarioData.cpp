/*
 * Reads a scenario's two data files: the initial data, decoded into the global tables, and the
 * message text, held as raw bytes in one module-wide buffer. Both go by CurrentScenario, which
 * must be set before either load. Initial data is checked for size and decoded aside before a
 * table is touched, while a message load drops the old text first.
 */
#include "campaign/ScenarioData.h"

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "campaign/ScenarioHost.h"
#include "campaign/tables/CampaignState.h"
#include "media/PackFile.h"

namespace {

constexpr const char* kBrokenInitData = "Scenario Initialize data is broken";

// Rows 1, 4, ..., 34: the main units of the player's twelve triples.
constexpr std::size_t kFirstTripleRow = 1;
constexpr std::size_t kLastTripleRow = 34;
constexpr std::size_t kTripleStride = 3;

// nullopt means no text is loaded; an empty file still counts as loaded.
std::optional<std::vector<std::uint8_t>> g_messageText;

// The whole file, read until it ends.
std::vector<std::uint8_t> ReadAll(CPackFile& file) {
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 16384> chunk;
    for (;;) {
        const unsigned n = file.Read(chunk.data(), static_cast<unsigned>(chunk.size()));
        if (n == 0) break;
        // The last chunk may be short, so just the n bytes read are appended.
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
    }
    return bytes;
}

std::uint8_t CountFreeTriples() {
    std::uint8_t count = 0;
    for (std::size_t row = kFirstTripleRow; row <= kLastTripleRow; row += kTripleStride) {
        if (BattleUnitTable[row].knight == 0) ++count;
    }
    return count;
}

}  // namespace

std::string ScenarioInitDataName(int scenario) {
    char name[32];
    // The mask keeps the number within three digits: 259 & 255 = 3 gives Data003.dat.
    std::snprintf(name, sizeof(name), "initdata\\Data%03d.dat", scenario & 0xFF);
    return name;
}

int LoadScenarioInitData() {
    CPackFile file;
    if (!file.Open(ScenarioInitDataName(CurrentScenario))) return 0;
    // The file is taken only when it is exactly the image: a short file would leave the tables
    // half filled, a longer one is some other file.
    if (file.GetLength() != ScenarioInitImage::kWireSize) {
        TheScenarioHost().ShowNotice(kBrokenInitData);
        return 0;
    }
    const std::vector<std::uint8_t> bytes = ReadAll(file);
    file.Close();
    // ReadAll stops at the first read of 0 bytes, which could come early, so the count is checked
    // again before decoding.
    if (bytes.size() != ScenarioInitImage::kWireSize) {
        TheScenarioHost().ShowNotice(kBrokenInitData);
        return 0;
    }

    auto image = std::make_unique<ScenarioInitImage>();
    rec::Reader reader(bytes);
    reader(*image);
    SquadTable = image->squads;
    if (CurrentScenario < kFirstFreeActionScenario) {
        BattleUnitTable = image->units;
        MissionTable = image->missions;
    }
    // Counted after the copy, so it reflects the new units, or the kept ones from scenario 126 on.
    FreeTripleCount = CountFreeTriples();
    return 1;
}

std::optional<int> ScenarioMessageFileNumber(int scenario) {
    if (scenario < 0 || scenario > 43) return std::nullopt;
    switch (scenario) {
        case 21: return 20;
        case 39: return 33;
        case 40: return 34;
        default: return scenario;
    }
}

std::string ScenarioMessageFileName(int scenario) {
    const std::optional<int> number = ScenarioMessageFileNumber(scenario);
    if (!number) return "";
    char name[32];
    std::snprintf(name, sizeof(name), "data\\M%02d_mes.txt", *number);
    return name;
}

void LoadScenarioMessages() {
    FreeScenarioMessages();
    const std::string name = ScenarioMessageFileName(CurrentScenario);
    if (name.empty()) return;
    CPackFile file;
    if (!file.Open(name)) return;
    g_messageText = ReadAll(file);
}

void FreeScenarioMessages() { g_messageText.reset(); }

std::optional<std::span<const std::uint8_t>> ScenarioMessageText() {
    if (!g_messageText) return std::nullopt;
    // The span points into the buffer and dangles after the next load, free or replacement.
    return std::span<const std::uint8_t>(*g_messageText);
}

void SetScenarioMessageText(std::span<const std::uint8_t> text) {
    // The copy is built before the old buffer goes, so text may be a view of the current one.
    g_messageText = std::vector<std::uint8_t>(text.begin(), text.end());
}
