// The small sender functions through which screens and battle code ask the main window for its
// GUI services. A request with several values is copied into a record on the caller's stack
// and its address is sent; such a request is never posted.
#pragma once

#include <array>
#include <cstdint>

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

// 2049 and 2050: values handed unchanged to the list menu and the text window.
using ListMenuRequest = std::array<std::int32_t, 9>;
using TextWindowRequest = std::array<std::int32_t, 10>;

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
int ShowChoiceMenu(const ListMenuRequest& values);
int OpenTextWindow(const TextWindowRequest& values);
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
