/*
 * Lets the player rearrange a unit's weapons and ammunition on a working copy, which is committed
 * to the unit only on OK. Run opens the panel, its controls and five text boxes, then loops until
 * OnCommand sets result. Changes go into m_work, and Refresh then rebuilds m_rows and the boxes
 * from it. Chosen menu and list rows are turned into slots through the tables in m_rows, so these
 * must match what is on display. CAmmoSelect is the picker behind the load and exchange buttons.
 */
#include "battle/turns/WeaponChangeScreen.h"

#include "app/GuiControl.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/ScrollList.h"
#include "battle/rules/UnitRecord.h"
#include "battle/turns/ModalPanel.h"
#include "media/Dib.h"

namespace {

constexpr int kPanelW = 276, kPanelH = 210;  // a plain panel of this size when the picture is missing
constexpr int kRowHeight = 12;
// The stowage text box in Run repeats these sizes as 8 lines and a height of 96 (8 x 12), so they
// must change together.
constexpr int kStowRows = 8;
constexpr int kAmmoTextSize = 12;
constexpr int kMenuTextSize = 10;
constexpr int kTextColourX = 200;

constexpr WeaponScreenButton kButtons[] = {
    {CWeaponChangeScreen::kLoadRight, 185, 15, 40, 300, 463},
    {CWeaponChangeScreen::kExchangeRight, 227, 15, 40, 300, 445},
    {CWeaponChangeScreen::kLoadLeft, 185, 41, 40, 300, 463},
    {CWeaponChangeScreen::kExchangeLeft, 227, 41, 40, 300, 445},
    {CWeaponChangeScreen::kReset, 10, 184, 64, 0, 553},
    {CWeaponChangeScreen::kOk, 137, 184, 64, 0, 535},
    {CWeaponChangeScreen::kCancel, 203, 184, 64, 0, 517},
};
}  // namespace

const char kNoAmmunitionText[] =
    "\x82\xb1\x82\xcc\x91\x95\x94\xf5\x82\xcc\x97\x5c\x94\xf5\x92\x65\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
const char kDiscardQuestion[] =
    "\x82\xb1\x82\xcc\x91\x95\x94\xf5\x82\xf0\x94\x6a\x8a\xfc\x82\xb5\x82\xdc\x82\xb7\x81\x42\x82\xe6\x82\xeb\x82\xb5"
    "\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81\x48";

// ---- ammunition picker

std::vector<std::string> CAmmoSelect::Rows() const {
    std::vector<std::string> rows;
    // Row k describes slot ammoSlot[k]; Run depends on that order to turn the chosen row back into
    // a slot.
    for (int s : ammoSlot) rows.push_back(AmmunitionRowText(unit->weapons[static_cast<std::size_t>(s)]));
    return rows;
}

int CAmmoSelect::Run() {
    choice = -1;
    // A null unit or weapon gives an empty list and so ends in the same message as having no
    // ammunition.
    ammoSlot = unit && weapon ? AmmunitionSlots(*unit, *weapon) : std::vector<int>{};
    if (ammoSlot.empty()) {
        dialogs.Message(kNoAmmunitionText);
        return 2;
    }
    const int row = dialogs.Choose(-1, -1, Rows(), kAmmoTextSize);
    if (row < 0 || static_cast<std::size_t>(row) >= ammoSlot.size()) return 2;
    // The slot is stored with 100 added, so slot 3 gives 103; Ammunition takes the 100 off again.
    choice = 100 + ammoSlot[static_cast<std::size_t>(row)];
    return 1;
}

// ---- weapon change screen

CWeaponChangeScreen::CWeaponChangeScreen(UnitRecord* unit)
    : m_unit(unit), m_mainWindow(ModalPanel::GameWindow()), m_work(*unit) {}

CWeaponChangeScreen::~CWeaponChangeScreen() = default;

int CWeaponChangeScreen::Run() {
    // Starts from the unit's present state, so edits abandoned in an earlier run do not come back.
    m_work.Reset(*m_unit);
    std::unique_ptr<CDib> picture = ModalPanel::LoadPicture("data\\WepChg.bmp", kPanelW, kPanelH);
    panelRect = ModalPanel::CentredRect(picture->GetWidth(), picture->GetHeight());
    ModalPanel panel(m_mainWindow);
    // Set before opening, so a panel that cannot open reads as cancelled.
    result = 2;
    if (!panel.Open(panelRect)) return result;

    // The list keeps using this copy as its background, so the panel holds it, while the loaded
    // picture is let go once shown.
    CDib* background = panel.AdoptPicture(ModalPanel::Copy32(*picture));
    ScrollList& list = panel.NewList();
    list.visible = kStowRows;
    list.rowHeight = kRowHeight;
    list.width = 150;
    list.background = background;
    panel.AddRowsArea(list, 10, 71, 150, kStowRows * kRowHeight, kStowList, this);
    panel.AddControl(GuiControl::kFrame, 10, 19, 160, 31, 0, 0, kRightLine, this);
    panel.AddControl(GuiControl::kFrame, 10, 45, 160, 57, 0, 0, kLeftLine, this);
    AddWeaponScreenButtons(panel, kButtons, this);
    panel.Show(*picture);
    picture.reset();

    CDib refer;
    const int colour = ReferColourIndex(refer.Load("data\\refer.bmp") ? &refer : nullptr, kTextColourX);
    const plat::POINT corner{panelRect.left, panelRect.top};
    // Append names a box by constant and nothing returned by Open is kept, so the order of these
    // calls must agree with the box constants.
    m_boxes.Open(corner, 10, 19, 155, 12, 32, 1, colour);  // right hand
    m_boxes.Open(corner, 10, 45, 155, 12, 32, 1, colour);  // left hand
    m_boxes.Open(corner, 226, 99, 20, 12, 6, 1, colour);   // AP
    m_boxes.Open(corner, 226, 142, 20, 12, 6, 1, colour);  // cost
    m_boxes.Open(corner, 10, 71, 155, 96, 32, 8, colour);  // stowage
    m_stowList = &list;
    Refresh();
    RefreshHover();

    result = -1;
    panel.RunUntil([this] { return result != -1; });
    if (result == -1) result = 2;  // the program is ending
    // The list belongs to the panel, so the pointer is dropped before the panel closes.
    m_stowList = nullptr;
    m_boxes.CloseAll();
    panel.Close();
    return result;
}

