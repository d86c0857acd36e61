// One scrolling list of equally high rows, shown through a message window with four controls
// around it: the rows area, an up button, a down button and a track whose thumb shows the
// position. The owning screen builds the rows as one tall picture, fills the record and keeps
// it in the main window's m_scrollLists; the main window's mouse handlers move it.
#pragma once

#include <cstdint>
#include <vector>

#include "app/MessageWindowRef.h"

class CDib;
struct GuiControl;

struct ScrollList {
    static constexpr std::uint16_t kNoControl = 0xFFFF;

    // A record as Reset(1) leaves it.
    ScrollList() = default;

    // changed 0, no selection, first row 0, no window, no controls; with clearPictures also no
    // pictures (they are dropped, not freed: the owner frees them).
    void Reset(int clearPictures);

    // Composes the visible slice of the rows, over the background when there is one, into the
    // window. Does nothing without a window or without pictures to draw.
    void Redraw() const;

    // The rows the list can move by; 0 or less when everything fits.
    int Range() const { return rows - visible; }
    bool CanScroll() const { return Range() > 0; }
    // Whether id names one of the four controls.
    bool Uses(std::uint16_t id) const { return id == rowsId || id == upId || id == downId || id == trackId; }
    // The GUI layer the list belongs to, compared as GuiLayer is stored.
    std::uint8_t Layer() const { return static_cast<std::uint8_t>(layer); }

    // Scrolling never leaves 0 .. Range().
    void ScrollUp(int count);
    void ScrollDown(int count);
    // The thumb's offset on a track for the current first row: the free length of the track
    // shared out over Range(). 0 when the list cannot scroll.
    int ThumbOffsetOn(const GuiControl& track) const;
    void PlaceThumb(GuiControl& track) const;
    // The thumb dragged to an offset on its track: the first row follows in proportion.
    void DragThumbTo(GuiControl& track, int offset);
    // The row under a point y of the rows area, counted from the first row shown.
    int RowAt(const GuiControl& rowsArea, int y) const;
    // The track control in a control list: the entry at thumbIndex when it carries trackId,
    // else the first control with trackId on the list's layer; null when there is none (the
    // controls were removed or rebuilt since the list was made).
    GuiControl* FindTrack(const std::vector<GuiControl*>& controls) const;

    std::uint16_t rowsId = kNoControl;
    std::uint16_t upId = kNoControl;
    std::uint16_t downId = kNoControl;
    std::uint16_t trackId = kNoControl;
    std::int32_t changed = 0;     // a row was clicked or the right button pressed
    std::int32_t selection = -1;  // the chosen row, -1 none
    std::int32_t first = 0;       // the first row shown
    std::int32_t rows = 0;
    std::int32_t visible = 0;
    std::int32_t thumbIndex = -1;  // the track's index in the GUI manager's control list
    std::int32_t width = 0;
    std::int32_t rowHeight = 0;
    CDib* rowsPicture = nullptr;  // row i at y = i * rowHeight; owned by the creating screen
    CDib* background = nullptr;   // drawn under the rows, or none
    // Not owned; the window list may delete it while the list lives, after which the list
    // draws nothing.
    MessageWindowRef window;
    std::int32_t dragStart = 0;  // the thumb's offset when it was pressed
    std::int32_t boxLeft = 0;
    std::int32_t boxTop = 0;
    std::int32_t sliceX = 0;  // where the visible rows go in the composed picture
    std::int32_t sliceY = 0;
    std::int32_t layer = 0;
};
