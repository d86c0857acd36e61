/*
 * Holds what the two weapon screens have in common: starting them, asking the player, adding
 * buttons and keeping text boxes on the panel. A dialog goes to the function stored in
 * WeaponScreenDialogs when there is one, and otherwise to the game's own window. TextBoxes hands
 * out its own box numbers, maps them to message windows through WindowIndex at each use, and
 * closes those of its windows that are still there.
 */
#include "battle/turns/WeaponScreens.h"

#include <cstdio>

#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/GuiRequests.h"
#include "battle/turns/ModalPanel.h"
#include "battle/turns/WeaponChangeScreen.h"
#include "battle/turns/WeaponExchangeScreen.h"
#include "media/Dib.h"

namespace {

// The standard question: kind 4, character 16, default height, no speaker; a notice: kind 0.
constexpr int kKindQuestion = 4;
constexpr int kKindNotice = 0;
constexpr int kQuestionCharacter = 16;
constexpr int kDefaultHeight = -1;
constexpr int kMenuRows = 10;
constexpr int kMenuRowHeight = 12;
constexpr int kBoxTextSize = 10;
constexpr int kBoxLineHeight = 12;
constexpr std::uint32_t kSeeThrough = 0x00FF00;  // the boxes' background: (0, 255, 0)

// "APが足りません 不足AP( %d )@$c"
constexpr char kShortApFormat[] =
    "\x41\x50\x82\xaa\x91\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x20\x95\x73\x91\xab\x41\x50\x28\x20\x25\x64\x20\x29"
    "\x40\x24\x63";

}  // namespace

const char kBackToStartText[] = "\x8d\xc5\x8f\x89\x82\xcc\x8f\xf3\x91\xd4\x82\xc9\x96\xdf\x82\xb5\x82\xdc\x82\xb7@$c";

int RunWeaponChangeScreen(UnitRecord& unit) {
    CWeaponChangeScreen screen(&unit);
    return screen.Run();
}

int RunWeaponExchangeScreen(UnitRecord& unit, UnitRecord& ally) {
    CWeaponExchangeScreen screen(&unit, &ally);
    return screen.Run();
}

std::string ShortApText(int missing) {
    // The fixed text is 28 bytes and an int prints as at most 11, so 64 leaves room.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, kShortApFormat, missing);
    return buffer;
}

int WeaponScreenDialogs::Ask(const std::string& text) const {
    if (ask) return ask(text);
    // The window's return value is the answer itself, which callers compare with kAnswerYes.
    return ShowMessageWindow(text.c_str(), kKindQuestion, kQuestionCharacter, kDefaultHeight, "");
}

void WeaponScreenDialogs::Notice(const std::string& text) const {
    if (notice) return notice(text);
    ShowNotice(text.c_str());
}

void WeaponScreenDialogs::Message(const std::string& text) const {
    if (message) return message(text);
    ShowMessageWindow(text.c_str(), kKindNotice, kQuestionCharacter, kDefaultHeight, "");
}

int WeaponScreenDialogs::Choose(int x, int y, const std::vector<std::string>& rows, int textSize) const {
    if (choose) return choose(x, y, rows, textSize);
    ListMenuRequest request;
    request.x = x;
    request.y = y;
    // Only the address is passed, so the caller's rows must stay alive while the menu runs.
    request.items = &rows;
    request.rows = kMenuRows;
    request.fontSize = textSize;
    request.rowHeight = kMenuRowHeight;
    request.pictureKind = -1;  // no picture: the menu's own frame
    return ShowChoiceMenu(request);
}

void AddWeaponScreenButtons(ModalPanel& panel, std::span<const WeaponScreenButton> buttons, CGameScreen* screen) {
    constexpr int kButtonHeight = 18;
    for (const WeaponScreenButton& b : buttons)
        panel.AddControl(GuiControl::kShapedButton, b.x, b.y, b.x + b.w, b.y + kButtonHeight, b.faceX, b.faceY, b.id,
                         screen);
}

// Padding keeps the numbers right-aligned: 7 becomes two spaces and a 7. A longer number is not
// cut, so 1000 takes four places.
std::string ThreeDigits(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%3d", n);
    return buffer;
}

int ReferColourIndex(const CDib* refer, int x) {
    if (!refer || x < 0 || x >= refer->GetWidth() || refer->GetHeight() <= 0) return 0;
    return refer->GetPixelIndex(x, 0);
}

int TextBoxes::Open(plat::POINT corner, int x, int y, int w, int h, int columns, int lines, int colour) {
    CDib background;
    if (background.Create(w, h, 32, 0)) background.DrawRGB(0, 0, w - 1, h - 1, kRopSet, kSeeThrough, kDrawFilled);
    TextWindowRequest request;
    request.x = corner.x + x;
    request.y = corner.y + y;
    request.background = &background;
    request.fontSize = kBoxTextSize;
    request.lineHeight = kBoxLineHeight;
    request.columns = columns;
    request.lines = lines;
    request.keyed = 1;
    Box box;
    box.index = OpenTextWindow(request);
    // An index of 0 or below counts as no window. The box is recorded all the same, so the numbers
    // of the boxes opened after it do not shift.
    if (g_guiManager && box.index > 0 && static_cast<std::size_t>(box.index) < g_guiManager->m_messageWindows.size())
        box.window = g_guiManager->m_messageWindows[static_cast<std::size_t>(box.index)];
    m_boxes.push_back(box);
    const int n = Count() - 1;
    char start[32];
    std::snprintf(start, sizeof start, "$a%d.$s3", colour);
    // The box must already be in m_boxes here, because Append looks up its window there.
    Append(n, start);
    return n;
}

void TextBoxes::Append(int n, const std::string& text) {
    if (const int index = WindowIndex(n); index > 0) AppendMessageText(index, text.c_str());
}

int TextBoxes::WindowIndex(int n) const {
    if (n < 0 || n >= Count()) return 0;
    const Box& box = m_boxes[static_cast<std::size_t>(n)];
    // The slot may hold another window by now when ours was closed meanwhile.
    CMessageWindow* own = box.window.Get();
    // Answering 0 makes Append and CloseAll pass over the box, so neither touches a window that
    // someone else has put in the slot.
    if (!own || !g_guiManager || static_cast<std::size_t>(box.index) >= g_guiManager->m_messageWindows.size() ||
        g_guiManager->m_messageWindows[static_cast<std::size_t>(box.index)] != own)
        return 0;
    return box.index;
}

void TextBoxes::CloseAll() {
    for (int n = 0; n < Count(); ++n)
        if (const int index = WindowIndex(n); index > 0) CloseMessageWindow(index);
    // Emptying the list makes a second call do nothing, as when the destructor runs after a screen
    // has closed its boxes, and lets the next Open number from 0 again.
    m_boxes.clear();
}