void CWeaponChangeScreen::Refresh() {
    m_boxes.Append(kCostBox, "$w " + ThreeDigits(m_work.Cost()));
    m_boxes.Append(kRightBox, "$w");
    m_boxes.Append(kLeftBox, "$w");
    m_boxes.Append(kStowBox, "$w");
    // Texts and slot tables are rebuilt together, which keeps each displayed row paired with its
    // slot.
    m_rows = BuildWeaponChangeRows(m_work.Work());
    if (!m_rows.right.empty()) m_boxes.Append(kRightBox, "$w" + m_rows.right);
    if (!m_rows.left.empty()) m_boxes.Append(kLeftBox, "$w" + m_rows.left);
    std::string stowed;
    for (std::size_t k = 0; k < m_rows.stowed.size(); ++k) stowed += (k == 0 ? "" : "\n") + m_rows.stowed[k];
    if (!stowed.empty()) m_boxes.Append(kStowBox, stowed);
    // This is the unit's own AP, while the cost box follows the working copy.
    m_boxes.Append(kApBox, "$w " + ThreeDigits(m_unit->ap));
    if (m_stowList) m_stowList->rows = static_cast<int>(m_rows.stowed.size());
}

void CWeaponChangeScreen::ChooseForHand(int hand) {
    const bool right = hand == kRightHand;
    const std::vector<std::string>& menu = right ? m_rows.rightMenu : m_rows.leftMenu;
    const std::vector<int>& slots = right ? m_rows.rightSlot : m_rows.leftSlot;
    // The menu opens at the lower edge of the hand's line, 31 or 57, the same values as in Run.
    const int row = dialogs.Choose(panelRect.left + 5, panelRect.top + (right ? 31 : 57), menu, kMenuTextSize);
    if (row < 0 || static_cast<std::size_t>(row) >= slots.size()) return;  // cancelled: no hover refresh
    // Copied out because menu and slots refer into m_rows, which Refresh replaces.
    const int slot = slots[static_cast<std::size_t>(row)];
    // Some menu rows stand for an action instead of a slot; the slot table marks them with these
    // constants.
    if (slot == kUnequipRow) {
        m_work.Unequip(hand);
    } else if (slot == kDiscardRow) {
        if (const int held = m_work.HandSlot(hand); held >= 0 && dialogs.Ask(kDiscardQuestion) == kAnswerYes)
            m_work.Discard(held);
    } else {
        m_work.TakeIntoHand(hand, slot);
    }
    Refresh();
    RefreshHover();
}

void CWeaponChangeScreen::Ammunition(int hand, bool exchange) {
    // A negative slot means the hand is empty, and then no picker is shown.
    if (const int held = m_work.HandSlot(hand); held >= 0) {
        // The picker looks at the working copy, so it reflects the changes already made on this
        // screen.
        CAmmoSelect select(&m_work.Work());
        select.weapon = &m_work.Work().weapons[static_cast<std::size_t>(held)];
        select.dialogs = dialogs;
        if (select.Run() == 1) {
            const int slot = select.choice - 100;
            if (exchange)
                m_work.ExchangeAmmunition(held, slot);
            else
                m_work.LoadAmmunition(held, slot);
        }
        Refresh();
    }
    RefreshHover();
}

void CWeaponChangeScreen::OnCommand(int id) {
    switch (id) {
        // The hand and ammunition commands return at once, since their methods see to the hover
        // refresh themselves.
        case kRightLine: return ChooseForHand(kRightHand);
        case kLeftLine: return ChooseForHand(kLeftHand);
        case kLoadRight: return Ammunition(kRightHand, false);
        case kLoadLeft: return Ammunition(kLeftHand, false);
        case kExchangeRight: return Ammunition(kRightHand, true);
        case kExchangeLeft: return Ammunition(kLeftHand, true);
        case kStowList:
            if (m_stowList) {
                const int row = m_stowList->selection;
                // Cleared even when the row is empty or the question is refused.
                m_stowList->changed = 0;
                // With three items stowed, a click on rows 3 to 7 finds no slot and is ignored.
                if (row >= 0 && static_cast<std::size_t>(row) < m_rows.stowSlot.size() &&
                    dialogs.Ask(kDiscardQuestion) == kAnswerYes) {
                    m_work.Discard(m_rows.stowSlot[static_cast<std::size_t>(row)]);
                    Refresh();
                }
            }
            break;
        case kReset:
            if (dialogs.Ask(kBackToStartText) == kAnswerYes) {
                m_work.Reset(*m_unit);
                Refresh();
            }
            break;
        case kOk:
            // A result above 0 is the AP still lacking: the player is told and the screen stays
            // open, as result is not set.
            if (const int missing = m_work.Commit(*m_unit); missing > 0) {
                dialogs.Notice(ShortApText(missing));
                Refresh();
            } else {
                result = 1;
            }
            break;
        // Nothing has to be undone, because the edits were made on m_work.
        case kCancel: result = 2; break;
        default: break;
    }
    RefreshHover();
}
