#include "platform/MessageBox.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/Encoding.h"
#include "platform/SdlVideo.h"

namespace plat {
namespace {

std::mutex g_handlerMutex;
MessageBoxHandler g_handler;

constexpr UINT kButtonsMask = 0x0F;
constexpr UINT kIconMask = 0xF0;
constexpr UINT kDefaultButtonMask = 0xF00;

struct Button {
    int id;
    const char* label;
};

// The buttons of a style in reading order; an unknown style shows OK alone.
std::vector<Button> ButtonsOf(UINT type) {
    switch (type & kButtonsMask) {
        case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO: return {{IDYES, "Yes"}, {IDNO, "No"}};
        case MB_YESNOCANCEL: return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
        default: return {{IDOK, "OK"}};
    }
}

std::size_t DefaultIndex(UINT type, std::size_t buttonCount) {
    const bool second = (type & kDefaultButtonMask) == MB_DEFBUTTON2;
    return second && buttonCount >= 2 ? 1 : 0;
}

// The answer when the box is closed without a button: Cancel where there is one, OK for a
// box with OK alone, else the default.
int CloseAnswer(const std::vector<Button>& buttons, std::size_t defaultIndex) {
    for (const Button& b : buttons) {
        if (b.id == IDCANCEL) return IDCANCEL;
    }
    return buttons.size() == 1 ? buttons[0].id : buttons[defaultIndex].id;
}

Uint32 IconFlags(UINT type) {
    switch (type & kIconMask) {
        case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
        case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
        default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

// Holds SDL video for the box's lifetime, so that errors raised before any window exists
// (a failed display check) still reach the player on a real display.
struct VideoForBox {
    VideoForBox() : started(InitVideo()) {}
    ~VideoForBox() {
        if (started) ShutdownVideo();
    }
    bool Usable() const { return started && !VideoIsHeadless(); }
    bool started;
};

// Shows the SDL box; false when it could not be shown.
bool ShowSdlBox(const std::string& text, const std::string& caption, UINT type, int& answer) {
    const std::vector<Button> buttons = ButtonsOf(type);
    const std::size_t defaultIndex = DefaultIndex(type, buttons.size());
    std::vector<SDL_MessageBoxButtonData> data;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Uint32 flags = 0;
        if (i == defaultIndex) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (buttons[i].id == IDCANCEL) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back({flags, buttons[i].id, buttons[i].label});
    }
    SDL_MessageBoxData box{};
    box.flags = IconFlags(type) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = nullptr;
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    box.colorScheme = nullptr;

    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return false;
    answer = pressed < 0 ? CloseAnswer(buttons, defaultIndex) : pressed;
    return true;
}

int DefaultAnswer(UINT type) {
    const std::vector<Button> buttons = ButtonsOf(type);
    return buttons[DefaultIndex(type, buttons.size())].id;
}

}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    g_handler = std::move(handler);
}

int MessageBox(HWND owner, const char* textCp932, const char* captionCp932, UINT type) {
    (void)owner;
    const std::string text = Cp932ToUtf8(textCp932 ? textCp932 : "");
    const std::string caption = Cp932ToUtf8(captionCp932 ? captionCp932 : "");

    MessageBoxHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_handlerMutex);
        handler = g_handler;
    }
    if (handler) return handler(text, caption, type);

    int answer = 0;
    VideoForBox video;
    if (video.Usable() && ShowSdlBox(text, caption, type, answer)) return answer;
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    return DefaultAnswer(type);
}

}  // namespace plat
