// The player's moves and weapon attacks: the reachable cells and the targets marked, the
// questions, the act through the battle controller and the command going on while the unit can
// act again.
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "battle/rules/AttackCost.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleResults.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitRecord.h"
#include "battle/turns/BattlePickers.h"
#include "battle/turns/PlayerTurnServices.h"
#include "battle/turns/PlayerWindow.h"

namespace {

// The look of the reachable cells in the range layer: texture 0, alpha 64, red 0, green 128,
// blue 255, value 0.
constexpr int kMoveRangeTexture = 0;
constexpr std::uint32_t kMoveRangeArgb = 0x400080FFu;
constexpr int kMoveRangeValue = 0;
// Unlimited ammunition.
constexpr std::uint8_t kUnlimited = 31;
// The picker's answer for a cancel.
constexpr int kPickerCancelled = 2;

// "必要AP %d\n実行しますか？"
constexpr char kTextAskMove[] =
    "\x95\x4b\x97\x76\x41\x50\x20\x25\x64\x0a\x8e\xc0\x8d\x73\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48";
// "この地点を攻撃します。\nよろしいですか？"
constexpr char kTextAskAttack[] =
    "\x82\xb1\x82\xcc\x92\x6e\x93\x5f\x82\xf0\x8d\x55\x8c\x82\x82\xb5\x82\xdc\x82\xb7\x81\x42\x0a\x82\xe6\x82\xeb"
    "\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81\x48";

plat::POINT CellOf(const UnitRecord& u) { return plat::POINT{u.cellX, u.cellY}; }

CHexMap HexMap() { return CHexMap(&TheTacticalMap()); }

// Status bytes after a move that end the move command: it can no longer move, or only attack.
constexpr std::uint8_t kStatusNoMove = 1;
constexpr std::uint8_t kStatusNoAttack = 2;

bool MoveCheckOn() { return g_mainWindow == nullptr || g_mainWindow->m_moveCheck != 0; }
bool AttackCheckOn() { return g_mainWindow == nullptr || g_mainWindow->m_attackCheck != 0; }

// The weapon picker of an attack: the weapon slot, or -1.
int ChooseAttackWeapon(UnitRecord& u) {
    if (const auto& choose = ThePlayerTurnServices().chooseAttackWeapon) return choose(u);
    CAttackSelect picker(&u, nullptr);
    if (picker.Run() == kPickerCancelled || picker.choice <= 0) return -1;
    return picker.choice - 1;
}

}  // namespace

void PlayerWindow::PrepareMove(UnitRecord& u, int kind) {
    moveCosts.reset();
    GameControl* control = RunningGameControl();
    if (control == nullptr || !BattleUnits().IsOnMap(u)) {
        pendingCommand = 0;
        return;
    }
    moveCosts = control->ComputeMoveCosts(u, kind);
    const BattleServices& s = TheBattleServices();
    if (s.clearRangeLayer) s.clearRangeLayer();
    if (s.setRangeLayerLook) s.setRangeLayerLook(kMoveRangeTexture, kMoveRangeArgb, kMoveRangeValue);
    bool any = false;
    TacticalMap& map = TheTacticalMap();
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const MoveCostEntry* entry = moveCosts ? moveCosts->Entry(x, y) : nullptr;
            const std::uint8_t reachable = entry != nullptr && entry->cost != 0 ? entry->state : 0;
            if (CellState* state = map.StateAt(x, y)) state->mark = reachable;
            if (reachable != 0) {
                any = true;
                if (s.addRangeCell) s.addRangeCell(x, y);
            }
        }
    }
    if (!any) {
        moveCosts.reset();
        pendingCommand = 0;
    }
}

