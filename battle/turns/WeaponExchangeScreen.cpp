/*
 * Lets two units trade weapons in a modal panel and writes the result back when the player
 * confirms. Run starts the working copies afresh, builds the panel, its lists and text boxes, then
 * loops until a command sets result. OnCommand passes moves to m_work and calls Refresh, which
 * rebuilds the row texts from the copies. The units themselves stay untouched until Commit
 * succeeds, so a cancelled run leaves them as they were.
 */
#include "battle/turns/WeaponExchangeScreen.h"

#include <cstdio>

#include "app/GuiControl.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/ScrollList.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/UnitRecord.h"
#include "battle/turns/ModalPanel.h"
#include "media/Dib.h"

namespace {

constexpr int kPanelW = 300, kPanelH = 180;  // a plain panel of this size when the picture is missing
// Shared by the click areas and the text boxes, so each line of text lies on its own list row: row
// 2 starts at 23 + 12 * 2 = 47 in both.
constexpr int kRowHeight = 12;
constexpr int kTextColourX = 200;
constexpr int kHighlightX = 600;
constexpr int kPlainBackIndex = 4;

// The fields run id, x, y, width, then the x and y of the face. kOk spans x 162 to 226, two pixels
// short of kCancel at 228.
constexpr WeaponScreenButton kButtons[] = {
    {CWeaponExchangeScreen::kTowardA, 130, 48, 40, 300, 481}, {CWeaponExchangeScreen::kTowardB, 130, 73, 40, 300, 499},
    {CWeaponExchangeScreen::kReset, 8, 153, 64, 0, 553},      {CWeaponExchangeScreen::kOk, 162, 153, 64, 0, 535},
    {CWeaponExchangeScreen::kCancel, 228, 153, 64, 0, 517},
};
}  // namespace

const char kCannotExchangeText[] =
    "\x82\xb1\x82\xcc\x95\x90\x91\x95\x82\xcd\x8c\xf0\x8a\xb7\x8f\x6f\x97\x88\x82\xdc\x82\xb9\x82\xf1@$c";
// The literals are split because a hex escape takes in every hex digit after it: joined up, \xcc
// would swallow the A of AP and \xaa the 0.
const char kNoApAfterText[] =
    "\x8f\x43\x90\xb3\x8c\xe3\x82\xcc"
    "AP\x82\xaa"
    "0\x82\xc9\x82\xc8\x82\xe8\x82\xdc\x82\xb7@$c";
const char kNoPpAfterText[] =
    "\x8f\x43\x90\xb3\x8c\xe3\x82\xcc"
    "PP\x82\xaa"
    "0\x82\xc9\x82\xc8\x82\xe8\x82\xdc\x82\xb7@$c";

// Both pointers are borrowed and are dereferenced here to fill the working copies, so neither may
// be null and both units must outlive the screen.
CWeaponExchangeScreen::CWeaponExchangeScreen(UnitRecord* unitA, UnitRecord* unitB)
    : m_unitA(unitA),
      m_unitB(unitB),
      m_mainWindow(ModalPanel::GameWindow()),
      m_refer(std::make_unique<CDib>()),
      m_work(*unitA, *unitB) {
    // With a null picture ReferColourIndex answers index 0 for each colour asked of it.
    if (!m_refer->Load("data\\refer.bmp")) m_refer.reset();
}

// Defined here, where CDib is a complete type: the header only declares it, and unique_ptr needs
// the full type to delete it.
CWeaponExchangeScreen::~CWeaponExchangeScreen() = default;

int CWeaponExchangeScreen::Run() {
    m_work.Reset(*m_unitA, *m_unitB);
    std::unique_ptr<CDib> picture = ModalPanel::LoadPicture("data\\WepexChg.bmp", kPanelW, kPanelH);
    panelRect = ModalPanel::CentredRect(picture->GetWidth(), picture->GetHeight());
    ModalPanel panel(m_mainWindow);
    // Set before Open, so a panel that cannot open reads as a cancel.
    result = 2;
    if (!panel.Open(panelRect)) return result;

    CDib* background = panel.AdoptPicture(ModalPanel::Copy32(*picture));
    ScrollList* lists[2] = {};
    for (int side = 0; side < 2; ++side) {
        ScrollList& list = panel.NewList();
        list.rows = kWeaponScreenSlots;
        list.visible = kWeaponScreenSlots;
        list.rowHeight = kRowHeight;
        list.width = 110;
        list.background = background;
        panel.AddRowsArea(list, side == 0 ? 10 : 180, 23, 110, kWeaponScreenSlots * kRowHeight,
                          side == 0 ? kListA : kListB, this);
        lists[side] = &list;
    }
    AddWeaponScreenButtons(panel, kButtons, this);
    panel.Show(*picture);
    picture.reset();

    const int colour = ReferColourIndex(m_refer.get(), kTextColourX);
    const plat::POINT corner{panelRect.left, panelRect.top};
    // The order of these calls fixes the box numbers: A's lines get 0 to 7, B's 8 to 15, then 16,
    // 17 and 18, as RowBoxA, RowBoxB and the box constants expect. A box opened in between would
    // shift those after it.
    for (int i = 0; i < kWeaponScreenSlots; ++i) m_boxes.Open(corner, 10, 23 + kRowHeight * i, 120, 12, 24, 1, colour);
    for (int i = 0; i < kWeaponScreenSlots; ++i) m_boxes.Open(corner, 180, 23 + kRowHeight * i, 120, 12, 24, 1, colour);
    m_boxes.Open(corner, 15, 129, 20, 12, 6, 1, colour);   // A's AP
    m_boxes.Open(corner, 270, 129, 20, 12, 6, 1, colour);  // B's AP
    m_boxes.Open(corner, 142, 129, 20, 12, 6, 1, colour);  // cost
    m_listA = lists[0];
    m_listB = lists[1];
    Refresh();
    RefreshHover();

    result = -1;
    panel.RunUntil([this] { return result != -1; });
    if (result == -1) result = 2;  // the program is ending
    m_listA = m_listB = nullptr;
    m_boxes.CloseAll();
    panel.Close();
    return result;
}

