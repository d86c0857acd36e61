/*
 * Switches a battle's service entries between empty and forwarding to one scenario's hooks. A bind
 * request arrives through the battle services, copies ten function pointers out of the table, runs
 * the init hook and fills nine entries that call back into this object once that hook has answered
 * nonzero. The entries hold the object's address and test no pointer, so they are emptied before
 * the hooks are cleared or the object goes away.
 */
#include "campaign/ScenarioControl.h"

#include "battle/rules/BattleServices.h"
#include "campaign/ScenarioHost.h"

namespace {

constexpr const char* kCannotLoad =
    "\x82\xAA\x83\x8D\x81\x5B\x83\x68\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";  // がロードできません
constexpr const char* kWrongScenarioNumber =
    "\x83\x56\x83\x69\x83\x8A\x83\x49\x94\xD4\x8D\x86\x82\xAA\x88\xD9\x8F\xED\x82\xC5\x82\xB7";  // シナリオ番号が異常です

}  // namespace

// The table is kept by reference and must outlive this object; the default one is a static that
// lasts until program exit.
ScenarioControl::ScenarioControl(MainWindow* mainWindow, const ScenarioHookTable& table)
    : m_mainWindow(mainWindow), m_table(table) {
    TheBattleServices().bindScenarioHooks = [this](int scenario) { return BindScenarioHooks(scenario); };
}

ScenarioControl::~ScenarioControl() {
    EmptyServices();
    TheBattleServices().bindScenarioHooks = nullptr;
}

std::string ScenarioControl::MissingHooksNotice(int scenario) {
    // The module name carries the number's last two digits.
    char name[] = "scn00.dll";
    // Without the sign change, -7 would give a negative remainder and a character below '0'.
    const int n = scenario < 0 ? -scenario : scenario;
    // For 123 the digits are 12 % 10 = 2 and 123 % 10 = 3, giving scn23.dll.
    name[3] = static_cast<char>('0' + n / 10 % 10);
    name[4] = static_cast<char>('0' + n % 10);
    return std::string(name) + kCannotLoad;
}

int ScenarioControl::BindScenarioHooks(int scenario) {
    // Emptied first, so that a failed bind leaves no entry calling a null hook.
    EmptyServices();
    m_targetPointHook = HookEntry(m_table.targetPoint, scenario);
    m_cellCommandHook = HookEntry(m_table.cellCommand, scenario);
    m_battleEndHook = HookEntry(m_table.battleEnd, scenario);
    m_unitCommandHook = HookEntry(m_table.unitCommand, scenario);
    m_obstacleHook = HookEntry(m_table.obstacle, scenario);
    m_enemyPhaseHook = HookEntry(m_table.enemyPhase, scenario);
    m_playerPhaseHook = HookEntry(m_table.playerPhase, scenario);
    m_battleStartHook = HookEntry(m_table.battleStart, scenario);
    m_commandTextHook = HookEntry(m_table.commandText, scenario);
    m_initHook = HookEntry(m_table.init, scenario);
    // Tested before the init hook is called, since HookEntry gives null outside 0-4 and for unset
    // columns.
    if (!AllBound()) {
        TheScenarioHost().ShowNotice(MissingHooksNotice(scenario));
        Unbind();
        return 0;
    }
    const int number = m_initHook(m_mainWindow);
    // 0 means failure here, so scenario 0 cannot bind even if its init hook answers its own
    // number.
    if (number == 0) {
        Unbind();
        return 0;
    }
    if (number != scenario) TheScenarioHost().ShowNotice(kWrongScenarioNumber);
    FillServices();
    return 1;
}

void ScenarioControl::OnClose() {
    // The bind entry stays, so a later battle can bind again.
    EmptyServices();
    Unbind();
}

void ScenarioControl::Unbind() {
    m_targetPointHook = nullptr;
    m_cellCommandHook = nullptr;
    m_battleEndHook = nullptr;
    m_unitCommandHook = nullptr;
    m_obstacleHook = nullptr;
    m_enemyPhaseHook = nullptr;
    m_playerPhaseHook = nullptr;
    m_battleStartHook = nullptr;
    m_commandTextHook = nullptr;
    m_initHook = nullptr;
}

bool ScenarioControl::AllBound() const {
    return m_targetPointHook && m_cellCommandHook && m_battleEndHook && m_unitCommandHook && m_obstacleHook &&
           m_enemyPhaseHook && m_playerPhaseHook && m_battleStartHook && m_commandTextHook && m_initHook;
}

// The entries call the hooks bound now; a later bind or an unbind changes what they reach.
void ScenarioControl::FillServices() {
    // The init hook gets no entry, as BindScenarioHooks calls it directly.
    BattleServices& s = TheBattleServices();
    s.battleStartHook = [this] { return m_battleStartHook(); };
    s.playerPhaseHook = [this] { return static_cast<int>(m_playerPhaseHook()); };
    s.enemyPhaseHook = [this] { return static_cast<int>(m_enemyPhaseHook()); };
    s.obstacleHook = [this](plat::POINT cell) { return static_cast<int>(m_obstacleHook(cell)); };
    s.battleEndHook = [this](int retreat) { return static_cast<int>(m_battleEndHook(retreat)); };
    s.commandTextHook = [this](UnitRecord* unit) { return m_commandTextHook(unit); };
    s.unitCommandHook = [this](UnitRecord* unit) { return static_cast<int>(m_unitCommandHook(unit)); };
    s.cellCommandHook = [this](UnitRecord* unit, int x, int y, int stage) {
        return static_cast<int>(m_cellCommandHook(unit, x, y, stage));
    };
    s.targetPointHook = [this](plat::POINT* out, int list, int index) { return m_targetPointHook(out, list, index); };
}

void ScenarioControl::EmptyServices() {
    // Clears just what FillServices sets; the bind, sortie and unit-destroyed entries are left
    // alone.
    BattleServices& s = TheBattleServices();
    s.battleStartHook = nullptr;
    s.playerPhaseHook = nullptr;
    s.enemyPhaseHook = nullptr;
    s.obstacleHook = nullptr;
    s.battleEndHook = nullptr;
    s.commandTextHook = nullptr;
    s.unitCommandHook = nullptr;
    s.cellCommandHook = nullptr;
    s.targetPointHook = nullptr;
}
