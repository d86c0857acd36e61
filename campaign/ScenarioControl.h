// The scenario control of a battle: the ten hooks of the current scenario, bound from the hook
// table when the tactical map is loaded, and called by the battle rules, the player's commands
// and the enemy AI through the battle services. The hooks are built into the program, so there
// is no module to load. While it exists it answers the battle services' bind entry; once a bind
// succeeded it fills their hook entries, and its destruction empties them again.
#pragma once

#include <cstdint>
#include <string>

#include "campaign/ScenarioHookTable.h"

class MainWindow;

class ScenarioControl {
public:
    explicit ScenarioControl(MainWindow* mainWindow, const ScenarioHookTable& table = BuiltInScenarioHooks());
    ~ScenarioControl();
    ScenarioControl(const ScenarioControl&) = delete;
    ScenarioControl& operator=(const ScenarioControl&) = delete;

    // Binds the hooks of scenario n. 1 when they are usable; 0 when one is missing (after the
    // notice naming the scenario's module) or when the init hook answers 0 (silently). An init
    // hook answering another scenario's number is noticed, and the hooks are used anyway. A
    // number past the table has no hooks.
    int BindScenarioHooks(int scenario);

    // The battle ends: the hooks are unbound.
    void OnClose();

    // The notice of a scenario whose hooks are missing: "scn%02d.dll" + "がロードできません".
    static std::string MissingHooksNotice(int scenario);

    // The bound hooks, null while unbound.
    TargetPointHookFn m_targetPointHook = nullptr;
    CellCommandHookFn m_cellCommandHook = nullptr;
    BattleEndHookFn m_battleEndHook = nullptr;
    UnitCommandHookFn m_unitCommandHook = nullptr;
    ObstacleHookFn m_obstacleHook = nullptr;
    PhaseHookFn m_enemyPhaseHook = nullptr;
    PhaseHookFn m_playerPhaseHook = nullptr;
    BattleStartHookFn m_battleStartHook = nullptr;
    CommandTextHookFn m_commandTextHook = nullptr;
    InitHookFn m_initHook = nullptr;

private:
    void Unbind();
    bool AllBound() const;
    void FillServices();
    void EmptyServices();

    MainWindow* m_mainWindow;
    const ScenarioHookTable& m_table;
};
