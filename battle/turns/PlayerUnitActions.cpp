// The player's unit actions besides moves and attacks: releasing a distortion, hiding, detection,
// healing, handing weapons over to an adjacent ally and changing weapons.
#include <algorithm>

#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitRecord.h"
#include "battle/turns/PlayerTurnServices.h"
#include "battle/turns/PlayerWindow.h"
#include "party/tables/MachineTable.h"

namespace {

// Effect types of the unit's own cell that change the AP price of its actions.
constexpr int kEffectDoubleCost = 26;
constexpr int kEffectHalfCost = 27;
constexpr int kFixedCost = 3;
constexpr int kLeastHealCost = 3;
constexpr int kHealAnimation = 99;
// From this machineClass upwards an ally is left out of the hand-over.
constexpr int kClassNoExchange = 3;

// "ﾃﾞｨｽﾄｰｼｮﾝを解除します。@$c"
constexpr char kTextAskRelease[] =
    "\xc3\xde\xa8\xbd\xc4\xb0\xbc\xae\xdd\x82\xf0\x89\xf0\x8f\x9c\x82\xb5\x82\xdc\x82\xb7\x81\x42\x40\x24\x63";
// "隠蔽後の防御効果 %d\n消費AP %d\n隠蔽しますか？"
constexpr char kTextAskHide[] =
    "\x89\x42\x95\xc1\x8c\xe3\x82\xcc\x96\x68\x8c\xe4\x8c\xf8\x89\xca\x20\x25\x64\x0a\x8f\xc1\x94\xef\x41\x50\x20\x25"
    "\x64\x0a\x89\x42\x95\xc1\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48";
// "看破を実行します 消費AP( %d )"
constexpr char kTextAskDetect[] =
    "\x8a\xc5\x94\x6a\x82\xf0\x8e\xc0\x8d\x73\x82\xb5\x82\xdc\x82\xb7\x20\x8f\xc1\x94\xef\x41\x50\x28\x20\x25\x64\x20"
    "\x29";
// "敵ユニットを発見@$c"
constexpr char kTextEnemyFound[] = "\x93\x47\x83\x86\x83\x6a\x83\x62\x83\x67\x82\xf0\x94\xad\x8c\xa9\x40\x24\x63";
// "治癒 %dAP\n回復予想%dポイント\n実行しますか?"
constexpr char kTextAskHeal[] =
    "\x8e\xa1\x96\xfc\x20\x25\x64\x41\x50\x0a\x89\xf1\x95\x9c\x97\x5c\x91\x7a\x25\x64\x83\x7c\x83\x43\x83\x93\x83\x67"
    "\x0a\x8e\xc0\x8d\x73\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x3f";

// A cell without state counts as effect 0, which matches neither price effect, so the normal cost
// applies.
int CellEffectOf(const UnitRecord& u) {
    const CellState* state = TheTacticalMap().StateAt(u.cellX, u.cellY);
    return state != nullptr ? state->effectType & 0xFF : 0;
}

int CoverOf(const UnitRecord& u) {
    const CellState* state = TheTacticalMap().StateAt(u.cellX, u.cellY);
    return state != nullptr ? state->coverBonus & 0xFF : 0;
}

CHexMap HexMap() { return CHexMap(&TheTacticalMap()); }

void ShowStatusPanel() {
    if (const auto& show = TheBattleServices().showStatusPanel) show();
}

// The unit's detection area: its sight as if it stood watching.
std::unique_ptr<CCellList> DetectionArea(GameControl& control, UnitRecord& u) {
    // The flag is only borrowed: the old value goes back after the computation, so preparing a
    // detection that is then cancelled does not leave the unit watching. Detect sets the flag for
    // good once the player has agreed.
    const std::int32_t watching = u.watching;
    u.watching = 1;
    std::unique_ptr<CCellList> area = control.ComputeSightArea(u, 1);
    u.watching = watching;
    return area;
}

}  // namespace

