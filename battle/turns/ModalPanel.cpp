/*
 * Runs a small panel as a modal layer above the main window, from opening to teardown. The calls
 * follow a fixed order: Open, then controls and lists, then Show, RunUntil and Close. Open makes
 * the message window, which the panel owns until Show hands it to the GUI manager; after that the
 * panel reaches it only through m_messageWindow. Lists and pop-up records stay the panel's
 * property while the main window holds plain pointers to them, so Close must take those pointers
 * out before the objects are freed.
 */
#include "battle/turns/ModalPanel.h"

#include <algorithm>

#include "app/GameApp.h"
#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/MessageWindow.h"
#include "app/ScrollList.h"
#include "media/Dib.h"
#include "platform/Input.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"

namespace {

constexpr std::uint8_t kControlPicture = 1;  // "data\button1.bmp"
constexpr int kListAreaLayout = 2;
constexpr std::uint32_t kFallbackColour = 0x181C38;  // a missing panel picture: dark blue

// Accepts the -1 of a failed add and answers null for it, so callers can pass on an index without
// checking it first.
GuiControl* ControlAt(int index) {
    if (!g_guiManager || index < 0 || static_cast<std::size_t>(index) >= g_guiManager->m_controls.size())
        return nullptr;
    return g_guiManager->m_controls[static_cast<std::size_t>(index)];
}

}  // namespace

MainWindow* ModalPanel::GameWindow() {
    CGameApp* app = GetGameApp();
    return app ? app->GetMainWindow() : nullptr;
}

ModalPanel::ModalPanel(MainWindow* window) : m_window(window) {}

// Close comes first, taking the lists out of the main window before the members are freed.
// m_ownedWindow is still set only if the panel was opened and never shown; after Show it is null
// and the delete does nothing.
ModalPanel::~ModalPanel() {
    Close();
    delete m_ownedWindow;
}

plat::RECT ModalPanel::CentredRect(int w, int h, int dx, int dy) {
    const int left = (MainWindow::kWidth - w) / 2 + dx;
    // A panel 156 high gets top (450 - 156) / 2 = 147 and bottom 303 when dy is 0.
    const int top = (kMapAreaHeight - h) / 2 + dy;
    return {left, top, left + w, top + h};
}

// The result is never null: when Create fails, the caller gets a CDib that nothing was drawn into.
std::unique_ptr<CDib> ModalPanel::Copy32(const CDib& picture) {
    auto copy = std::make_unique<CDib>();
    if (copy->Create(picture.GetWidth(), picture.GetHeight(), 32, 0)) copy->Blit(&picture, 0, 0, 0);
    return copy;
}

std::unique_ptr<CDib> ModalPanel::LoadPicture(const char* path, int fallbackW, int fallbackH) {
    CDib loaded;
    if (loaded.Load(path) && loaded.HasPixels()) return Copy32(loaded);
    if (fallbackW <= 0 || fallbackH <= 0) return nullptr;
    auto plain = std::make_unique<CDib>();
    plain->Create(fallbackW, fallbackH, 32, 0);
    plain->DrawRGB(0, 0, fallbackW - 1, fallbackH - 1, kRopSet, kFallbackColour, kDrawFilled);
    return plain;
}

bool ModalPanel::Open(const plat::RECT& rect) {
    if (m_open || !m_window || !g_guiManager || m_window->m_layerCount >= MainWindow::kMaxLayers) return false;
    const int layers = m_window->m_layerCount;
    PushGuiLayer(rect);
    // An unchanged layer count is the sign that the push was refused.
    if (m_window->m_layerCount == layers) {
        PopGuiLayer();  // pairs with the refused push
        return false;
    }
    m_rect = rect;
    m_open = true;
    // Made after the push, so that GuiLayer is already the panel's own layer.
    m_ownedWindow = new CMessageWindow(rect, GuiLayer, 0, 32);
    return true;
}

int ModalPanel::AddControl(std::uint8_t kind, int left, int top, int right, int bottom, int faceX, int faceY,
                           std::uint16_t id, CGameScreen* listener) {
    if (!m_open) return -1;
    // Panel coordinates become screen coordinates here: with the panel's top at 147, a button from
    // 134 to 152 lies at 281 to 299. Open must therefore have set m_rect.
    auto* c = new GuiControl(kind, m_rect.left + left, m_rect.top + top, m_rect.left + right, m_rect.top + bottom,
                             GuiControl::kNormal, 1, faceX, faceY, kControlPicture, 0, id, listener);
    c->layer = GuiLayer;
    return AddGuiControl(c);
}

int ModalPanel::AddControlAt(const GuiControl& row, int dx, int dy, CGameScreen* listener) {
    if (!m_open) return -1;
    auto* c = new GuiControl(row);
    // The table's row stays untouched; only the copy is moved and given the panel's layer and
    // listener. Its handle is reset to 0 so that it doesn't carry the row's.
    c->rect = {row.rect.left + dx, row.rect.top + dy, row.rect.right + dx, row.rect.bottom + dy};
    c->layer = GuiLayer;
    c->listener = listener;
    c->handle = 0;
    return AddGuiControl(c);
}

// Call it between Open and Show: before Open there is no rectangle or window to give the list, and
// Show clears m_ownedWindow and registers just the lists made so far. The reference stays good
// when more lists are added, because the vector holds pointers.
ScrollList& ModalPanel::NewList() {
    auto list = std::make_unique<ScrollList>();
    list->Reset(1);
    list->boxLeft = m_rect.left;
    list->boxTop = m_rect.top;
    list->layer = GuiLayer;
    list->window = m_ownedWindow;
    m_lists.push_back(std::move(list));
    return *m_lists.back();
}

