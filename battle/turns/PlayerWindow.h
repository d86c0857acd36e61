// The player's turn of a battle: a hidden window that announces the turn, turns a click on one of
// the player's units into that unit's command menu, keeps the chosen command pending while the
// player picks a target cell on the battle map, hands the target click (or a cancelling right
// click) to the command's handler and ends the phase when the player ends the turn.
//
// The commands' handlers are members, one file per area: the turn, the menu and the clicks
// (PlayerWindow.cpp, PlayerCommands.cpp), moves and attacks (PlayerMoveAttack.cpp), the other unit
// actions (PlayerUnitActions.cpp). Magic, combat options and the weapon screens are reached
// through PlayerTurnServices (PlayerTurnServices.h), which their own code fills.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/rules/CellList.h"
#include "battle/rules/MoveCostMap.h"
#include "battle/turns/AimSupport.h"
#include "battle/turns/HiddenBattleWindow.h"
#include "platform/Types.h"

class GameControl;
class MagicAim;
class OptionAim;
struct MagicRecord;
struct UnitRecord;
struct WeaponSlot;

// The command ids of the unit command menu.
namespace command {
inline constexpr std::uint16_t kCombatMove = 1000;
inline constexpr std::uint16_t kPatrolMove = 1001;
inline constexpr std::uint16_t kAlertMove = 1002;
inline constexpr std::uint16_t kFlightMove = 1003;
inline constexpr std::uint16_t kAttack = 1004;
inline constexpr std::uint16_t kReleaseDistortion = 1005;
inline constexpr std::uint16_t kMagic = 1006;
inline constexpr std::uint16_t kCombatOption = 1007;
inline constexpr std::uint16_t kHide = 1008;
inline constexpr std::uint16_t kDetect = 1009;
inline constexpr std::uint16_t kHeal = 1010;
inline constexpr std::uint16_t kHandOver = 1013;
inline constexpr std::uint16_t kChangeWeapons = 1014;
inline constexpr std::uint16_t kScenario = 1016;

inline bool IsMove(int id) { return id >= kCombatMove && id <= kFlightMove; }
}  // namespace command

// The three lists of the command menu: texts (Shift-JIS), ids and the band tint of each row
// (0x00RRGGBB as the list menu reads it, or null for none).
struct CommandList {
    std::vector<std::string> names;
    std::vector<std::uint16_t> ids;
    std::vector<std::unique_ptr<std::uint32_t>> colours;
};

class PlayerWindow : public HiddenBattleWindow {
public:
    PlayerWindow() : HiddenBattleWindow("PlayerWindow") {}

    // ---- the turn, the menu and the clicks (PlayerWindow.cpp, PlayerCommands.cpp)
    // Phase 4 begins: minimap and status panel drawn, the turn announced, the map's buttons put
    // back; the phase runs until EndPhase.
    void StartTurn();
    // Ends the phase when it is running and no command waits: 50002 to the battle controller.
    void EndPhase();
    // A left click on a map cell in the player's phase: without a pending command the unit
    // there gets its command menu (own or controlled units not fully blocked); with one, the
    // click goes to the command (detection takes any cell, the others only marked cells).
    void OnMapClick(int x, int y, int flags, int column, int row);
    // A right click on a map cell while a command is pending: the command's cancel step. During
    // a running move it only asks the move to stop; the move's caller ends the command.
    void OnRightClick(int x, int y, int flags, int column, int row);
    // The unit's command menu at the point (-1, -1: at the cursor); a choice runs the command.
    void OpenCommandMenu(plat::POINT point, UnitRecord& unit);
    // The commands the unit is offered, in menu order.
    void BuildCommandList(UnitRecord& unit, CommandList& list) const;
    // Runs the command chosen for `unit` (the member).
    void ExecuteCommand(int id);

    // ---- moves and attacks (PlayerMoveAttack.cpp)
    // Move kinds 0-3 (combat, patrol, alert, flight): the reachable cells marked and shown in
    // the range layer; none ends the command.
    void PrepareMove(UnitRecord& unit, int kind);
    // The move to a marked cell (confirm 1), or the cancel (confirm 0). The move command goes on
    // with fresh marks while the unit can move again.
    void MoveTo(UnitRecord& unit, plat::POINT cell, int confirm);
    // The weapon picker, then the weapon's target cells marked.
    void PrepareAttack(UnitRecord& unit);
    // The attack at a marked cell (confirm 1) or the cancel (confirm 0). The attack command goes
    // on with fresh targets while AP and ammunition allow another shot.
    void AttackAt(UnitRecord& unit, WeaponSlot& slot, plat::POINT cell, int confirm);

