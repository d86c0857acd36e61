// How the save functions tell the player about a failure: through a small replaceable handler,
// by default the game's standard message window (ShowNotice, ShowNoticeById) once the main
// window can show one, and a plain system box before that (start-up). Tests can record them.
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

// Replaces the handler; an empty function restores the standard one.
void SetSaveNoticeHandler(SaveNoticeHandler handler);

// A notice with a text of its own.
void ShowSaveNotice(const std::string& textCp932);
// A notice with message-file text n (GetMessageText).
void ShowSaveNoticeById(int n);
