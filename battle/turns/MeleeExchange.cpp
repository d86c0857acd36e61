/*
 * Shows the result of one close-combat exchange in a modal panel and waits for two clicks on its
 * button. Run builds a picture without values in m_canvas, draws the old HP onto a copy and pumps
 * messages through a ModalPanel until step is no longer negative. OnCommand moves step from -2 to
 * -1 and redraws with the new HP, then to 0, which ends the loop. DrawValues serves both pictures
 * and reads the units and strike records through the constructor's pointers, so these must stay
 * valid while Run is going.
 */
#include "battle/turns/MeleeExchange.h"

#include <algorithm>
#include <string>

#include "app/GuiControl.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/TextUtil.h"
#include "battle/rules/UnitRecord.h"
#include "battle/turns/BattlePicker.h"
#include "battle/turns/ModalPanel.h"
#include "battle/turns/PickerRows.h"
#include "media/Dib.h"
#include "party/tables/MachineTable.h"
#include "party/tables/NameTables.h"

namespace {

constexpr int kBarLength = 100;
constexpr int kBarHeight = 11;
constexpr int kCellW = 80;  // portrait cells of "data\Unit.bmp", ten to a row
constexpr int kCellH = 100;
constexpr int kNameColourX = 200;
constexpr int kValueColourX = 300;
constexpr int kHpPart = 70;     // a value line is drawn in two pieces: the HP part
constexpr int kRestPart = 110;  // and the rest under it

struct SidePlaces {
    plat::POINT portrait, name, hpPart, restPart, bar;
};
constexpr SidePlaces kA{{6, 19}, {8, 135}, {93, 10}, {93, 22}, {110, 46}};
constexpr SidePlaces kB{{235, 19}, {202, 135}, {157, 104}, {122, 116}, {210, 79}};  // B's bar ends at x 210

// The colour of index 0 of an 8-bit picture, black for a deeper one: a portrait's see-through
// colour.
std::uint32_t IndexZeroColour(const CDib& picture) {
    if (picture.GetBitCount() == 8 && picture.GetColorTable()) {
        const std::uint8_t* e = picture.GetColorTable();
        // The first colour byte ends up lowest: bytes 0x10, 0x20, 0x30 give 0x302010.
        return static_cast<std::uint32_t>(e[0]) | static_cast<std::uint32_t>(e[1]) << 8 |
               static_cast<std::uint32_t>(e[2]) << 16;
    }
    return 0;
}

void DrawPortrait(CDib& canvas, const CDib* portraits, std::uint32_t key, const UnitRecord* unit, plat::POINT at) {
    if (!portraits || !unit) return;
    // Picture 23 is column 3 of row 2, so its cell starts at x 240, y 200.
    const int n = MachineTable[unit->machineType].picture;
    const int x = n % 10 * kCellW, y = n / 10 * kCellH;
    canvas.BlitKeyRect(portraits, at.x, at.y, plat::RECT{x, y, x + kCellW, y + kCellH}, key);
}

}  // namespace

int HpBarWidth(int hp, int maxHp) {
    if (maxHp <= 0) return 0;
    // 35 of 80 HP gives 3500 / 80 = 43 pixels. 1 of 150 gives 0, and DrawValues then draws no bar
    // although the unit still has HP.
    return std::clamp(hp * kBarLength / maxHp, 0, kBarLength);
}

CAtkDlg::CAtkDlg(UnitRecord* unitA, UnitRecord* unitB, const MeleeResult* strikeA, const MeleeResult* strikeB)
    : m_hpBar(ModalPanel::LoadPicture("data\\HPBar.bmp", 0, 0)),
      m_mainWindow(ModalPanel::GameWindow()),
      m_unitB(unitB),
      m_strikeB(strikeB),
      m_unitA(unitA),
      m_strikeA(strikeA) {}

// Defined here, where CDib is a complete type: the header only declares it, and the unique_ptr
// members need the full type to delete their pictures.
CAtkDlg::~CAtkDlg() = default;

