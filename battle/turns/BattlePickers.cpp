/*
 * Builds the rows of the four pickers from a unit's weapons, options and spells, asking the battle
 * controller what each costs and whether it can be used now. The work is done in the constructors
 * through WithRules, which skips the building when there is no controller. Each row carries the
 * slot it came from as its id, so empty slots can be left out without losing track of the slot.
 * Three pickers use the base class's single list, while CAttackSelect paints its rows onto the
 * panel and runs two lists side by side in one wait.
 */
#include "battle/turns/BattlePickers.h"

#include <array>
#include <string>

#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/ScrollList.h"
#include "battle/rules/AttackCost.h"
#include "battle/rules/CombatOptionCost.h"
#include "battle/rules/GameControl.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/WeaponReady.h"
#include "battle/turns/ModalPanel.h"
#include "battle/turns/PickerRows.h"
#include "media/Dib.h"

namespace {

constexpr int kHandRight = 1;
constexpr int kHandLeft = 2;
constexpr int kHandBoth = 3;
constexpr int kHandRows = 2;
constexpr int kStowedY = 59;

// The rules a picker's rows are built with.
struct RowRules {
    // Controller and master tables are held by reference, so the rules are valid only during the
    // WithRules call that made them.
    GameControl& control;
    const CUnitData& units;
    bool playerPhase;
};

// The attack cost a weapon row shows and is tested with, at the weapon's minimum range.
int WeaponCost(const RowRules& r, const UnitRecord& unit, int slot) {
    const WeaponSlot& s = unit.weapons[static_cast<std::size_t>(slot)];
    return PickerAttackCost(GetAttackCost(unit, &s, r.units.WeaponOf(s.weapon).minRange));
}

// Runs `build` at once, or not at all when neither a given controller nor the main window's
// exists. Callers must therefore leave their rows in a valid state without it.
template <class Build>
void WithRules(GameControl* given, const Build& build) {
    GameControl* control = PickerControl(given);
    if (!control) return;
    const RowRules rules{*control, control->Units(), control->phase == GameControl::kPhasePlayerTurn};
    build(rules);
}

constexpr CBattlePicker::Layout kAttackSelectLayout{
    "data\\attsel.bmp", CAttackSelect::kHandListId, 350, 24, 2, false, 0, 0, 0};

}  // namespace

// A missing main window gives null as well, which WithRules treats as having no rules.
GameControl* PickerControl(GameControl* given) {
    if (given) return given;
    MainWindow* window = ModalPanel::GameWindow();
    return window ? window->m_gameControl : nullptr;
}

// ---- CAttackSelect

CAttackSelect::CAttackSelect(UnitRecord* unit, UnitRecord* target, GameControl* control)
    : CBattlePicker(unit, kAttackSelectLayout), m_target(target) {
    // Rows are gathered by place rather than added in slot order, since a weapon's place depends
    // on how it is held. Places without a weapon keep an empty text, are unusable and have id -1.
    std::array<std::string, kPlaces> texts;
    std::array<bool, kPlaces> usable{};
    std::array<int, kPlaces> ids;
    ids.fill(-1);
    WithRules(control, [&](const RowRules& r) {
        int stowed = 0;
        for (int s = 0; unit && s < kPickerWeaponSlots; ++s) {
            const WeaponSlot& w = unit->weapons[static_cast<std::size_t>(s)];
            if (w.weapon == 0) continue;
            int place;
            // A two-handed weapon takes the first hand row and leaves the second empty. Stowed
            // weapons fill the places from 2 on in slot order: with slots 1 and 4 stowed, slot 1
            // gets place 2 and slot 4 gets place 3.
            if (w.hand == kHandRight || w.hand == kHandBoth)
                place = 0;
            else if (w.hand == kHandLeft)
                place = 1;
            else
                place = kHandRows + stowed++;
            const int cost = WeaponCost(r, *unit, s);
            const bool ok = IsWeaponRowUsable(*unit, r.playerPhase, cost, IsWeaponReady(*unit, s) != 0,
                                              r.control.CanWeaponReach(*unit, target, s) != 0);
            texts[static_cast<std::size_t>(place)] = WeaponRowText(WeaponRowFieldsOf(r.units, *unit, s, cost, ok));
            usable[static_cast<std::size_t>(place)] = ok;
            ids[static_cast<std::size_t>(place)] = s;
        }
    });
    // All ten places become rows, empty ones included, because OnCommand finds a row by its place.
    for (int p = 0; p < kPlaces; ++p)
        AddRow(texts[static_cast<std::size_t>(p)], usable[static_cast<std::size_t>(p)],
               ids[static_cast<std::size_t>(p)]);

    // No rows picture: the rows go straight onto the panel.
    m_panel = ModalPanel::LoadPicture(kAttackSelectLayout.picture, 370, 162);
    CDib refer;
    refer.Load("data\\refer.bmp");
    // The two hand rows start at y 27 and the stowed ones at 59, so place 5, the fourth stowed
    // row, is drawn at 59 + 12 * 3 = 95.
    for (int p = 0; p < kPlaces; ++p) {
        const int y =
            p < kHandRows ? kPickerRowsY + kPickerRowHeight * p : kStowedY + kPickerRowHeight * (p - kHandRows);
        if (std::unique_ptr<CDib> text = PickerRowText(m_rows[static_cast<std::size_t>(p)], refer))
            m_panel->Blit(text.get(), kPickerRowsX, y, 4);
    }
}

