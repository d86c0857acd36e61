// The small sender functions through which screens and battle code ask the main window for its
// GUI services. A request with several values is copied into a record on the caller's stack
// and its address is sent; such a request is never posted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Types.h"

class CDib;
class CMessageWindow;
struct GuiControl;

// 2047: a picture blitted into the shown screen. -1 in a source coordinate means the full
// width or height; the key is one byte for DrawToScreen, 32 bits for DrawToScreen32.
struct BlitRequest {
    CDib* picture = nullptr;
    int x = 0;
    int y = 0;
    plat::RECT source;
    std::uint32_t key = 0;
    bool wideKey = false;
};

// 2049: the list menu. The picture is read by its kind: 0 `background` replaces the frame and
// texture (none: frame and texture), 1 `rowColours` holds one entry per item, each none or a
// colour 0x00RRGGBB that tints that row; any other kind shows no picture.
struct ListMenuRequest {
    int x = 0;  // -1: the menu opens at the cursor (y then too)
    int y = 0;
    const std::vector<std::string>* items = nullptr;  // Shift-JIS, one per row
    int rows = 10;                                    // rows shown at once, at least 10
    int fontSize = 12;
    int rowHeight = 12;   // at least the font size
    int cancellable = 1;  // nonzero: a right click ends the menu with -1
    CDib* background = nullptr;
    const std::vector<const std::uint32_t*>* rowColours = nullptr;
    int pictureKind = 0;
};

// 2050: a text window at (x, y) on a background picture, or without one on a copy of what the
// screen shows there. Font size and line height count as 8-bit values; font size 0 makes a
// window without text area. The size is the background's, else font size x columns / 2 by
// lines x line height.
struct TextWindowRequest {
    int x = 0;
    int y = 0;
    CDib* background = nullptr;
    int textX = 0;  // the text area inside the window
    int textY = 0;
    int fontSize = 0;
    int lineHeight = 0;
    int columns = 0;  // half-width cells
    int lines = 0;
    int keyed = 0;  // the window's corner colour is transparent when drawn
};

// 2054: the standard message window's text, three values and a speaker name of at most
// seven characters (empty for none).
struct MessageWindowRequest {
    const char* text = nullptr;
    int value1 = 0;
    int value2 = 0;
    int value3 = 0;
    char name[8] = {};
};

// 2060: a picture drawn into a message window.
struct PictureRequest {
    int window = 0;
    CDib* picture = nullptr;
    int x = 0;
    int y = 0;
    std::uint8_t key = 0;
};

// The main window's handle, 0 before it exists.
plat::HWND MainWindowHandle();

void ShowNotice(const char* text);
void ShowNoticeById(std::uint16_t textNumber);
void FadeInPicture(CDib* picture);
void FadeOutScreen(int flag);
int AddGuiControl(GuiControl* control);
void RemoveGuiControls(int all);
void LockRenderer(int on);
void RefreshHover();
void DrawToScreen(CDib* picture, int x, int y, std::uint8_t key, const plat::RECT& source);
void DrawToScreen32(CDib* picture, int x, int y, std::uint32_t key, const plat::RECT& source);
// The chosen row (0 first), or -1 for an empty list or a cancelled menu.
int ShowChoiceMenu(const ListMenuRequest& request);
// The new window's index in the message-window list.
int OpenTextWindow(const TextWindowRequest& request);
void CloseMessageWindow(int index);
void DrawInMessageWindow(int index, CDib* picture, int x, int y, std::uint8_t key);
void AppendMessageText(int index, const char* text);
void ResetMessageWindow(int index);
int IsMessageDone(int index);
// A name longer than seven characters is cut to seven, so the record's field always ends in NUL.
int ShowMessageWindow(const char* text, int value1, int value2, int value3, const char* name);
void PushGuiLayer(plat::RECT rect);
void PopGuiLayer();
int RegisterMessageWindow(CMessageWindow* window);
