/*
 * Runs a modal panel that shows one of five scenario texts at a time. Run opens the panel and a
 * text box over it, then loops until result leaves -1. Button commands arrive at OnCommand, which
 * either sets result and so ends the loop, or calls ShowPage to rebuild the buttons and replace
 * the text. ShowPage relies on m_panel and textWindow, which Run sets before the first page and
 * clears on the way out.
 */
#include "battle/turns/TacticsInfoScreen.h"

#include <array>
#include <memory>

#include "app/GuiControl.h"
#include "app/GuiRequests.h"
#include "battle/turns/ModalPanel.h"
#include "campaign/tables/CampaignState.h"
#include "media/Dib.h"
#include "media/MessageText.h"

namespace {

// The tabs in page order: their place in the panel and their face in control picture 1.
struct Tab {
    int x, y, faceX, faceY;
};
constexpr std::array<Tab, CTacticsInfoScreen::kPages> kTabs{{
    {20, 12, 0, 28},
    {78, 12, 0, 48},
    {136, 12, 0, 68},
    {194, 12, 0, 88},
    {252, 12, 0, 108},
}};
constexpr int kTabW = 56, kTabH = 20;
constexpr std::array<int, CTacticsInfoScreen::kPages> kPageTexts{1, 4, 5, 6, 7};
// The page's text box: green behind the text, at (40, 56) of the panel.
constexpr int kTextW = 252, kTextH = 176;
constexpr int kTextX = 40, kTextY = 56;

}  // namespace

CTacticsInfoScreen::CTacticsInfoScreen(MainWindow* window) : m_window(window ? window : ModalPanel::GameWindow()) {}

CTacticsInfoScreen::~CTacticsInfoScreen() = default;

// Numbers of neighbouring scenarios lie 256 apart: page 1 of scenario 2 gives 4 + 512 + 150 = 666.
int CTacticsInfoScreen::PageTextNumber(int page, int scenario) {
    const int number = page >= 0 && page < kPages ? kPageTexts[static_cast<std::size_t>(page)] : page;
    return (number + 256 * scenario + 150) & 0xFFFF;
}

int CTacticsInfoScreen::Run() {
    result = 0;
    std::unique_ptr<CDib> picture = ModalPanel::LoadPicture("data\\TacInf.bmp", 332, 280);
    panel = ModalPanel::CentredRect(picture->GetWidth(), picture->GetHeight());
    ModalPanel modal(m_window);
    if (!modal.Open(panel)) return 1;
    m_panel = &modal;
    modal.Show(*picture);
    picture.reset();
    RefreshHover();

    CDib green;
    green.Create(kTextW, kTextH, 24, 0);
    green.DrawRGB(0, 0, kTextW - 1, kTextH - 1, kRopSet, 0x00FF00u, kDrawFilled);
    TextWindowRequest box;
    box.x = panel.left + kTextX;
    box.y = panel.top + kTextY;
    box.background = &green;
    box.fontSize = 12;
    box.lineHeight = 16;
    box.columns = 42;
    box.lines = 11;
    box.keyed = 1;
    textWindow = OpenTextWindow(box);
    AppendMessageText(textWindow, "$w$a0.");

    ShowPage(0);
    // From here -1 means still open, and any other value written by OnCommand ends the loop.
    result = -1;
    modal.RunUntil([this] { return result != -1; });
    if (result == -1) result = 1;  // the program is ending: as if closed
    // The screen takes away exactly what it put up: its text box, then its layer and panel.
    if (textWindow != 0) CloseMessageWindow(textWindow);
    textWindow = 0;
    // With no panel set, ShowPage adds no controls, so nothing new is put on a panel about to
    // close.
    m_panel = nullptr;
    modal.Close();
    return result;
}

void CTacticsInfoScreen::ShowPage(int shown) {
    page = shown;
    RemoveGuiControls(0);
    if (m_panel != nullptr) {
        for (int i = 0; i < kPages; ++i) {
            if (i == shown) continue;
            const Tab& t = kTabs[static_cast<std::size_t>(i)];
            m_panel->AddControl(GuiControl::kButton, t.x, t.y, t.x + kTabW, t.y + kTabH, t.faceX, t.faceY,
                                static_cast<std::uint16_t>(kFirstTabId + i), this);
        }
        m_panel->AddControl(GuiControl::kButton, 144, 250, 184, 268, 420, 445, kCloseId, this);
    }
    LockRenderer(0);
    const std::string text = GetMessageText(PageTextNumber(shown, CurrentScenario));
    ResetMessageWindow(textWindow);
    AppendMessageText(textWindow, text.c_str());
}

void CTacticsInfoScreen::OnCommand(int id) {
    // Closing only sets result; Run sees it and takes the screen down. A tab id is turned back
    // into its page, so 1118 shows page 1118 - 1115 = 3.
    if (id == kCloseId)
        result = 1;
    else if (id >= kFirstTabId && id < kFirstTabId + kPages)
        ShowPage(id - kFirstTabId);
    RefreshHover();
}
