// The main window's message-window services: the modal message box with a face and answer
// buttons, text windows, and the bookkeeping of the GUI manager's window list (register, feed,
// reset, draw into, ask, close). Every request that names a window by index checks the index.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "app/ControlTables.h"
#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/MessageBoxAnswer.h"
#include "app/MessageWindow.h"
#include "app/MessageWindowRef.h"
#include "app/TextUtil.h"
#include "media/Dib.h"
#include "party/tables/CharacterTable.h"
#include "platform/Input.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace {

constexpr int kDefaultCharacterRow = 16;
constexpr int kDefaultBoxOffset = 175;
constexpr std::size_t kFaceNameBytes = 7;
constexpr int kAnswerOk = 1;
constexpr int kAnswerNo = 7;
constexpr int kAnswerKindYesNo = 4;

// The message box's text area: at (120, 10), 12-pixel font on 16-pixel lines, 74 half-width
// columns by 8 lines.
constexpr int kBoxTextX = 120;
constexpr int kBoxTextY = 10;
constexpr std::uint8_t kBoxFontSize = 12;
constexpr std::uint8_t kBoxLineHeight = 16;
constexpr int kBoxColumns = 74;
constexpr int kBoxLines = 8;
constexpr int kFaceX = 4;
constexpr int kFaceY = 4;
constexpr int kButtonX = 586;
// The frame the layout above is made for (the buttons end at 642 x 142).
constexpr int kFrameWidth = 660;
constexpr int kFrameHeight = 150;

// One answer button of the box: its definition row and its y in the box.
struct AnswerButton {
    const GuiControl* row;
    int y;
};

// Text colour c, background and key index 4, smooth scrolling, a click before every scroll,
// a new page.
std::string StartText(int colour) {
    char text[40];
    std::snprintf(text, sizeof text, "$a%d,4,4.$s0.$n1.$w", colour);
    return text;
}

std::uint8_t ReferIndex(const CDib* refer, int x) { return refer ? refer->GetPixelIndex(x, 0) : 0; }

std::vector<CMessageWindow*>* WindowList() { return g_guiManager ? &g_guiManager->m_messageWindows : nullptr; }

// The window in a slot, or null for an index outside the list or an empty slot.
CMessageWindow* WindowAt(int index) {
    std::vector<CMessageWindow*>* list = WindowList();
    if (!list || index < 0 || static_cast<std::size_t>(index) >= list->size()) return nullptr;
    return (*list)[static_cast<std::size_t>(index)];
}

void ResetWindowList(std::vector<CMessageWindow*>& list) {
    list.clear();
    list.push_back(nullptr);
}

// Deletes the window of the slot; when no window is left, the list is one empty slot 0 again.
void ReleaseSlot(int index) {
    std::vector<CMessageWindow*>* list = WindowList();
    if (!list) return;
    if (index >= 0 && static_cast<std::size_t>(index) < list->size()) {
        CMessageWindow* w = (*list)[static_cast<std::size_t>(index)];
        (*list)[static_cast<std::size_t>(index)] = nullptr;
        delete w;
    }
    for (std::size_t i = 1; i < list->size(); ++i)
        if ((*list)[i]) return;
    ResetWindowList(*list);
}

// Releases the slot only while it still holds the window: a request handled during a modal
// wait may have closed it already, and the slot may since hold another window (at the same
// address, even), which the reference tells apart.
void ReleaseOwnSlot(int index, const MessageWindowRef& window) {
    if (CMessageWindow* w = window.Get(); w && WindowAt(index) == w) ReleaseSlot(index);
}

void TakeRenderLock() {
    if (g_guiManager) g_guiManager->TakeLock();
}

void ReleaseRenderLock() {
    if (g_guiManager) g_guiManager->ReleaseLock();
}

// The face variant's name as the file name takes it: at most seven bytes, cut before a
// two-byte character that would not fit whole (and before a lone lead byte at the end).
std::string FaceVariant(const char* name) {
    if (!name) return {};
    const std::string_view s(name, ::strnlen(name, 64));
    std::size_t end = 0;
    while (end < s.size()) {
        const std::size_t n = IsSjisLeadByte(static_cast<std::uint8_t>(s[end])) ? 2 : 1;
        if (end + n > kFaceNameBytes || end + n > s.size()) break;
        end += n;
    }
    return std::string(s.substr(0, end));
}

