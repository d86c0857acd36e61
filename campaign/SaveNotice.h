// How the save functions tell the player about a failure. For now a notice goes to a small
// replaceable handler (by default a plain message box), so that the game's message window can
// take the notices over later and tests can record them.
#pragma once

#include <functional>
#include <string>

// Message-file texts of the save functions.
inline constexpr int kTextWriteFailed = 23;
inline constexpr int kTextReadFailed = 24;
inline constexpr int kTextDiskFull = 25;

struct SaveNotice {
    int textNumber = -1;  // the message-file text shown, -1 for a text of the save code itself
    std::string text;     // CP932
};

using SaveNoticeHandler = std::function<void(const SaveNotice&)>;

// Replaces the handler; an empty function restores the message box.
void SetSaveNoticeHandler(SaveNoticeHandler handler);

// A notice with a text of its own.
void ShowSaveNotice(const std::string& textCp932);
// A notice with message-file text n (GetMessageText).
void ShowSaveNoticeById(int n);
