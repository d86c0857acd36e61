#include "campaign/SaveNotice.h"

#include <utility>

#include "media/MessageText.h"
#include "platform/MessageBox.h"

namespace {

void ShowInMessageBox(const SaveNotice& notice) {
    plat::MessageBox(0, notice.text.c_str(), "", plat::MB_OK | plat::MB_ICONWARNING);
}

SaveNoticeHandler& Handler() {
    static SaveNoticeHandler handler = ShowInMessageBox;
    return handler;
}

void Show(const SaveNotice& notice) {
    // A copy, so a handler that replaces itself while it runs stays alive until it returns.
    const SaveNoticeHandler handler = Handler();
    handler(notice);
}

}  // namespace

void SetSaveNoticeHandler(SaveNoticeHandler handler) {
    Handler() = handler ? std::move(handler) : SaveNoticeHandler(ShowInMessageBox);
}

void ShowSaveNotice(const std::string& textCp932) { Show({-1, textCp932}); }

void ShowSaveNoticeById(int n) { Show({n, GetMessageText(n)}); }