CAttackSelect::~CAttackSelect() = default;

// The rows are already part of m_panel, so neither list gets a rows picture; the lists only take
// the clicks and report the selection.
int CAttackSelect::Run() {
    ModalPanel panel(m_mainWindow);
    if (!panel.Open(ModalPanel::CentredRect(m_panel->GetWidth(), m_panel->GetHeight()))) return 2;
    CDib* background = panel.AdoptPicture(ModalPanel::Copy32(*m_panel));
    const auto list = [&](int y, int height, std::uint16_t id, CDib* back) -> ScrollList& {
        ScrollList& l = panel.NewList();
        l.rows = kHandRows;
        l.visible = kHandRows;
        l.rowHeight = kPickerRowHeight;
        l.width = GetLayout().rowsWidth;
        l.background = back;
        panel.AddRowsArea(l, kPickerRowsX, y, GetLayout().rowsWidth, height, id, this);
        return l;
    };
    ScrollList& hand = list(kPickerRowsY, 2 * kPickerRowHeight, kHandListId, background);
    ScrollList& stow = list(kStowedY, 6 * kPickerRowHeight, kStowListId, nullptr);
    panel.Show(*m_panel);
    m_handList = &hand;
    m_stowList = &stow;
    // A change in either list ends the wait, since both belong to one choice.
    panel.RunUntil([&] { return hand.changed != 0 || stow.changed != 0; });
    m_handList = m_stowList = nullptr;
    panel.Close();
    return choice == -1 ? 2 : 1;
}

void CAttackSelect::OnCommand(int id) {
    // Outside Run both pointers are null, so a late command only refreshes the hover state.
    ScrollList* list = id == kHandListId ? m_handList : id == kStowListId ? m_stowList : nullptr;
    if (list) {
        const int row = list->selection;
        // A list counts its rows from 0, while the places run across both lists: row 1 of the
        // stowed list is place 3. A negative selection becomes -1 and is refused.
        const int place = row < 0 ? -1 : id == kHandListId ? row : kHandRows + row;
        if (place >= 0 && place < kPlaces && RowUsable(place))
            choice = RowId(place) + 1;
        else
            list->changed = 0;  // not a row that can be taken: the choice goes on
    }
    RefreshHover();
}

// ---- CEncDlg

CEncDlg::CEncDlg(UnitRecord* unit, GameControl* control) : CBattlePicker(unit, kEncDlgLayout) {
    // Slots are first sorted by hand so that the right hand's row comes first whatever the slot
    // order. If several slots claim the same hand, the last one is listed. Without a controller
    // the constructor pads the list to two empty rows.
    std::array<int, kHandRows> slots{-1, -1};
    WithRules(control, [&](const RowRules& r) {
        for (int s = 0; unit && s < kPickerWeaponSlots; ++s) {
            const WeaponSlot& w = unit->weapons[static_cast<std::size_t>(s)];
            if (w.weapon == 0) continue;
            if (w.hand == kHandRight || w.hand == kHandBoth) slots[0] = s;
            if (w.hand == kHandLeft) slots[1] = s;
        }
        for (const int s : slots) {
            if (s < 0) {
                // The id 0 of an empty row cannot be mistaken for slot 0, because an unusable row
                // never reaches `choice`.
                AddRow("", false, 0);
                continue;
            }
            AddRow(WeaponRowText(WeaponRowFieldsOf(r.units, *unit, s, WeaponCost(r, *unit, s), true)), true, s);
        }
    });
    while (m_rows.size() < kHandRows) AddRow("", false, 0);
    DrawRows();
}

// ---- CUseCoDlg