void CAtkDlg::DrawValues(CDib& target, bool after) const {
    const auto side = [&](const UnitRecord* x, const MeleeResult* own, const MeleeResult* other, const SidePlaces& at,
                          bool right) {
        if (!x) return;
        // Stands in for a missing strike record, so the side is still drawn, with a default
        // record's values.
        const MeleeResult none;
        const MeleeResult& mine = own ? *own : none;
        const MeleeResult& theirs = other ? *other : none;
        const int hp = after ? theirs.hpAfter : theirs.hpBefore;
        if (m_refer) {
            const std::string line = MeleeValueLine(hp, x->maxHp, mine.displayed, mine.landed);
            if (std::unique_ptr<CDib> text = PickerRowText(line, *m_refer, kValueColourX)) {
                const int h = text->GetHeight();
                // Both pieces are cut from one text picture: columns 0-69 go to hpPart, columns
                // 70-179 to restPart.
                target.BlitRect(text.get(), at.hpPart.x, at.hpPart.y, plat::RECT{0, 0, kHpPart, h}, 4);
                target.BlitRect(text.get(), at.restPart.x, at.restPart.y,
                                plat::RECT{kHpPart, 0, kHpPart + kRestPart, h}, 4);
            }
        }
        const int w = HpBarWidth(hp, x->maxHp);
        if (w == 0 || !m_hpBar) return;
        const std::uint32_t key = m_hpBar->GetPixelRGB(99, 0);
        // B's bar keeps its right end fixed and shrinks towards it. At 30 pixels it covers x 180
        // to 209 and is read from columns 70-99, rows 11-21 of the bar picture.
        if (right)
            target.BlitKeyRect(m_hpBar.get(), at.bar.x - w, at.bar.y,
                               plat::RECT{kBarLength - w, kBarHeight, kBarLength, 2 * kBarHeight}, key);
        else
            target.BlitKeyRect(m_hpBar.get(), at.bar.x, at.bar.y, plat::RECT{0, 0, w, kBarHeight}, key);
    };
    side(m_unitA, m_strikeA, m_strikeB, kA, false);
    side(m_unitB, m_strikeB, m_strikeA, kB, true);
}

void CAtkDlg::Run() {
    CDib loaded;
    std::unique_ptr<CDib> portraits =
        loaded.Load("data\\Unit.bmp") && loaded.HasPixels() ? ModalPanel::Copy32(loaded) : nullptr;
    // Taken from the picture as loaded, because the 32-bit copy in portraits has no colour table
    // to read index 0 from.
    const std::uint32_t portraitKey = IndexZeroColour(loaded);
    std::unique_ptr<CDib> frame = ModalPanel::LoadPicture("data\\CAtkDlg.bmp", 321, 156);
    m_canvas = std::make_unique<CDib>();
    m_canvas->Create(frame->GetWidth(), frame->GetHeight(), 32, 0);
    // The portraits go under the frame: the frame is laid over them with its colour at (40, 60), a
    // point inside A's portrait cell, left out, so they show through there.
    DrawPortrait(*m_canvas, portraits.get(), portraitKey, m_unitA, kA.portrait);
    DrawPortrait(*m_canvas, portraits.get(), portraitKey, m_unitB, kB.portrait);
    m_canvas->BlitKey(frame.get(), 0, 0, frame->GetPixelRGB(40, 60));
    m_refer = std::make_unique<CDib>();
    if (!m_refer->Load("data\\refer.bmp")) m_refer.reset();
    for (const auto& [unit, at] : {std::pair{m_unitA, kA.name}, std::pair{m_unitB, kB.name}}) {
        if (!unit || !m_refer) continue;
        const std::string name = ToHalfWidthKana(MachineNameOf(unit->machineType));
        if (std::unique_ptr<CDib> text = PickerRowText(name, *m_refer, kNameColourX))
            m_canvas->Blit(text.get(), at.x, at.y, 4);
    }
    // The old values go onto a copy because OnCommand later draws the new ones onto m_canvas; on a
    // shared picture the two texts would overlap.
    std::unique_ptr<CDib> before = ModalPanel::Copy32(*m_canvas);
    DrawValues(*before, false);

    rect = ModalPanel::CentredRect(m_canvas->GetWidth(), m_canvas->GetHeight());
    ModalPanel panel(m_mainWindow);
    step = 0;
    if (!panel.Open(rect)) return;
    panel.AddControl(GuiControl::kButton, 140, 134, 180, 152, 420, 463, kButtonId, this);
    m_panel = &panel;
    panel.Show(*before);
    RefreshHover();
    before.reset();
    // Clicks count only from here on, since OnCommand ignores the button while step is 0 or more.
    step = -2;
    panel.RunUntil([this] { return step >= 0; });
    // The panel is a local of Run, so the pointer must not outlast it. Setting step to 0 matters
    // when the program is ending, as the loop can then stop with step still negative.
    m_panel = nullptr;
    step = 0;
    panel.Close();
}

void CAtkDlg::OnCommand(int id) {
    if (id == kButtonId && step < 0) {
        ++step;
        if (step < 0 && m_panel && m_canvas) {
            // The button is replaced by one at the same place with another face (y 445 instead of
            // 463). The second click has already brought step to 0 and skips this block.
            RemoveGuiControls(0);
            DrawValues(*m_canvas, true);
            m_panel->Recompose(*m_canvas);
            m_panel->AddControl(GuiControl::kButton, 140, 134, 180, 152, 420, 445, kButtonId, this);
            LockRenderer(0);
        }
    }
    RefreshHover();
}