CDib* ModalPanel::AdoptPicture(std::unique_ptr<CDib> picture) {
    m_pictures.push_back(std::move(picture));
    return m_pictures.back().get();
}

// The list's rowHeight must be set beforehand, as the control takes it over here. The control's
// rectangle is in screen coordinates, while sliceX and sliceY stay relative to the panel.
int ModalPanel::AddRowsArea(ScrollList& list, int x, int y, int w, int h, std::uint16_t id, CGameScreen* listener) {
    if (!m_open) return -1;
    auto* c =
        new GuiControl(GuiControl::kListHighlight, m_rect.left + x, m_rect.top + y, m_rect.left + x + w,
                       m_rect.top + y + h, GuiControl::kNormal, list.rowHeight, 0, 0, 0, kListAreaLayout, id, listener);
    c->layer = GuiLayer;
    list.rowsId = id;
    list.sliceX = x;
    list.sliceY = y;
    return AddGuiControl(c);
}

// The list's rows and visible must be filled in first, since the thumb is sized from them. With y
// 20 and a track of 100, the up button spans 20-32, the track 32-132 and the down button 132-144.
void ModalPanel::AddScrollControls(ScrollList& list, int x, int y, int trackHeight, const plat::RECT& wheelRect) {
    if (!m_open) return;
    const int s = kScrollButtonSize;
    const int up = AddControl(GuiControl::kButton, x, y, x + s, y + s, kUpFaceX, kUpFaceY, kScrollUpId, nullptr);
    const int track = AddControl(GuiControl::kScrollThumb, x, y + s, x + s, y + s + trackHeight, kTrackFaceX,
                                 kTrackFaceY, kScrollTrackId, nullptr);
    const int down = AddControl(GuiControl::kButton, x, y + s + trackHeight, x + s, y + 2 * s + trackHeight, kDownFaceX,
                                kDownFaceY, kScrollDownId, nullptr);
    if (GuiControl* t = ControlAt(track)) {
        // A track of 100 with 5 of 20 rows visible gives 100 * 5 / 20 = 25. With 3 rows and 5
        // visible the thumb fills the track, and the 1 keeps an empty list from dividing by zero.
        t->thumbLength = std::max(trackHeight * list.visible / std::max({list.rows, list.visible, 1}), kMinThumb);
        t->thumbOffset = 0;
    }
    list.upId = kScrollUpId;
    list.downId = kScrollDownId;
    list.trackId = kScrollTrackId;
    list.thumbIndex = track;
    // Raised once per panel, however many lists it has, because Close lowers it by one only.
    if (!m_raisedPopupLevel) {
        ++m_window->m_popupLevel;
        m_raisedPopupLevel = true;
    }
    const plat::RECT screen{m_rect.left + wheelRect.left, m_rect.top + wheelRect.top, m_rect.left + wheelRect.right,
                            m_rect.top + wheelRect.bottom};
    auto* record = new PopupRecord{m_window->m_popupLevel, screen, ControlAt(down), ControlAt(up)};
    m_popups.push_back(record);
    m_window->m_popups.push_back(record);
}

// Does its work once per object, as m_shown is never set back.
void ModalPanel::Show(const CDib& picture) {
    if (!m_open || m_shown) return;
    LockRenderer(0);
    CMessageWindow* window = m_ownedWindow;
    window->Compose(&picture);
    window->m_shown = 1;
    m_ownedWindow = nullptr;  // the GUI manager's from here on
    m_messageWindow = window;
    m_windowIndex = RegisterMessageWindow(window);
    m_shown = true;
    for (const auto& list : m_lists) m_window->m_scrollLists.push_back(list.get());
    const plat::POINT cursor = plat::GetCursorClientPos();
    plat::PostMessage(m_window->Handle(), plat::WM_MOUSEMOVE, 0, plat::MakeLParam(cursor.x, cursor.y));
}

void ModalPanel::Recompose(const CDib& picture) {
    if (CMessageWindow* w = Window()) w->Compose(&picture);
}

CMessageWindow* ModalPanel::Window() const { return m_shown ? m_messageWindow.Get() : m_ownedWindow; }

// Can return without done() being true when the program is ending, so the caller must cope with
// having no answer. If done() holds at the start, no message is pumped.
void ModalPanel::RunUntil(const std::function<bool()>& done) {
    if (!m_open) return;
    while (!done() && !m_window->QuitRequested()) m_window->PumpMessages(0);
}

void ModalPanel::Close() {
    if (!m_open) return;
    // Cleared first, which turns a second call, such as the destructor's, into a no-op.
    m_open = false;
    // Show would have released the render lock taken by Open; a panel closed without being shown
    // has to do it here.
    if (!m_shown) LockRenderer(0);
    PopGuiLayer();
    // The slot may hold another window by now when ours was closed meanwhile.
    if (CMessageWindow* own = m_messageWindow.Get();
        own && g_guiManager && m_windowIndex > 0 &&
        static_cast<std::size_t>(m_windowIndex) < g_guiManager->m_messageWindows.size() &&
        g_guiManager->m_messageWindows[m_windowIndex] == own)
        CloseMessageWindow(m_windowIndex);
    std::vector<ScrollList*>& lists = m_window->m_scrollLists;
    for (const auto& list : m_lists) lists.erase(std::remove(lists.begin(), lists.end(), list.get()), lists.end());
    std::vector<PopupRecord*>& popups = m_window->m_popups;
    // Each record leaves the main window's list before it is deleted, so no dangling pointer stays
    // there.
    for (PopupRecord* record : m_popups) {
        popups.erase(std::remove(popups.begin(), popups.end(), record), popups.end());
        delete record;
    }
    m_popups.clear();
    if (m_raisedPopupLevel && m_window->m_popupLevel > 0) --m_window->m_popupLevel;
    m_raisedPopupLevel = false;
}
