/*
 * Turns a list position into pixels and back. The row index first is the state that movement
 * changes: scrolling shifts it by rows, dragging derives it from the thumb, and the thumb offset,
 * the row under the mouse and the drawn slice follow from it. ScrollUp and ScrollDown touch
 * neither thumb nor window, so a caller follows them with PlaceThumb and Redraw; DragThumbTo sets
 * the thumb itself but leaves the drawing to Redraw.
 */
#include "app/ScrollList.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "app/GuiControl.h"
#include "app/MessageWindow.h"
#include "media/Dib.h"

namespace {

// Colour index 4 is the transparent index of every 8-bit row picture.
constexpr int kRowsKeyIndex = 4;

// The free length of a track: how far its thumb can travel.
int TrackTravel(const GuiControl& track) { return track.Height() - track.thumbLength; }

}  // namespace

// The row counts, row height, slice position, layer and thumbIndex keep their old values.
void ScrollList::Reset(int clearPictures) {
    changed = 0;
    selection = -1;
    first = 0;
    window = MessageWindowRef();
    rowsId = upId = downId = trackId = kNoControl;
    if (clearPictures) {
        rowsPicture = nullptr;
        background = nullptr;
    }
}

void ScrollList::ScrollUp(int count) { first = std::max(first - count, 0); }

void ScrollList::ScrollDown(int count) { first = std::min(first + count, Range()); }

int ScrollList::ThumbOffsetOn(const GuiControl& track) const {
    if (!CanScroll()) return 0;
    // The product is formed in 64 bits and the quotient truncated: travel 100, first 3 and Range()
    // 7 give 300 / 7 = 42. CanScroll() keeps the divisor above zero.
    return static_cast<int>(std::int64_t{TrackTravel(track)} * first / Range());
}

void ScrollList::PlaceThumb(GuiControl& track) const { track.thumbOffset = ThumbOffsetOn(track); }

void ScrollList::DragThumbTo(GuiControl& track, int offset) {
    const int travel = TrackTravel(track);
    // A track no taller than its thumb has nowhere to drag to.
    if (travel <= 0 || !CanScroll()) return;
    offset = std::clamp(offset, 0, travel);
    // Truncation makes this an inexact inverse of ThumbOffsetOn: with travel 100 and Range() 7,
    // offset 42 gives row 2, whose own offset is 28. The dragged offset is therefore stored as it
    // is, so the thumb does not jump back.
    first = static_cast<int>(std::int64_t{Range()} * offset / travel);
    track.thumbOffset = offset;
}

int ScrollList::RowAt(const GuiControl& rowsArea, int y) const {
    if (rowHeight <= 0) return first;
    // With top 100, rowHeight 20 and first 5, y 145 gives 45 / 20 + 5 = 7. The result is not
    // limited to existing rows; the caller checks it against rows.
    return (y - rowsArea.rect.top) / rowHeight + first;
}

GuiControl* ScrollList::FindTrack(const std::vector<GuiControl*>& controls) const {
    // The index can be out of date once controls were rebuilt, so the id has to match as well.
    if (thumbIndex >= 0 && static_cast<std::size_t>(thumbIndex) < controls.size()) {
        GuiControl* c = controls[static_cast<std::size_t>(thumbIndex)];
        if (c && c->id == trackId) return c;
    }
    for (GuiControl* c : controls)
        if (c && c->id == trackId && c->layer == Layer()) return c;
    return nullptr;
}

void ScrollList::Redraw() const {
    CMessageWindow* target = window.Get();
    if (!target || (!background && !rowsPicture)) return;
    auto work = std::make_unique<CDib>();
    if (background) {
        if (!work->Create(background->GetWidth(), background->GetHeight(), 32, 0)) return;
        work->Blit(background, 0, 0, 0);
    } else {
        if (!work->Create(rowsPicture->GetWidth(), rowHeight * rows, 32, 0)) return;
        std::memset(work->GetBits(), 0, work->GetImageBytes());
    }
    if (rowsPicture) {
        // For first 3, visible 5 and rowHeight 20 this takes y 60 up to 160.
        const plat::RECT slice{0, first * rowHeight, rowsPicture->GetWidth(), (first + visible) * rowHeight};
        const int key = rowsPicture->GetBitCount() == 8 ? kRowsKeyIndex : 0;
        work->BlitRect(rowsPicture, sliceX, sliceY, slice, key);
    }
    target->Compose(work.get());
}
