/*
 * Asks the player for an answer in one of three modal panels and returns it as a number. Each run
 * sets its result to a waiting value, opens a panel and pumps it until a click, delivered to
 * OnCommand, has stored an answer. The two button panels share one routine, in which the right
 * button also ends the wait; the list panel ignores that button. Callers must fill in the offers
 * or records, and the map listener if wanted, before the run. Battle data changes in two places
 * only: paying for hiding, and flagging the mover when no more reactions are wanted.
 */
#include "battle/turns/ReactionDialogs.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/ControlTables.h"
#include "app/GuiControl.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/ScrollList.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/HideCost.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitTables.h"
#include "battle/turns/BattlePicker.h"
#include "battle/turns/ModalPanel.h"
#include "battle/turns/PickerRows.h"
#include "media/Dib.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/NameTables.h"

namespace {

constexpr int kPanelDx = 100;  // the reaction panels sit right of and below the middle
constexpr int kPanelDy = 120;
constexpr int kNotOfferedDx = 128;       // a button's look when it is not offered, in the sheet
constexpr int kSheetKeyX = 799;          // the button sheet's see-through colour at (799, 0)
constexpr std::size_t kMapRowsFrom = 3;  // the reaction tables' rows after the panel's own

// Hide, combat option, pass.
constexpr std::uint16_t kHideId = 1008;
constexpr std::uint16_t kOptionId = 1193;
constexpr std::uint16_t kPassId = 1190;
// Weapon, magic (cancel is 1190 too).
constexpr std::uint16_t kWeaponId = 1347;
constexpr std::uint16_t kMagicId = 1191;
// The reacting unit's list and buttons.
constexpr std::uint16_t kReactorRowsId = 1110;
constexpr std::uint16_t kReactorPassId = 1348;
constexpr std::uint16_t kNoMoreId = 1349;
constexpr int kReactorRowsX = 10;
constexpr int kReactorRowsY = 10;
constexpr int kReactorRowsWidth = 120;

// Prefers the unit data of the main window and falls back to the battle's, so the hide cost can be
// worked out without a window.
const CUnitData& PanelUnits(const MainWindow* window) {
    return window && window->m_unitData ? *window->m_unitData : BattleUnits();
}

// The modal run of the two button panels: the offered buttons as controls, the others' looks
// drawn in their place, the map's controls, and one list of one row that the right button marks
// done. Runs until answered() or the right button; false when no layer could be opened.
bool RunButtonPanel(MainWindow* window, const char* picture, int w, int h, std::span<const GuiControl> buttons,
                    const std::array<bool, 3>& offered, CGameScreen* listener, CGameScreen* mapListener,
                    const std::function<bool()>& answered) {
    std::unique_ptr<CDib> canvas = ModalPanel::LoadPicture(picture, w, h);
    ModalPanel panel(window);
    // Placed by the size of the loaded picture, not by the size asked for.
    const plat::RECT rect = ReactionPanelRect(canvas->GetWidth(), canvas->GetHeight());
    // Leaves before any control exists, so the caller's result still has its waiting value.
    if (!panel.Open(rect)) return false;
    std::unique_ptr<CDib> sheet = ModalPanel::LoadPicture("data\\Button1.bmp", 0, 0);
    // Without a sheet the key is a mere filler: the drawing that uses it is skipped as well.
    const std::uint32_t key = sheet ? sheet->GetPixelRGB(kSheetKeyX, 0) : 0;
    // Button i belongs to `offered[i]`, so callers must list their flags in the order of the
    // control table. A button that is not offered gets no control and cannot be clicked; only its
    // picture appears.
    for (std::size_t i = 0; i < buttons.size() && i < offered.size(); ++i) {
        const GuiControl& b = buttons[i];
        if (offered[i]) {
            // Button positions are relative to the panel, so its corner is added for the control.
            // The drawing below goes into the canvas and needs no such shift.
            panel.AddControlAt(b, rect.left, rect.top, listener);
        } else if (sheet) {
            // The look for a button not offered lies to the right of the normal one in the same
            // row: with `imageX` 0 it is taken from x 128.
            const int fx = b.imageX + kNotOfferedDx;
            canvas->BlitKeyRect(sheet.get(), b.rect.left, b.rect.top,
                                plat::RECT{fx, b.imageY, fx + b.Width(), b.imageY + b.Height()}, key);
        }
    }
    AddMapControls(panel, mapListener);
    ScrollList& list = panel.NewList();  // no controls: only the right button marks it
    list.rows = 1;
    list.visible = 1;
    list.rowHeight = kPickerRowHeight;
    list.width = canvas->GetWidth();
    list.boxLeft = rect.right;
    // All drawing into the canvas has to be done by now; it is released right after being shown.
    panel.Show(*canvas);
    canvas.reset();
    // The right button sets `changed` without storing an answer, so the caller can tell it from a
    // click by its result, still at the waiting value.
    panel.RunUntil([&] { return answered() || list.changed != 0; });
    panel.Close();
    return true;
}

// The name a reacting unit is listed by: its knight's partner's.
const char* PartnerName(const UnitRecord& unit) {
    // Index 0 means none, for the knight as for the partner, and an index past the table is
    // treated alike. The empty name keeps the unit in the list, with its PP still shown.
    if (unit.knight == 0 || unit.knight >= CharacterTable.size()) return "";
    const std::uint8_t partner = CharacterTable[unit.knight].partner;
    if (partner == 0 || partner >= CharacterTable.size()) return "";
    return CharacterName(CharacterTable[partner].name);
}

}  // namespace

