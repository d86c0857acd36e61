// The player's magic command: the spell picked, the cells it may be aimed at marked, the clicks
// and right clicks of its aim, and the cast (MagicAim holds the rules of each step).
#include <cstdint>
#include <string>

#include "app/MainWindow.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/BattleServices.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/HexMap.h"
#include "battle/rules/TacticalMap.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitRecord.h"
#include "battle/turns/BattlePickers.h"
#include "battle/turns/MagicAim.h"
#include "battle/turns/PlayerAimServices.h"
#include "battle/turns/PlayerTurnServices.h"
#include "battle/turns/PlayerWindow.h"
#include "battle/turns/TacticsScreen.h"
#include "party/tables/MagicTable.h"
#include "render/QZDraw.h"

namespace {

// One set of dialogs for the whole program, built on the first call; the reference therefore stays
// valid for each aim made from it. The entries are positional: question, spell menu, notice of
// missing AP.
const AimDialogs& Dialogs() {
    static const AimDialogs dialogs{
        [](const std::string& text) { return playerturn::Ask(text) == playerturn::kYes; },
        [] { return playeraim::MagicMenu(); },
        [](int missing) { playerturn::NoticeShortAp(missing); },
    };
    return dialogs;
}

// Returns a slot index counted from 0, or -1 when nothing was picked. A chooser set in the aim
// services takes the dialog's place and must answer in the same form. The dialog counts from 1, so
// its choice 3 becomes slot 2.
int ChooseSpell(UnitRecord& unit) {
    if (const auto& choose = ThePlayerAimServices().chooseSpell) return choose(unit);
    CMagicSelect picker(&unit, nullptr);
    return picker.Run() == 1 ? picker.choice - 1 : -1;
}

// The counters of picked cells kept as the tactics screen's cell markers and shown as the draw
// system's numbers over their cells.
CTacticsScreen* Tactics() { return g_mainWindow != nullptr ? g_mainWindow->m_tactics : nullptr; }

// A filled `show` is taken as the sign that all three callbacks are set, so repeated calls cost
// nothing. The callbacks capture no pointer: they look up the screen and the draw system when they
// run, and skip whichever is absent.
void ShowCountersOnTheMap(CellCounters& counters) {
    if (counters.show) return;
    counters.show = [](int x, int y, int count, int number) {
        if (CTacticsScreen* tactics = Tactics()) {
            tactics->SetMarker(new CellMarker{x, y, 1, static_cast<std::uint8_t>(count)});
        }
        if (g_draw) g_draw->NumberMarks().Set(x, y, number, -1);
    };
    counters.remove = [](int x, int y) {
        const plat::POINT cell{x, y};
        if (CTacticsScreen* tactics = Tactics()) tactics->RemoveMarker(&cell);
        if (g_draw) g_draw->NumberMarks().Remove(x, y);
    };
    counters.clear = [] {
        if (CTacticsScreen* tactics = Tactics()) tactics->ClearMarkers();
        if (g_draw) g_draw->NumberMarks().Clear();
    };
}

}  // namespace

// The aim object lives for one step only. What must last from click to click stays in this window:
// the cell lists are handed over by reference, so the next step finds what this one stored.
MagicAim PlayerWindow::SpellAim(GameControl& control) {
    ShowCountersOnTheMap(pickCounters);
    return MagicAim(control, {pickedCells, areaCells, targetCells, pickCount}, Dialogs(), pickCounters);
}

void PlayerWindow::PrepareMagic(UnitRecord& u) {
    GameControl* control = RunningGameControl();
    const int choice = control != nullptr ? ChooseSpell(u) : -1;
    // `control` is dereferenced only for a choice of 0 or more, which cannot occur without a
    // running battle.
    const magicaim::SpellChoice spell =
        choice >= 0 ? magicaim::SpellOf(control->Units(), u, choice) : magicaim::SpellChoice{};
    // No battle, a cancelled picker and a slot that yields no spell all end here. The pending
    // command must be cleared, or the next map click would still be sent to it.
    if (spell.record == nullptr) {
        pendingCommand = 0;
        return;
    }
    // The slot is kept instead of the record: AimClick looks the spell up from it at each click
    // and CastMagic passes it on, so it must be set before either runs.
    slotIndex = choice;
    pickCount = 0;
    int confirmed = 0;
    const int kind = magicaim::KindOf(*spell.record);
    auto targets = PrepareMagicTargets(kind, u, *spell.record, spell.item, pickCount, confirmed);
    // The preparation filled both `pickCount` and `confirmed`. A count of 0 means no click is
    // awaited, so the spell ends now: cast with `confirmed` 1, cancelled with 0.
    if (pickCount == 0) {
        CastMagic(u, *spell.record, u.cellX, u.cellY, confirmed);
    } else if (targets) {
        // Marked before the move, which leaves `targets` empty.
        CHexMap(&TheTacticalMap()).MarkCells(*targets, kMarkRed);
        targetCells = std::move(targets);
    } else {
        // Clicks are awaited but there is no list to limit them, so the marks go on the whole map.
        aim::MarkWholeMap();
    }
}