// The price of hiding and of detection: normally 3 AP, 6 on a doubling cell, and 1 on a halving
// cell, which is 3 / 2 rounded down.
int PlayerWindow::FixedActionCost(const UnitRecord& u) {
    switch (CellEffectOf(u)) {
        case kEffectDoubleCost: return 2 * kFixedCost;
        case kEffectHalfCost: return 1;
        default: return kFixedCost;
    }
}

// The price grows with ValueTypeParts2 and is bounded below after the cell effect. A value of 4
// costs 12 AP, 24 on a doubling cell and 6 on a halving one; a value of 1 on a halving cell comes
// to 3 / 2 = 1 and is lifted back to 3.
int PlayerWindow::HealCost(const UnitRecord& u) {
    int cost = kFixedCost * BattleUnits().ValueTypeParts2(u);
    const int effect = CellEffectOf(u);
    if (effect == kEffectDoubleCost) cost *= 2;
    if (effect == kEffectHalfCost) cost /= 2;
    return std::max(cost, kLeastHealCost);
}

void PlayerWindow::ReleaseDistortion(UnitRecord& u) {
    if (playerturn::Ask(kTextAskRelease) == playerturn::kYes) {
        u.distortionTurns = 0;
        // Called after the counter is zeroed, so the flags are worked out with the distortion
        // already gone.
        BattleUnits().StatusFlags(u);
    }
    pendingCommand = 0;
}

void PlayerWindow::Hide(UnitRecord& u) {
    const int cost = FixedActionCost(u);
    if (cost > u.ap) {
        playerturn::NoticeShortAp(cost - u.ap);
        return;
    }
    const CUnitData& units = BattleUnits();
    const int v = units.ValueAgiSen(u, 0);
    const int c = CoverOf(u) + 5;
    const int defence = v > 2 * c ? 3 * c : 2 * c + v;
    // The defence figure is only shown to the player; of the two numbers, just the cost is acted
    // on below.
    if (playerturn::Ask(playerturn::Format(kTextAskHide, defence, cost)) != playerturn::kYes) return;
    SpendAp(u, cost);
    if (GameControl* control = RunningGameControl()) control->RefreshFindState(u);
    u.concealed = 1;
    units.GainExpAgi3(u);
    if (const auto& rebuild = TheBattleServices().rebuildUnitMarkers) rebuild();
}

// On success the area stays in targetCells and the command stays pending until the next map click
// calls Detect. Too little AP, or no running game control, ends the command here, so Detect can
// rely on the AP having been checked.
void PlayerWindow::PrepareDetect(UnitRecord& u) {
    const int cost = FixedActionCost(u);
    GameControl* control = RunningGameControl();
    if (cost > u.ap || control == nullptr) {
        if (cost > u.ap) playerturn::NoticeShortAp(cost - u.ap);
        pendingCommand = 0;
        return;
    }
    targetCells = DetectionArea(*control, u);
}

void PlayerWindow::Detect(UnitRecord& u) {
    const int cost = FixedActionCost(u);
    GameControl* control = RunningGameControl();
    const bool yes = playerturn::Ask(playerturn::Format(kTextAskDetect, cost)) == playerturn::kYes;
    if (yes && control != nullptr && targetCells) {
        SpendAp(u, cost);
        u.watching = 1;
        // The area is handed over to ApplySight and must not be used here afterwards. Only a
        // refusal, or a missing control, reaches the branch below that wipes the marks.
        if (control->ApplySight(u, std::move(targetCells), 1, 1, 1) != 0) ShowNotice(kTextEnemyFound);
        BattleUnits().GainExpSen3(u);
    } else if (targetCells) {
        HexMap().ClearMarks(*targetCells);
    }
    targetCells.reset();
    pendingCommand = 0;
}

