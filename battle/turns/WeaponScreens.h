// The two weapon screens of the player's turn, and what they share: the modal questions,
// notices and menus they ask through (tests may answer them), and their one-line text boxes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/MessageWindowRef.h"
#include "platform/Types.h"

class CDib;
class CGameScreen;
class ModalPanel;
struct UnitRecord;

// Runs the weapon change screen on the unit: 1 when OK committed the changes (the unit holds
// its new set-up and paid the AP), 2 when the player cancelled (the unit unchanged).
int RunWeaponChangeScreen(UnitRecord& unit);
// Runs the weapon exchange screen between the acting unit (A) and the ally (B): 1 when OK
// committed (both units changed and paid), 2 when cancelled (both unchanged).
int RunWeaponExchangeScreen(UnitRecord& unit, UnitRecord& ally);

// The modal dialogs a weapon screen opens. An empty entry opens the game's own.
struct WeaponScreenDialogs {
    // A yes/no question: 6 yes, anything else no. Empty: the standard message window (kind 4).
    std::function<int(const std::string& text)> ask;
    // A notice the player dismisses. Empty: ShowNotice.
    std::function<void(const std::string& text)> notice;
    // A notice in the standard message window's kind 0. Empty: ShowMessageWindow.
    std::function<void(const std::string& text)> message;
    // A list menu of the rows at (x, y) of the screen, (-1, -1) at the cursor: the chosen row,
    // -1 when cancelled. Empty: the list menu.
    std::function<int(int x, int y, const std::vector<std::string>& rows, int textSize)> choose;

    int Ask(const std::string& text) const;
    void Notice(const std::string& text) const;
    void Message(const std::string& text) const;
    int Choose(int x, int y, const std::vector<std::string>& rows, int textSize) const;
};

// The commands both screens' panels carry: back to the start, OK and cancel.
struct WeaponScreenCommands {
    static constexpr std::uint16_t kReset = 1217;
    static constexpr std::uint16_t kOk = 1103;
    static constexpr std::uint16_t kCancel = 1190;
};

// The yes answer of a question.
inline constexpr int kAnswerYes = 6;

// "APが足りません 不足AP( n )@$c"
std::string ShortApText(int missing);
// "最初の状態に戻します@$c"
extern const char kBackToStartText[];

// The text boxes of a screen's panel: message windows of one or more lines of text size 10 and
// line height 12 on a see-through background, each starting in the text colour (the index at
// (200, 0) of "data\refer.bmp"). A screen takes away exactly the boxes it opened.
class TextBoxes {
public:
    TextBoxes() = default;
    ~TextBoxes() { CloseAll(); }
    TextBoxes(const TextBoxes&) = delete;
    TextBoxes& operator=(const TextBoxes&) = delete;

    // A box at (x, y) of the panel whose corner is `corner`, w x h, of `columns` half-width
    // cells and `lines` lines. Returns its number among the screen's boxes.
    int Open(plat::POINT corner, int x, int y, int w, int h, int columns, int lines, int colour);
    // Appends text with escapes to box n.
    void Append(int n, const std::string& text);
    // The message-window index of box n (0 when it is gone).
    int WindowIndex(int n) const;
    int Count() const { return static_cast<int>(m_boxes.size()); }
    void CloseAll();

private:
    struct Box {
        int index = 0;
        MessageWindowRef window;
    };
    std::vector<Box> m_boxes;
};

// A button of a weapon screen's panel: its id, its place in the panel, its width (all are 18
// high) and its face in control picture 1.
struct WeaponScreenButton {
    std::uint16_t id;
    int x, y, w, faceX, faceY;
};
// Adds the buttons to the panel's layer with the screen as listener.
void AddWeaponScreenButtons(ModalPanel& panel, std::span<const WeaponScreenButton> buttons, CGameScreen* screen);
// A number of the boxes: "%3d".
std::string ThreeDigits(int n);

// The palette index of pixel (x, 0) of a picture, 0 without one.
int ReferColourIndex(const CDib* refer, int x);
