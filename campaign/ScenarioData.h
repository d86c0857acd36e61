// The data a scenario starts with: its initial tables from "initdata\Data%03d.dat" (squads,
// battle units and the squads' arrival settings) and its event message text
// "data\M%02d_mes.txt", kept whole in memory for the event message player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "battle/rules/UnitTables.h"
#include "campaign/tables/MissionTable.h"
#include "party/tables/SquadTable.h"
#include "platform/RecordCodec.h"

// The initial data file: three table images back to back, no header.
struct ScenarioInitImage {
    static constexpr std::size_t kWireSize = 88720;

    SquadRows squads = {};      // 0
    BattleUnitRows units = {};  // 2304
    MissionRows missions = {};  // 86272

    template <class V, class R>
    static constexpr void Fields(V& v, R& r) {
        v(r.squads);
        v(r.units);
        v(r.missions);
    }
};
static_assert(rec::CountedSize<ScenarioInitImage>() == ScenarioInitImage::kWireSize);

// Free-action scenarios from this number on keep their battle units and mission rows.
inline constexpr int kFirstFreeActionScenario = 126;

// "initdata\Data%03d.dat" for a scenario number.
std::string ScenarioInitDataName(int scenario);

// Loads the initial data of CurrentScenario: SquadTable always, BattleUnitTable and MissionTable
// below the free-action scenarios, then recounts FreeTripleCount. 1 when the file was found
// and taken; 0 when it is missing (silently: the caller tells the player) or is not exactly
// the size of the image (after the notice "Scenario Initialize data is broken"); on 0 no table
// is changed.
int LoadScenarioInitData();

// The message file number of a scenario (0-19 and 22-43 themselves, 20 and 21 the file 20,
// 39 the file 33, 40 the file 34); none for a number outside 0-43.
std::optional<int> ScenarioMessageFileNumber(int scenario);

// "data\M%02d_mes.txt" of a scenario, or "" when it has no message file.
std::string ScenarioMessageFileName(int scenario);

// Frees the current message text, then reads the message file of CurrentScenario whole; a
// scenario without one, or a file that is not found, leaves no text.
void LoadScenarioMessages();

// Frees the message text (the main window's close).
void FreeScenarioMessages();

// The loaded message text as read (not terminated); nullopt when there is none.
std::optional<std::span<const std::uint8_t>> ScenarioMessageText();

// Replaces the message text by the given bytes (the event message tests and fuzzing).
void SetScenarioMessageText(std::span<const std::uint8_t> text);