plat::RECT ReactionPanelRect(int w, int h) { return ModalPanel::CentredRect(w, h, kPanelDx, kPanelDy); }

void AddMapControls(ModalPanel& panel, CGameScreen* mapListener) {
    if (!mapListener) return;
    // Every panel takes the map's controls from this one table, whichever table its own buttons
    // use. The offset is 0 because these places are the map's own, not relative to the panel.
    for (std::size_t i = kMapRowsFrom; i < ReactionDialogControls.size(); ++i)
        panel.AddControlAt(ReactionDialogControls[i], 0, 0, mapListener);
}

// ---- CRinkiDlg

CRinkiDlg::CRinkiDlg(UnitRecord* unit) : m_unit(unit), m_mainWindow(ModalPanel::GameWindow()) {}

int CRinkiDlg::Run() {
    result = 0;
    // The order is that of the button table: hide, combat option, pass. Passing is possible in
    // every case.
    const std::array<bool, 3> offered{canPay != 0, optionAllowed != 0, true};
    result = kCancelled;
    // A panel that could not be opened and a right click both give -1, so the caller cannot tell
    // them apart.
    if (!RunButtonPanel(m_mainWindow, "data\\RinkiDlg.bmp", 84, 109,
                        std::span(ReactionDialogControls).first(kMapRowsFrom), offered, this, mapListener,
                        [this] { return result != kCancelled; }))
        return kCancelled;
    return result;
}

void CRinkiDlg::OnCommand(int id) {
    switch (id) {
        case kHideId:
            // Tested again although the button is missing when not offered: the command may act
            // only if hiding was allowed and there is a unit to pay.
            if (canPay && m_unit) {
                // The cost as it stands at the click: the cell may have changed meanwhile.
                const CUnitData& units = PanelUnits(m_mainWindow);
                const int cost = HideCost(units, *m_unit);
                // Computed as int and held at 0 before narrowing: 2 PP less a cost of 3 leaves 0,
                // where the unsigned byte alone would wrap to 255.
                m_unit->pp = static_cast<std::uint8_t>(std::max(m_unit->pp - cost, 0));
                m_unit->concealed = 1;
                units.GainExpAgi3(*m_unit);
                // Set after the payment, the concealment and the experience, since this value is
                // what ends the panel's wait.
                result = kHidden;
            }
            break;
        case kPassId: result = kPassed; break;
        case kOptionId:
            // A refused command leaves `result` as it was, so the panel waits on.
            if (optionAllowed) result = kOption;
            break;
        default: break;
    }
    RefreshHover();
}

// ---- CRinkiSel

CRinkiSel::CRinkiSel(UnitRecord* mover) : m_mainWindow(ModalPanel::GameWindow()), m_mover(mover) {}

// Maps rows to records: if only records 0, 2 and 5 wait, the result is {0, 2, 5} and row 1 stands
// for record 2. Without a record array the list is empty.
std::vector<int> CRinkiSel::RowRecords() const {
    std::vector<int> rows;
    for (std::size_t i = 0; records && i < kAttackerEntries; ++i) {
        const AttackerRecord& r = records[i];
        if (r.unit != 0 && (r.hasWeapon != 0 || r.hasMagic != 0) && r.used == 0) rows.push_back(static_cast<int>(i));
    }
    return rows;
}