void PlayerWindow::Heal(UnitRecord& u) {
    const int cost = HealCost(u);
    const CUnitData& units = BattleUnits();
    // The forecast leaves out the random part added later, so the player is told slightly less
    // than the unit can gain.
    const int expected = units.ValuePieWis(u) / 10;
    if (cost > u.ap) {
        playerturn::NoticeShortAp(cost - u.ap);
        pendingCommand = 0;
        return;
    }
    if (playerturn::Ask(playerturn::Format(kTextAskHeal, cost, expected)) == playerturn::kNo) {
        pendingCommand = 0;
        return;
    }
    SpendAp(u, cost);
    // The random part adds 1 to 4 points. With ValuePieWis 57 the forecast is 5 and the gain 6 to
    // 9; a unit at 95 of 100 therefore ends at 100. The sum is kept as an int and capped at maxHp
    // before it is narrowed to 16 bits.
    const int healed = u.hp + expected + static_cast<int>(MainWindow::Random() & 3) + 1;
    u.hp = static_cast<std::uint16_t>(std::min(healed, static_cast<int>(u.maxHp)));
    const BattleServices& s = TheBattleServices();
    if (s.playAnimation) s.playAnimation(u.cellX, u.cellY, &u, kHealAnimation, 1, 1);
    // Waiting here lets the animation finish before the panel shows the new hit points.
    if (s.waitAllAnimations) s.waitAllAnimations();
    units.GainExpPie3(u);
    ShowStatusPanel();
    pendingCommand = 0;
}

// Collects the adjacent allies that can take part and marks their cells green. HandOver does not
// repeat these tests: it relies on OnMapClick letting through marked cells only.
void PlayerWindow::PrepareHandOver(UnitRecord& u) {
    const CUnitData& units = BattleUnits();
    targetCells = std::make_unique<CCellList>();
    const std::unique_ptr<CCellList> around = HexMap().CellsWithin(u.cellX, u.cellY, 1);
    const int side = units.TypeOf(u).side;
    // Starts at 1 to pass over the first cell of the list; the ally == &u test below keeps the
    // unit itself out in any case.
    for (int i = 1; around && i < around->GetSize(); ++i) {
        const CellRecord* c = around->GetAt(i);
        const int number = UnitAtCell(c->x, c->y);
        const UnitRecord* ally = number != 0 ? UnitByNumber(number) : nullptr;
        if (ally == nullptr || ally == &u) continue;
        if (units.TypeOf(*ally).side != side || ally->carriedUnit != 0) continue;
        if (units.IsCarriedA(*ally, 0) != 0 || units.IsCarriedB(*ally, 0) != 0) continue;
        if (units.TypeOf(*ally).machineClass >= kClassNoExchange) continue;
        targetCells->Add(c->x, c->y);
    }
    // Without a marked cell no click could complete the command, so it ends at once instead of
    // waiting.
    if (targetCells->IsEmpty()) {
        targetCells.reset();
        pendingCommand = 0;
        return;
    }
    HexMap().MarkCells(*targetCells, kMarkGreen);
}

// Clears the marks and ends the command on every path. A right click comes with confirm 0 and does
// no more than that; a confirmed click looks the ally up again from the cell and opens the
// exchange, if a handler for it is set.
void PlayerWindow::HandOver(UnitRecord& u, plat::POINT cell, int confirm) {
    if (targetCells) HexMap().ClearMarks(*targetCells);
    if (confirm != 0) {
        const int number = UnitAtCell(cell.x, cell.y);
        UnitRecord* ally = number != 0 ? UnitByNumber(number) : nullptr;
        const auto& exchange = ThePlayerTurnServices().weaponExchange;
        if (ally != nullptr && ally != &u && exchange && exchange(u, *ally) == 1) ShowStatusPanel();
    }
    targetCells.reset();
    pendingCommand = 0;
}

void PlayerWindow::ChangeWeapons(UnitRecord& u) {
    // Cleared before the screen opens, so no command is pending while the player changes weapons.
    pendingCommand = 0;
    const auto& change = ThePlayerTurnServices().weaponChange;
    if (change && change(u) == 1) ShowStatusPanel();
}
