// Shared set-up of the save tests: tables at their start values, notices recorded instead of
// shown, and a scratch folder for files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Random.h"
#include "campaign/SaveBody.h"
#include "campaign/SaveImage.h"
#include "campaign/SaveNotice.h"

namespace savetest {

// Every table of the image in its encoded form, to compare states whole.
inline std::vector<std::uint8_t> TablesSnapshot() { return rec::Encode(*CaptureSaveBody()); }

// Changes at least one value in every table of the image and the generator state.
inline void ChangeEveryTable() {
    FreeTripleCount = 7;
    CurrentPlace = 3;
    g_saveReservedWord50 = -5;
    CurrentScenario = 126;
    g_saveReservedWord55 = 0x12345678;
    g_savedBattleTurn = 42;
    g_randomState = 0x4321;
    StockTable.weapons[2] = 3;
    StockTable.growthItemSupply[63] = 1;
    CharacterTable[1].levels[0] = 20;
    CharacterTable[254].face = 77;
    KnightUnitTable[1].machineType = 11;
    KnightUnitTable[64].magic[21] = 58;
    SortiePairTable[0] = {1, 17};
    g_reservedTable3[16].word = 0xABCD;
    g_reservedTable14[33].d = 0x1357;
    g_reservedTable32[16][31] = 0x99;
    SquadTable[1].members[15] = 36;
    BattleUnitTable[255].hp = 999;
    ScenarioProgressTable[3].state = kScenarioWon;
    MissionTable[16].arrivalPoints[15].y = -1;
    PlaceTable[255].pictureNumber = 200;
    EventFlagTable[64].counter2 = 0xFFFF;
    DomainTable[2] = 250;
    WinTable[128] = 0xDEADBEEF;
}

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSaveBodyTables();
        g_randomState = 1;
        g_stockRefillSeed = 1;
        SetSaveNoticeHandler([this](const SaveNotice& n) { notices.push_back(n); });
    }
    void TearDown() override {
        SetSaveNoticeHandler({});
        ResetSaveBodyTables();
        g_randomState = 1;
        g_stockRefillSeed = 1;
    }

    std::vector<int> NoticeNumbers() const {
        std::vector<int> numbers;
        for (const SaveNotice& n : notices) {
            numbers.push_back(n.textNumber);
        }
        return numbers;
    }

    std::vector<SaveNotice> notices;
};

// A new empty folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vrx-save-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a scratch folder";
        }
        m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

    // The names of the entries in the folder, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path m_path;
};

}  // namespace savetest
