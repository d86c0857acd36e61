#include "campaign/SaveNotice.h"

#include <cstdint>
#include <utility>

#include "app/GuiManager.h"
#include "app/GuiRequests.h"
#include "media/MessageText.h"
#include "platform/MessageBox.h"

namespace {

// The game's standard message window (notice box with its OK button) once the main window can
// show one; before that, during start-up, a plain system box.
void ShowStandard(const SaveNotice& notice) {
    if (MainWindowHandle() != 0 && g_guiManager) {
        if (notice.textNumber >= 0)
            ShowNoticeById(static_cast<std::uint16_t>(notice.textNumber));
        else
            ShowNotice(notice.text.c_str());
        return;
    }
    plat::MessageBox(0, notice.text.c_str(), "", plat::MB_OK | plat::MB_ICONWARNING);
}

SaveNoticeHandler& Handler() {
    static SaveNoticeHandler handler = ShowStandard;
    return handler;
}

void Show(const SaveNotice& notice) {
    // A copy, so a handler that replaces itself while it runs stays alive until it returns.
    const SaveNoticeHandler handler = Handler();
    handler(notice);
}

}  // namespace

void SetSaveNoticeHandler(SaveNoticeHandler handler) {
    Handler() = handler ? std::move(handler) : SaveNoticeHandler(ShowStandard);
}

void ShowSaveNotice(const std::string& textCp932) { Show({-1, textCp932}); }

void ShowSaveNoticeById(int n) { Show({n, GetMessageText(n)}); }