void CWeaponExchangeScreen::Refresh() {
    m_boxes.Append(kCostBox, "$w " + ThreeDigits(m_work.Cost()));
    for (int i = 0; i < kWeaponScreenSlots; ++i) {
        rowsA[static_cast<std::size_t>(i)] = ExchangeRowText(m_work.A().weapons[static_cast<std::size_t>(i)]);
        rowsB[static_cast<std::size_t>(i)] = ExchangeRowText(m_work.B().weapons[static_cast<std::size_t>(i)]);
    }
    selA = 0;
    selB = 0;
    DrawRows();
    // Read from the real units, not the copies, so the AP shown stays the same while the cost box
    // grows.
    m_boxes.Append(kApBoxA, "$w " + ThreeDigits(m_unitA->ap));
    m_boxes.Append(kApBoxB, "$w " + ThreeDigits(m_unitB->ap));
}

void CWeaponExchangeScreen::DrawRows() {
    const int fore = ReferColourIndex(m_refer.get(), kTextColourX);
    const int highlight = ReferColourIndex(m_refer.get(), kHighlightX);
    const auto line = [&](int selected, int i, const std::string& text) {
        char start[48];
        std::snprintf(start, sizeof start, "$a4,4.$w$a%d,%d.", fore, i == selected ? highlight : kPlainBackIndex);
        return start + text;
    };
    for (int i = 0; i < kWeaponScreenSlots; ++i) {
        m_boxes.Append(RowBoxA(i), line(selA, i, rowsA[static_cast<std::size_t>(i)]));
        m_boxes.Append(RowBoxB(i), line(selB, i, rowsB[static_cast<std::size_t>(i)]));
    }
}

void CWeaponExchangeScreen::Commit() {
    const ExchangeCommit done = m_work.Commit(*m_unitA, *m_unitB, BattleUnits());
    switch (done.check) {
        case ExchangeCheck::kCommitted: result = 1; return;
        case ExchangeCheck::kShortApA:
        case ExchangeCheck::kShortApB: dialogs.Notice(ShortApText(done.missing)); break;
        case ExchangeCheck::kNoApA:
        case ExchangeCheck::kNoApB: dialogs.Notice(kNoApAfterText); break;
        case ExchangeCheck::kNoPpA:
        case ExchangeCheck::kNoPpB: dialogs.Notice(kNoPpAfterText); break;
    }
    // A failed m_work.Commit has already put the copies back to the units' present state, so this
    // shows the starting set-up at cost 0; the moves made so far are gone.
    Refresh();
}

void CWeaponExchangeScreen::OnCommand(int id) {
    switch (id) {
        case kListA:
        case kListB:
            if (ScrollList* list = id == kListA ? m_listA : m_listB) {
                list->changed = 0;
                if (list->selection >= 0 && list->selection < kWeaponScreenSlots) {
                    (id == kListA ? selA : selB) = list->selection;
                    DrawRows();
                }
            }
            break;
        case kTowardA:
        case kTowardB: {
            const ExchangeMove move = id == kTowardA ? m_work.TowardA(selA, selB) : m_work.TowardB(selA, selB);
            if (move == ExchangeMove::kRefused) dialogs.Notice(kCannotExchangeText);
            Refresh();
            break;
        }
        case kReset:
            if (dialogs.Ask(kBackToStartText) == kAnswerYes) {
                m_work.Reset(*m_unitA, *m_unitB);
                Refresh();
            }
            break;
        case kOk: Commit(); break;
        case kCancel: result = 2; break;
        default: break;
    }
    RefreshHover();
}
