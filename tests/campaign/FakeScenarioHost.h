// A scenario host for tests: records what the scenario code shows and does, and answers its
// battle questions from a small hand-made battle (units on cells, gates with durability, a turn).
// Installed for its lifetime.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "campaign/EventMessages.h"
#include "campaign/ScenarioHost.h"
#include "media/MessageText.h"
#include "party/tables/SquadTable.h"

namespace scenariotest {

struct ShownMessage {
    std::string text;
    int kind = 0;
    int character = 0;
    int height = 0;
    std::string name;
};

class FakeScenarioHost : public ScenarioHost {
public:
    FakeScenarioHost() { m_previous = SetScenarioHost(this); }
    ~FakeScenarioHost() override { SetScenarioHost(m_previous); }
    FakeScenarioHost(const FakeScenarioHost&) = delete;
    FakeScenarioHost& operator=(const FakeScenarioHost&) = delete;

    void ShowNotice(const std::string& text) override { notices.push_back(text); }
    int ShowMessage(const std::string& text, int kind, int character, int height, const std::string& name) override {
        messages.push_back({text, kind, character, height, name});
        log.push_back("message");
        if (!messageResults.empty()) {
            const int r = messageResults.front();
            messageResults.erase(messageResults.begin());
            return r;
        }
        return 1;
    }
    // "text <n>" unless the test gave the number a text of its own, or with realTexts the
    // message file's text.
    std::string MessageText(int number) override {
        if (realTexts) return GetMessageText(number);
        const auto it = texts.find(number);
        return it != texts.end() ? it->second : "text " + std::to_string(number);
    }
    void PumpSound() override { ++pumps; }
    // Recorded; with playEvents the real event message player runs on this host too.
    int PlayEvent(int event, UnitRecord* unit) override {
        events.push_back({event, unit});
        log.push_back("event " + std::to_string(event));
        return playEvents ? PlayEventMessages(event, 0, unit) : 1;
    }

    int IsUnitNumberOnMap(int unit) override { return onMap.count(unit) != 0 ? 1 : 0; }
    int CheckSortieSquads(int highestUnit, int flag) override {
        sortieChecks.emplace_back(highestUnit, flag);
        return beaten ? 1 : 0;
    }
    // The lowest nonzero member of the squad row, whatever the type.
    int LowestUnitInSquad(int squad, int type) override {
        lowestUnitCalls.emplace_back(squad, type);
        int lowest = 0;
        for (std::uint8_t unit : SquadTable[static_cast<std::size_t>(squad)].members) {
            if (unit != 0 && (lowest == 0 || unit < lowest)) lowest = unit;
        }
        return lowest;
    }
    int UnitAtCell(int x, int y) override {
        const auto it = units.find({x, y});
        return it != units.end() ? it->second : 0;
    }
    int TurnNumber() override { return turn; }
    // Plain square-grid steps: right, down-right, down-left, left, up-left, up-right.
    plat::POINT Neighbour(plat::POINT cell, int direction) override {
        static constexpr int dx[6] = {1, 1, 0, -1, -1, 0};
        static constexpr int dy[6] = {0, 1, 1, 0, -1, -1};
        neighbourCalls.push_back({cell, direction});
        return {cell.x + dx[direction % 6], cell.y + dy[direction % 6]};
    }
    int ObstacleDurability(plat::POINT cell) override {
        const auto it = gates.find({cell.x, cell.y});
        return it != gates.end() ? it->second : 0;
    }
    void SetObstacleDurability(plat::POINT cell, std::uint8_t durability) override {
        gates[{cell.x, cell.y}] = durability;
        log.push_back("durability " + Cell(cell) + " " + std::to_string(durability));
    }
    void ScrollToCell(plat::POINT cell) override { log.push_back("scroll " + Cell(cell)); }
    void Wait(int ms) override { log.push_back("wait " + std::to_string(ms)); }
    void PlayAnimation(int id, plat::POINT cell) override {
        log.push_back("animation " + std::to_string(id) + " " + Cell(cell));
    }
    void WaitAnimations() override { log.push_back("wait animations"); }
    void MarkObjectsDirty() override { log.push_back("objects dirty"); }

    static std::string Cell(plat::POINT c) { return "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")"; }

    struct NeighbourCall {
        plat::POINT cell;
        int direction;
    };

    struct PlayedEvent {
        int event;
        UnitRecord* unit;
    };

    std::vector<std::string> notices;
    std::vector<PlayedEvent> events;
    bool playEvents = false;
    std::vector<std::pair<int, int>> lowestUnitCalls;
    std::vector<ShownMessage> messages;
    std::vector<int> messageResults;  // answers of the next message windows, then 1
    std::map<int, std::string> texts;
    bool realTexts = false;
    int pumps = 0;

    std::map<int, int> onMap;  // unit numbers on the map (value unused)
    bool beaten = false;
    std::vector<std::pair<int, int>> sortieChecks;
    std::map<std::pair<int, int>, int> units;  // cell -> unit number
    int turn = 1;
    std::map<std::pair<int, int>, int> gates;  // cell -> obstacle durability
    std::vector<NeighbourCall> neighbourCalls;
    std::vector<std::string> log;  // battle actions and windows, in order

    // Forgets what was recorded (the answers and the battle stay), freeing what the records
    // held: a fuzz target calls it after every input, so nothing grows from run to run.
    void ClearRecords() {
        notices = {};
        events = {};
        lowestUnitCalls = {};
        messages = {};
        sortieChecks = {};
        neighbourCalls = {};
        log = {};
    }

private:
    ScenarioHost* m_previous = nullptr;
};

}  // namespace scenariotest
