// The scenario's host for battles of the sample data in tests: the event messages are written
// down instead of shown (they would wait for the player's click); everything else goes to the
// game's own host.
#pragma once

#include <string>
#include <vector>

#include "campaign/ScenarioHost.h"

namespace testsupport {

class EventRecordingHost final : public ScenarioHost {
public:
    explicit EventRecordingHost(ScenarioHost& game) : m_game(game) { m_previous = SetScenarioHost(this); }
    ~EventRecordingHost() override { SetScenarioHost(m_previous); }

    void ShowNotice(const std::string&) override {}
    int ShowMessage(const std::string&, int, int, int, const std::string&) override { return 0; }
    std::string MessageText(int number) override { return m_game.MessageText(number); }
    void PumpSound() override { m_game.PumpSound(); }
    int PlayEvent(int event, UnitRecord*) override {
        events.push_back(event);
        return 0;
    }
    int IsUnitNumberOnMap(int unit) override { return m_game.IsUnitNumberOnMap(unit); }
    int CheckSortieSquads(int highest, int flag) override { return m_game.CheckSortieSquads(highest, flag); }
    int LowestUnitInSquad(int squad, int type) override { return m_game.LowestUnitInSquad(squad, type); }
    int UnitAtCell(int x, int y) override { return m_game.UnitAtCell(x, y); }
    int TurnNumber() override { return m_game.TurnNumber(); }
    plat::POINT Neighbour(plat::POINT cell, int direction) override { return m_game.Neighbour(cell, direction); }
    int ObstacleDurability(plat::POINT cell) override { return m_game.ObstacleDurability(cell); }
    void SetObstacleDurability(plat::POINT cell, std::uint8_t d) override { m_game.SetObstacleDurability(cell, d); }
    void ScrollToCell(plat::POINT cell) override { m_game.ScrollToCell(cell); }
    void Wait(int) override {}
    void PlayAnimation(int id, plat::POINT cell) override { m_game.PlayAnimation(id, cell); }
    void WaitAnimations() override { m_game.WaitAnimations(); }
    void MarkObjectsDirty() override { m_game.MarkObjectsDirty(); }

    std::vector<int> events;

private:
    ScenarioHost& m_game;
    ScenarioHost* m_previous = nullptr;
};

}  // namespace testsupport