std::unique_ptr<CCellList> PlayerWindow::PrepareMagicTargets(int kind, UnitRecord& u, const MagicRecord& record,
                                                             const WeaponSlot* item, int& count, int& confirmed) {
    GameControl* control = RunningGameControl();
    // Without a battle both outputs are 0, which PrepareMagic reads as a spell to be cancelled at
    // once.
    if (control == nullptr) {
        count = 0;
        confirmed = 0;
        return nullptr;
    }
    return SpellAim(*control).PrepareTargets(kind, u, record, item, count, confirmed);
}

int PlayerWindow::SelectMagicTarget(int kind, UnitRecord& u, const MagicRecord& record, const WeaponSlot* item, int x,
                                    int y) {
    GameControl* control = RunningGameControl();
    // Without a battle the answer is 0: the click changes nothing and the command stays pending.
    return control != nullptr ? SpellAim(*control).Select(kind, u, record, item, x, y) : 0;
}

int PlayerWindow::OnMagicRightClick(int kind, UnitRecord& u, int& confirmed) {
    GameControl* control = RunningGameControl();
    // Reset first, so that without a battle the returned 1 makes the caller end the command as a
    // cancel.
    confirmed = 0;
    return control != nullptr ? SpellAim(*control).RightClick(kind, u, confirmed) : 1;
}

void PlayerWindow::CastMagic(UnitRecord& u, const MagicRecord& record, int x, int y, int confirmed) {
    (void)x;
    (void)y;
    if (GameControl* control = RunningGameControl()) {
        // The slot kept by PrepareMagic names the spell's place; the clicked cell is not used
        // here. The callback redraws the status panel and the unit markers, each only if its
        // service is set.
        SpellAim(*control).Cast(u, magicaim::KindOf(record), slotIndex, confirmed, [] {
            const BattleServices& s = TheBattleServices();
            if (s.showStatusPanel) s.showStatusPanel();
            if (s.rebuildUnitMarkers) s.rebuildUnitMarkers();
        });
    }
    // Outside the battle check, so the command ends even when there was nothing to cast with.
    pendingCommand = 0;
}

// Both aimed commands come through here. A combat option is passed on to OptionClick, and any
// other command value is handled as magic on the slot chosen earlier.
void PlayerWindow::AimClick(int command, plat::POINT cell, int right) {
    if (unit == nullptr) {
        pendingCommand = 0;
        return;
    }
    UnitRecord& u = *unit;
    if (command == command::kCombatOption) {
        OptionClick(u, cell, right);
        return;
    }
    GameControl* control = RunningGameControl();
    const magicaim::SpellChoice spell =
        control != nullptr ? magicaim::SpellOf(control->Units(), u, slotIndex) : magicaim::SpellChoice{};
    if (spell.record == nullptr) {
        // The slot no longer gives a spell, so the command ends through the cancel path with an
        // empty record.
        CastMagic(u, MagicRecord{}, cell.x, cell.y, 0);
        return;
    }
    const int kind = magicaim::KindOf(*spell.record);
    if (right != 0) {
        int confirmed = 0;
        // A nonzero answer only says that the command ends; `confirmed` says whether that is a
        // cast or a cancel. With 0 the aim goes on and the next click comes back here.
        if (OnMagicRightClick(kind, u, confirmed) != 0) CastMagic(u, *spell.record, cell.x, cell.y, confirmed);
    } else if (SelectMagicTarget(kind, u, *spell.record, spell.item, cell.x, cell.y) != 0) {
        CastMagic(u, *spell.record, cell.x, cell.y, 1);
    }
}
