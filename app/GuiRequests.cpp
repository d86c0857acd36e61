/*
 * Turns each GUI service into a message for the main window: arguments are packed into the two
 * message words or a stack record, sent through Send, and the reply is narrowed to int where one
 * is wanted. Sending blocks until the handler has returned, which is what lets stack records and
 * borrowed strings travel by address. RefreshHover alone posts, and it carries no pointer.
 */
#include "app/GuiRequests.h"

#include <cstring>
#include <string>

#include "app/GameApp.h"
#include "app/MainWindow.h"
#include "app/PrivateMessages.h"
#include "media/MessageText.h"
#include "platform/MessageQueue.h"
#include "platform/SjisNames.h"
#include "platform/Window.h"

namespace {

// The handle is looked up afresh for each message, so nothing here has to be set up once the
// window exists.
plat::LRESULT Send(plat::UINT message, plat::WPARAM wParam = 0, plat::LPARAM lParam = 0) {
    return plat::SendMessage(MainWindowHandle(), message, wParam, lParam);
}

// The type is lost in the cast: the handler has to cast back to exactly the record its message
// number stands for.
template <typename T>
plat::WPARAM Address(T* record) {
    return reinterpret_cast<plat::WPARAM>(record);
}

// Both key widths share one record, and `wide` tells the handler how to read the key; an 8-bit key
// arrives zero-extended.
void SendBlit(CDib* picture, int x, int y, std::uint32_t key, bool wide, const plat::RECT& source) {
    BlitRequest request{picture, x, y, source, key, wide};
    Send(MSG_DRAW_TO_SCREEN, Address(&request), 0);
}

}  // namespace

plat::HWND MainWindowHandle() {
    CGameApp* app = GetGameApp();
    MainWindow* w = app ? app->GetMainWindow() : nullptr;
    return w ? w->Handle() : 0;
}

void ShowNotice(const char* text) { Send(MSG_SHOW_NOTICE, Address(text), 0); }

void ShowNoticeById(std::uint16_t textNumber) {
    // The text lives until the send returns: the handler copies what it keeps.
    const std::string text = GetMessageText(textNumber);
    ShowNotice(text.c_str());
}

void FadeInPicture(CDib* picture) { Send(MSG_FADE_IN, Address(picture)); }

void FadeOutScreen(int flag) { Send(MSG_FADE_OUT, static_cast<plat::WPARAM>(flag)); }

int AddGuiControl(GuiControl* control) { return static_cast<int>(Send(MSG_ADD_CONTROL, Address(control))); }

void RemoveGuiControls(int all) { Send(MSG_REMOVE_CONTROLS, static_cast<plat::WPARAM>(all)); }

void LockRenderer(int on) { Send(MSG_LOCK_RENDERER, static_cast<plat::WPARAM>(on)); }

void RefreshHover() { plat::PostMessage(MainWindowHandle(), MSG_REFRESH_HOVER); }

void DrawToScreen(CDib* picture, int x, int y, std::uint8_t key, const plat::RECT& source) {
    SendBlit(picture, x, y, key, false, source);
}

void DrawToScreen32(CDib* picture, int x, int y, std::uint32_t key, const plat::RECT& source) {
    SendBlit(picture, x, y, key, true, source);
}

// The copy is shallow: item list, row colours and background stay the caller's and must live until
// the menu has ended. Messages are pumped during that wait, so other handlers may run before this
// returns.
int ShowChoiceMenu(const ListMenuRequest& request) {
    ListMenuRequest copy = request;
    return static_cast<int>(Send(MSG_LIST_MENU, Address(&copy)));
}

int OpenTextWindow(const TextWindowRequest& request) {
    TextWindowRequest copy = request;
    return static_cast<int>(Send(MSG_OPEN_TEXT_WINDOW, Address(&copy)));
}

void CloseMessageWindow(int index) { Send(MSG_CLOSE_MESSAGE_WINDOW, static_cast<plat::WPARAM>(index)); }

void DrawInMessageWindow(int index, CDib* picture, int x, int y, std::uint8_t key) {
    PictureRequest request{index, picture, x, y, key};
    Send(MSG_DRAW_IN_MESSAGE_WINDOW, Address(&request));
}

// Index and text fit the two message words, so no record is needed.
void AppendMessageText(int index, const char* text) {
    Send(MSG_APPEND_MESSAGE_TEXT, static_cast<plat::WPARAM>(index), reinterpret_cast<plat::LPARAM>(text));
}

void ResetMessageWindow(int index) { Send(MSG_RESET_MESSAGE_WINDOW, static_cast<plat::WPARAM>(index)); }

int IsMessageDone(int index) { return static_cast<int>(Send(MSG_IS_MESSAGE_DONE, static_cast<plat::WPARAM>(index))); }

int ShowMessageWindow(const char* text, int value1, int value2, int value3, const char* name) {
    MessageWindowRequest request;
    request.text = text;
    request.value1 = value1;
    request.value2 = value2;
    request.value3 = value3;
    if (name) {
        // At most seven bytes, never half of a two-byte character.
        std::size_t n = 0;
        // Steps by whole characters: after three two-byte ones n is 6, and a fourth would make 8,
        // over the limit of 7, so the copy stops at 6. A lead byte right before the NUL counts as
        // one byte, which keeps the scan from stepping over the end.
        while (name[n] != '\0') {
            const std::size_t step =
                plat::IsSjisLead(static_cast<unsigned char>(name[n])) && name[n + 1] != '\0' ? 2 : 1;
            if (n + step > sizeof request.name - 1) break;
            n += step;
        }
        // No NUL is copied; the zero-filled field supplies it.
        std::memcpy(request.name, name, n);
    }
    return static_cast<int>(Send(MSG_SHOW_MESSAGE_WINDOW, Address(&request)));
}

// The rectangle is taken by value, so the address sent is that of this function's own copy.
void PushGuiLayer(plat::RECT rect) { Send(MSG_PUSH_LAYER, Address(&rect)); }

void PopGuiLayer() { Send(MSG_POP_LAYER); }

int RegisterMessageWindow(CMessageWindow* window) {
    return static_cast<int>(Send(MSG_REGISTER_MESSAGE_WINDOW, Address(window)));
}