    // ---- the other unit actions (PlayerUnitActions.cpp)
    void ReleaseDistortion(UnitRecord& unit);
    void Hide(UnitRecord& unit);
    void PrepareDetect(UnitRecord& unit);
    void Detect(UnitRecord& unit);
    void Heal(UnitRecord& unit);
    void PrepareHandOver(UnitRecord& unit);
    void HandOver(UnitRecord& unit, plat::POINT cell, int confirm);
    void ChangeWeapons(UnitRecord& unit);

    // The AP of a fixed-cost action (hide, detection) on the unit's cell: 3, 6 on cell effect
    // 26, 1 on 27.
    static int FixedActionCost(const UnitRecord& unit);
    // The AP of healing: 3 x the machine's repair value, doubled on effect 26, halved on 27, at
    // least 3.
    static int HealCost(const UnitRecord& unit);
    // Spends AP: a cost above the unit's AP leaves 0.
    static void SpendAp(UnitRecord& unit, int cost);

    // ---- magic and combat options (PlayerWindowMagic.cpp, PlayerWindowOptions.cpp; the rules
    // of each step are MagicAim's and OptionAim's)
    // The spell picked and the cells it may be aimed at marked; a spell without targets is cast,
    // or cancelled, at once.
    void PrepareMagic(UnitRecord& unit);
    std::unique_ptr<CCellList> PrepareMagicTargets(int kind, UnitRecord& unit, const MagicRecord& record,
                                                   const WeaponSlot* item, int& pickCount, int& confirmed);
    // 1 when the aim is complete and the spell is to be cast.
    int SelectMagicTarget(int kind, UnitRecord& unit, const MagicRecord& record, const WeaponSlot* item, int x, int y);
    // 1 when CastMagic is to follow now with `confirmed` (0 cancels).
    int OnMagicRightClick(int kind, UnitRecord& unit, int& confirmed);
    void CastMagic(UnitRecord& unit, const MagicRecord& record, int x, int y, int confirmed);
    // The weapon and the option picked and the cells the option may be aimed at marked.
    void PrepareCombatOption(UnitRecord& unit);
    std::unique_ptr<CCellList> PrepareOptionTargets(int id, UnitRecord& unit, WeaponSlot& slot, int& pickCount);
    int SelectOptionTarget(int id, UnitRecord& unit, int x, int y);
    int OnOptionRightClick(int id, int& confirmed);
    void UseCombatOption(UnitRecord& unit, int id, int x, int y, int confirmed);
    // A click (right 0) or a right click (right 1) while the magic or the option command waits.
    void AimClick(int command, plat::POINT cell, int right);
    // The counters on the cells a spell has picked.
    CellCounters pickCounters;

    int phaseActive = 0;
    int pickCount = 0;    // points picked so far by a spell that takes several
    int optionIndex = 0;  // chosen combat option: 0-5 an option slot, 100 + n an item
    int slotIndex = 0;    // chosen weapon slot 0-7 (a spell's slot for magic)
    std::unique_ptr<MoveCostMap> moveCosts;
    std::unique_ptr<CCellList> pickedCells;
    std::unique_ptr<CCellList> areaCells;
    std::unique_ptr<CCellList> targetCells;
    std::uint16_t pendingCommand = 0;
    UnitRecord* unit = nullptr;  // the unit whose menu was last used

    // True while a move walks (MoveUnit pumps messages, so clicks arrive meanwhile).
    bool MoveRunning() const { return m_moveRunning; }

protected:
    void OnClose() override;

private:
    MagicAim SpellAim(GameControl& control);
    OptionAim CombatOptionAim(GameControl& control);
    void OptionClick(UnitRecord& unit, plat::POINT cell, int right);
    // A click (right: 1 for the right button) handed to the magic or option command through the
    // aim services; without them the command ends.
    void CommandClick(plat::POINT cell, int right);
    // The scenario's own command: the end code of its start or target hook carried out.
    void FinishScenarioCommand(int result, bool fromStart);
    // The unit's panel shown again (after an action changed what it shows).
    void ReshowUnit(UnitRecord& unit) const;
    // Clears the highlight mark of every cell and the range layer.
    static void ClearAllMarks();
    // The unit's target cells of the weapon slot marked, or the attack ended when there are none.
    void MarkWeaponTargets(UnitRecord& unit);

    bool m_moveRunning = false;
    bool m_cancelMove = false;  // a right click came while the move ran
};