// msg0.bmp as a 32-bit picture. Without it the box is a black frame of the size its layout is
// made for, so the buttons stay on the screen and a question can still be answered.
std::unique_ptr<CDib> LoadBoxFrame() {
    auto frame = std::make_unique<CDib>();
    CDib loaded;
    if (loaded.Load("data\\msg0.bmp") && frame->Create(loaded.GetWidth(), loaded.GetHeight(), 32, 0)) {
        frame->Blit(&loaded, 0, 0, 0);
        return frame;
    }
    frame->Create(kFrameWidth, kFrameHeight, 32, 0);
    return frame;
}

// The character's face, "data\kao%03d%s.bmp" with the variant, else the plain one; a face that
// loads nowhere (or a row outside the table) draws nothing.
void DrawFace(CDib& frame, int characterRow, const std::string& variant) {
    if (characterRow < 0 || static_cast<std::size_t>(characterRow) >= CharacterTable.size()) return;
    const int face = CharacterTable[static_cast<std::size_t>(characterRow)].face;
    char path[64];
    std::snprintf(path, sizeof path, "data\\kao%03d%s.bmp", face, variant.c_str());
    CDib picture;
    bool loaded = picture.Load(path) != 0;
    if (!loaded && !variant.empty()) {
        std::snprintf(path, sizeof path, "data\\kao%03d.bmp", face);
        loaded = picture.Load(path) != 0;
    }
    if (loaded) frame.Blit(&picture, kFaceX, kFaceY, 0);
}

// Kind 0 OK (answer 1), 1 the alternative button (5), 4 yes (6) and no (7). A box of any other
// kind would have no button that could ever end it: it gets the OK button.
std::vector<AnswerButton> AnswerButtons(int answerKind) {
    switch (answerKind) {
        case 1: return {{&AnswerFiveControl[0], 122}};
        case kAnswerKindYesNo: return {{&AnswerYesControl[0], 98}, {&AnswerNoControl[0], 122}};
        default: return {{&AnswerOkControl[0], 122}};
    }
}

void AddAnswerButtons(int answerKind, const plat::RECT& box) {
    for (const AnswerButton& b : AnswerButtons(answerKind)) {
        GuiControl* c = CopyControl(*b.row);
        const int dx = box.left + kButtonX, dy = box.top + b.y;
        c->rect = {c->rect.left + dx, c->rect.top + dy, c->rect.right + dx, c->rect.bottom + dy};
        c->image = 1;
        c->layer = GuiLayer;
        g_guiManager->AddControl(c);
    }
}

void PostCursorMove(plat::HWND window) {
    const plat::POINT p = plat::GetCursorClientPos();
    plat::PostMessage(window, plat::WM_MOUSEMOVE, 0, plat::MakeLParam(p.x, p.y));
}

}  // namespace

int MainWindow::OpenMessageWindow(const char* text, int answerKind, int characterRow, int yOffset, const char* name) {
    if (characterRow < 0) characterRow = kDefaultCharacterRow;
    if (yOffset == -1) yOffset = kDefaultBoxOffset;
    // Before the GUI exists (a notice during start-up), or with every layer taken, nothing can
    // show or answer the box: it gives the answer that changes nothing.
    const int unanswered = answerKind == kAnswerKindYesNo ? kAnswerNo : kAnswerOk;
    if (!g_guiManager) return unanswered;

    std::unique_ptr<CDib> frame = LoadBoxFrame();
    const int w = frame->GetWidth(), h = frame->GetHeight();
    const int left = (kWidth - w) / 2, top = (kHeight - h) / 2 + yOffset;
    const plat::RECT box{left, top, left + w, top + h};

    if (!PushLayer(box, 0)) return unanswered;
    auto* window = new CMessageWindow(box, GuiLayer, 0, 32);
    const MessageWindowRef own(window);
    const std::uint8_t colour = ReferIndex(m_referPicture, 200);
    window->SetupText(kBoxTextX, kBoxTextY, kBoxFontSize, kBoxLineHeight, kBoxColumns, kBoxLines, colour);
    window->AppendText(StartText(colour));
    DrawFace(*frame, characterRow, FaceVariant(name));
    AddAnswerButtons(answerKind, box);
    ReleaseRenderLock();

    window->Compose(frame.get());
    window->m_shown = 1;
    const int index = OnRegisterMessageWindow(window);
    window->AppendText(text ? text : "");
    frame.reset();
    PostCursorMove(Handle());

    BeginBoxWait(m_messageAnswer, GuiLayer);
    while (m_messageAnswer == kNoAnswer && !QuitRequested()) PumpMessages(0);
    int answer = EndBoxWait(m_messageAnswer);
    if (answer == kNoAnswer) answer = unanswered;  // the program ended under the box

    PopLayer();
    ReleaseOwnSlot(index, own);
    Render();
    return answer;
}