int CRinkiSel::Run() {
    const std::vector<int> rowRecords = RowRecords();
    std::vector<std::string> texts;
    for (const int i : rowRecords) {
        const int n = records[static_cast<std::size_t>(i)].unit;
        // The record holds the unit's number, used directly as the table index; the clamp keeps a
        // number outside 0 to 255 within bounds.
        const UnitRecord& u = BattleUnitTable[static_cast<std::size_t>(std::clamp(n, 0, 255))];
        texts.push_back(ReactorRowText(PartnerName(u), u.pp));
    }
    // Drawn as a picture of its own because the list keeps it for its rows; the part that fits the
    // visible rows is also copied onto the canvas for the first display.
    std::unique_ptr<CDib> rowsPicture = DrawRowsPicture(texts, kReactorRowsWidth);
    std::unique_ptr<CDib> canvas = ModalPanel::LoadPicture("data\\RinkiSel.bmp", 150, 145);
    if (rowsPicture)
        canvas->BlitRect(rowsPicture.get(), kReactorRowsX, kReactorRowsY,
                         plat::RECT{0, 0, kReactorRowsWidth, kPickerRowHeight * kVisibleRows}, 4);

    ModalPanel panel(m_mainWindow);
    const plat::RECT rect = ReactionPanelRect(canvas->GetWidth(), canvas->GetHeight());
    // No panel counts as a pass, which leaves the mover's flag alone, so later reactions remain
    // possible.
    if (!panel.Open(rect)) return kPassed;
    // The panel takes ownership of both pictures and the list holds plain pointers to them, so
    // they stay usable while the panel does. The background is a copy because the canvas itself is
    // freed once shown.
    CDib* rows = panel.AdoptPicture(std::move(rowsPicture));
    CDib* background = panel.AdoptPicture(ModalPanel::Copy32(*canvas));
    ScrollList& list = panel.NewList();
    list.rows = static_cast<int>(texts.size());
    list.visible = kVisibleRows;
    list.rowHeight = kPickerRowHeight;
    list.width = kReactorRowsWidth;
    list.rowsPicture = rows;
    list.background = background;
    panel.AddRowsArea(list, kReactorRowsX, kReactorRowsY, kReactorRowsWidth, kPickerRowHeight * kVisibleRows,
                      kReactorRowsId, this);
    panel.AddScrollControls(list, 132, 10, 48, plat::RECT{10, 10, 130, 106});
    panel.AddControl(GuiControl::kButton, 17, 96, 137, 114, 384, 518, kReactorPassId, this);
    panel.AddControl(GuiControl::kButton, 17, 119, 137, 137, 384, 536, kNoMoreId, this);
    AddMapControls(panel, mapListener);
    panel.Show(*canvas);
    canvas.reset();

    // OnCommand needs the list to read the selected row. The pointer is cleared before the panel
    // closes, so that a late command finds null instead of a list that has gone.
    m_list = &list;
    // -1 is free to mean waiting, since the answers are 1, 2 or at least 100.
    result = -1;
    // The list's `changed` is left out of the condition, which is why a right click does not end
    // this panel.
    panel.RunUntil([this] { return result != -1; });
    m_list = nullptr;
    panel.Close();
    // Should the wait end without an answer, it is reported as a pass.
    return result == -1 ? kPassed : result;
}

void CRinkiSel::OnCommand(int id) {
    switch (id) {
        case kReactorRowsId:
            if (m_list) {
                // Filtered anew at the click, while the row texts date from the start of Run. The
                // records must therefore not change while the panel waits, or a row would name one
                // unit and pick another.
                const std::vector<int> rowRecords = RowRecords();
                const int row = m_list->selection;
                // With three rows filled, a click on row 4 picks nothing. If the rows stand for
                // records 0, 2 and 5, row 1 gives 100 + 2 = 102.
                if (row >= 0 && row < static_cast<int>(rowRecords.size()))
                    result = kPicked + rowRecords[static_cast<std::size_t>(row)];
                else
                    m_list->changed = 0;  // below the last row: the panel waits on
            }
            break;
        case kReactorPassId: result = kPassed; break;
        case kNoMoreId:
            // The flag is stored on the moving unit, not in the panel, so the refusal outlasts
            // this one question.
            if (m_mover) m_mover->turnFlag = 1;
            result = kNoMore;
            break;
        default: break;
    }
    RefreshHover();
}

// ---- CRinkiWm

CRinkiWm::CRinkiWm() : m_mainWindow(ModalPanel::GameWindow()) {}

int CRinkiWm::Run() {
    // Read from the panel's own copy of the record, which the caller fills before Run. Cancel is
    // offered even if neither weapon nor magic is.
    const std::array<bool, 3> offered{record.hasWeapon != 0, record.hasMagic != 0, true};
    result = -1;
    RunButtonPanel(m_mainWindow, "data\\Rinkiwm.bmp", 84, 91, std::span(ReactionChoiceControls).first(kMapRowsFrom),
                   offered, this, mapListener, [this] { return result != -1; });
    // One test covers the right button and a panel that did not open: both leave -1 and count as a
    // cancel, so RunButtonPanel's return value is not needed.
    return result == -1 ? kCancel : result;
}

void CRinkiWm::OnCommand(int id) {
    // A command whose button was not offered is ignored.
    if (id == kWeaponId && record.hasWeapon != 0) result = kWeapon;
    // The values are those of the answer, not of the button: magic gives 6. An ignored command
    // leaves -1 and the panel keeps waiting.
    if (id == kMagicId && record.hasMagic != 0) result = kMagic;
    if (id == kPassId) result = kCancel;
    RefreshHover();
}