CUseCoDlg::CUseCoDlg(UnitRecord* unit, int weaponSlot, GameControl* control)
    : CBattlePicker(unit, kUseCoDlgLayout),
      m_weaponSlot(weaponSlot >= 0 && weaponSlot < kPickerWeaponSlots ? weaponSlot : -1) {
    WithRules(control, [&](const RowRules& r) {
        if (!unit) return;
        const WeaponSlot* ws = m_weaponSlot >= 0 ? &unit->weapons[static_cast<std::size_t>(m_weaponSlot)] : nullptr;
        const int distance = ws ? r.units.WeaponOf(ws->weapon).minRange : 0;
        // Adds one row for an option. Both costs are taken at the weapon's minimum range, or at 0
        // without a weapon. The controller is asked twice, with last argument 0 and 1; both
        // answers go into the row text, but only the second decides whether the row can be
        // clicked.
        const auto row = [&](int option, bool special, int id) {
            const int optionCost = GetCombatOptionCost(*unit, m_weaponSlot, option, distance);
            const int attackCost = GetAttackCost(*unit, ws, distance);
            const bool available = r.control.CanUseCombatOption(*unit, m_weaponSlot, option, 0) != 0;
            const bool usable = r.control.CanUseCombatOption(*unit, m_weaponSlot, option, 1) != 0;
            AddRow(OptionRowText(OptionRowFieldsOf(r.units, *unit, m_weaponSlot, option, special, optionCost,
                                                   attackCost, available, usable)),
                   usable, id);
        };
        // The id is the option slot, not the row. With options in slots 0 and 3 only, the second
        // row has id 3 and gives choice 4.
        for (int i = 0; i < UnitRecord::kOptionSlots; ++i)
            if (const int option = unit->options[static_cast<std::size_t>(i)].option) row(option, false, i);
        for (int s = 0; s < kPickerWeaponSlots; ++s) {
            const WeaponSlot& w = unit->weapons[static_cast<std::size_t>(s)];
            // A stowed weapon has hand 0 and offers no technique.
            if (w.weapon == 0 || w.hand == 0) continue;
            if (const int technique = r.units.WeaponOf(w.weapon).technique)
                row(technique, true, kPickerSlotRowBase + s);
        }
    });
    DrawRows();
}

// ---- CMagicSelect

CMagicSelect::CMagicSelect(UnitRecord* unit, UnitRecord* target, GameControl* control)
    : CBattlePicker(unit, kMagicSelectLayout), m_target(target) {
    WithRules(control, [&](const RowRules& r) {
        // Without a unit there is nothing to list, but the rows picture is still made below, with
        // one blank row.
        if (!unit) return;
        for (int i = 0; i < UnitRecord::kMagicSlots; ++i) {
            const int id = unit->magic[static_cast<std::size_t>(i)];
            if (id == 0) continue;
            const MagicRecord& m = r.units.MagicOf(static_cast<std::size_t>(id));
            // Two prices matter for a spell of the unit's own: the controller's cost, which is
            // also shown in the row, and the one from the unit data. Reach is asked with slot -1,
            // as no weapon carries the spell.
            const int cost = r.control.GetMagicCost(*unit, m);
            const bool usable = IsSpellRowUsable(*unit, r.playerPhase, cost, r.units.MagicCost(*unit, m),
                                                 m.reaction != 0, r.control.CanMagicReach(*unit, target, m, -1) != 0);
            AddRow(SpellRowText(SpellRowFieldsOf(r.units, *unit, i, cost, usable)), usable, i);
        }
        // Unlike the techniques in CUseCoDlg, spells are listed for stowed weapons too. The
        // weapon's remaining charges stand in for the second price, and the base of 100 keeps
        // these ids apart from the spell slots: weapon slot 2 has id 102 and gives choice 103.
        for (int s = 0; s < kPickerWeaponSlots; ++s) {
            const WeaponSlot& w = unit->weapons[static_cast<std::size_t>(s)];
            if (w.weapon == 0) continue;
            const int spell = r.units.WeaponOf(w.weapon).spell;
            if (spell == 0) continue;
            const MagicRecord& m = r.units.MagicOf(static_cast<std::size_t>(spell));
            const int cost = r.control.GetMagicCost(*unit, m);
            const bool usable = IsItemRowUsable(*unit, r.playerPhase, cost, w.spellCharges, m.reaction != 0,
                                                r.control.CanMagicReach(*unit, target, m, s) != 0);
            AddRow(SpellRowText(ItemRowFieldsOf(r.units, *unit, s, cost, usable)), usable, kPickerSlotRowBase + s);
        }
    });
    DrawRows();
}