void MainWindow::OnShowNotice(const char* text, int value) {
    OpenMessageWindow(text, value, kDefaultCharacterRow, -1, nullptr);
}

int MainWindow::OnShowMessageWindow(const MessageWindowRequest& request) {
    // The field may arrive without its NUL; at most its eight bytes count.
    const std::string name(request.name, ::strnlen(request.name, sizeof request.name));
    return OpenMessageWindow(request.text, request.value1, request.value2, request.value3,
                             name.empty() ? nullptr : name.c_str());
}

int MainWindow::OnOpenTextWindow(const TextWindowRequest& request) {
    if (!g_guiManager) return 0;
    TakeRenderLock();
    int w = request.fontSize * request.columns / 2;
    int h = request.lines * request.lineHeight;
    if (request.background) {
        w = request.background->GetWidth();
        h = request.background->GetHeight();
    }
    const plat::RECT box{request.x, request.y, request.x + w, request.y + h};

    CDib picture;
    if (picture.Create(w, h, 32, 0)) {
        if (request.background)
            picture.Blit(request.background, 0, 0, 0);
        else if (m_frontPicture)
            picture.BlitRect(m_frontPicture, 0, 0, box, 0);
    }

    auto* window = new CMessageWindow(box, GuiLayer, 0, 32);
    window->Compose(&picture);
    window->m_shown = 1;
    window->m_keyed = request.keyed;
    const auto fontSize = static_cast<std::uint8_t>(request.fontSize);
    std::string start;
    if (fontSize != 0) {
        window->SetupText(request.textX, request.textY, fontSize, static_cast<std::uint8_t>(request.lineHeight),
                          request.columns, request.lines, 255);
        start = StartText(ReferIndex(m_referPicture, 300));
    }
    const int index = OnRegisterMessageWindow(window);
    if (fontSize != 0) window->AppendText(start);
    ReleaseRenderLock();
    return index;
}

void MainWindow::OnCloseMessageWindow(int index) {
    std::vector<CMessageWindow*>* list = WindowList();
    if (!list) return;
    if (index != -1) {
        ReleaseSlot(index);
        return;
    }
    for (std::size_t i = 1; i < list->size(); ++i) {
        CMessageWindow* w = (*list)[i];
        (*list)[i] = nullptr;
        delete w;
    }
    ResetWindowList(*list);
}

void MainWindow::OnAppendMessageText(int index, const char* text) {
    if (CMessageWindow* w = WindowAt(index); w && text) w->AppendText(text);
}

void MainWindow::OnResetMessageWindow(int index) {
    if (CMessageWindow* w = WindowAt(index)) w->Reset();
}

void MainWindow::OnDrawInMessageWindow(const PictureRequest& request) {
    CMessageWindow* w = WindowAt(request.window);
    if (!w) return;
    // The one-byte key, widened: an index for 8-bit pictures, the colour 0x000000kk otherwise.
    const std::uint32_t key = request.key;
    w->DrawPicture(request.picture, request.x, request.y, plat::RECT{0, 0, -1, -1}, &key);
}

int MainWindow::OnIsMessageDone(int index) {
    const CMessageWindow* w = WindowAt(index);
    return w ? w->m_done : 1;
}

int MainWindow::OnRegisterMessageWindow(CMessageWindow* window) {
    if (!window) return 0;
    std::vector<CMessageWindow*>* list = WindowList();
    if (!list) {
        delete window;  // handed over, and nothing can ever show it
        return 0;
    }
    if (list->empty()) list->push_back(nullptr);
    for (std::size_t i = 1; i < list->size(); ++i) {
        if (!(*list)[i]) {
            (*list)[i] = window;
            return static_cast<int>(i);
        }
    }
    list->push_back(window);
    return static_cast<int>(list->size() - 1);
}

void MainWindow::CloseMessageWindowAndRender(int index) {
    TakeRenderLock();
    ReleaseSlot(index);
    ReleaseRenderLock();
    Render();
}