void PlayerWindow::MoveTo(UnitRecord& u, plat::POINT cell, int confirm) {
    const int kind = pendingCommand - command::kCombatMove;
    if (confirm != 0 && moveCosts && CHexMap::Distance(CellOf(u), cell) > 1 && MoveCheckOn()) {
        if (playerturn::Ask(playerturn::Format(kTextAskMove, moveCosts->CostAt(cell.x, cell.y))) != playerturn::kYes) {
            return;  // the command stays pending with its marks
        }
    }
    ClearAllMarks();
    MoveResult result;
    GameControl* control = RunningGameControl();
    if (confirm != 0 && moveCosts && control != nullptr) {
        // The move pumps messages at every step: a right click meanwhile only asks it to stop,
        // and the cost map stays with the move until it has returned.
        m_moveRunning = true;
        m_cancelMove = false;
        control->MoveUnit(u, kind, cell, *moveCosts, &result);
        m_moveRunning = false;
    }
    moveCosts.reset();
    const bool cancelled = m_cancelMove;
    m_cancelMove = false;
    // The fourth flag of the result says the move was stopped; a web then holds the unit.
    const bool goesOn = confirm != 0 && !cancelled && BattleUnits().IsOnMap(u) && u.blockMask != kStatusNoMove &&
                        u.blockMask != kStatusNoAttack && !(result.reacted != 0 && u.webTurns != 0);
    if (goesOn) {
        PrepareMove(u, kind);
    } else {
        pendingCommand = 0;
    }
}

void PlayerWindow::MarkWeaponTargets(UnitRecord& u) {
    targetCells.reset();
    GameControl* control = RunningGameControl();
    if (control != nullptr && slotIndex >= 0 && slotIndex < UnitRecord::kWeaponSlots) {
        targetCells = control->GetWeaponTargets(u, u.weapons[static_cast<std::size_t>(slotIndex)]);
    }
    if (!targetCells || targetCells->IsEmpty()) {
        targetCells.reset();
        pendingCommand = 0;
        slotIndex = 0;
        return;
    }
    HexMap().MarkCells(*targetCells, kMarkRed);
}

void PlayerWindow::PrepareAttack(UnitRecord& u) {
    const int slot = ChooseAttackWeapon(u);
    if (slot < 0) {
        pendingCommand = 0;
        return;
    }
    slotIndex = slot;
    MarkWeaponTargets(u);
}

void PlayerWindow::AttackAt(UnitRecord& u, WeaponSlot& slot, plat::POINT cell, int confirm) {
    const int cost = GetAttackCost(u, &slot, CHexMap::Distance(CellOf(u), cell));
    const CHexMap hexMap = HexMap();
    if (confirm == 0) {
        if (targetCells) hexMap.ClearMarks(*targetCells);
        targetCells.reset();
        pendingCommand = 0;
        return;
    }
    GameControl* control = RunningGameControl();
    if (control == nullptr) return;
    const CUnitData& units = BattleUnits();
    std::unique_ptr<CCellList> area = control->GetWeaponAreaCells(&u, units.WeaponOf(slot.weapon), cell.x, cell.y);
    if (!area) area = std::make_unique<CCellList>();
    if (targetCells) hexMap.ClearMarks(*targetCells);
    hexMap.MarkCells(*area, kMarkRed);
    const bool shortAp = cost > u.ap;
    bool go = !shortAp;
    if (shortAp) {
        playerturn::NoticeShortAp(cost - u.ap);
    } else if (AttackCheckOn()) {
        go = playerturn::Ask(kTextAskAttack) == playerturn::kYes;
    }
    hexMap.ClearMarks(*area);
    if (!go) {
        if (targetCells) hexMap.MarkCells(*targetCells, kMarkRed);
        return;  // the attack stays pending
    }
    u.statue = 0;
    bool first = true;
    for (const CellRecord* c : area->Records()) {
        control->AttackCell(u, slotIndex, plat::POINT{c->x, c->y}, first ? 1 : 0);
        first = false;
    }
    if (const auto& wait = TheBattleServices().waitAllAnimations) wait();
    area.reset();
    // No floor in the rule would make an empty weapon's 0 wrap to 255 rounds.
    if (slot.ammunition != kUnlimited && slot.ammunition > 0) --slot.ammunition;
    units.ResetAfterAction(u, 0);
    SpendAp(u, cost);
    const BattleServices& s = TheBattleServices();
    if (s.showStatusPanel) s.showStatusPanel();
    if (s.redrawMinimap) s.redrawMinimap(1);
    control->ReactionFire(u, 0);
    targetCells.reset();
    if (units.IsOnMap(u) && u.ap >= cost && slot.ammunition != 0) {
        MarkWeaponTargets(u);
    } else {
        pendingCommand = 0;
    }
}

void PlayerWindow::SpendAp(UnitRecord& u, int cost) {
    u.ap = cost >= u.ap ? 0 : static_cast<std::uint8_t>(u.ap - cost);
}
