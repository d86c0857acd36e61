/*
 * Runs a modal list menu from layout to answer. LayOutListMenu works out size and place;
 * MainWindow::ShowListMenu then pushes a layer, draws panel and rows, adds the controls, registers
 * a message window and pumps messages until its ScrollList reports a change or the program quits.
 * Teardown follows in a fixed order, because the list stays reachable through m_scrollLists until
 * the last render. RunCommandMenu is a client that comes in through the ordinary request and maps
 * the row to a command number.
 */
#include "app/ListMenu.h"

#include <algorithm>
#include <memory>

#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/MessageWindow.h"
#include "app/ScrollList.h"
#include "app/TextImage.h"
#include "media/Dib.h"
#include "platform/Input.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"

namespace {

constexpr int kMinRows = 10;
constexpr int kBorder = 12;  // a 6-pixel frame on each side
constexpr int kFrame = 6;
constexpr int kScrollColumn = 12;
constexpr int kScrollButton = 12;
// Keeps the thumb visible in very long lists, where its computed length would round down to 0.
constexpr int kMinThumb = 2;
constexpr int kTintOpacity = 20;      // of 128
constexpr std::uint8_t kRowsKey = 4;  // the transparent index of the rows picture

constexpr std::uint16_t kRowsAreaId = 1110;
constexpr std::uint16_t kUpId = 1111;
constexpr std::uint16_t kDownId = 1112;
constexpr std::uint16_t kTrackId = 1113;

// The four entries of the command menu and their results.
constexpr const char* kMagicCommand = "\x96\x82\x96\x40\x8E\xC0\x8D\x73";          // 魔法実行
constexpr const char* kSkillCommand = "\x8B\x5A\x94\x5C\x8E\xC0\x8D\x73";          // 技能実行
constexpr const char* kTakeBackCommand = "\x82\x50\x82\xC2\x96\xDF\x82\xB7";       // １つ戻す
constexpr const char* kClearCommand = "\x91\x53\x82\xC4\x83\x4E\x83\x8A\x83\x41";  // 全てクリア
constexpr const char* kCloseCommand = "\x95\xC2\x82\xB6\x82\xE9";                  // 閉じる
// Indexed by row, so the order must match that of CommandMenuItems.
constexpr int kCommandResults[4] = {1, 2, 6, 7};
constexpr int kCommandClose = 7;

// A new control of the menu's layer, without listener, cut from control picture 1.
GuiControl* MenuControl(std::uint8_t kind, const plat::RECT& menu, int x, int y, int w, int h, std::uint16_t id,
                        int imageX, int imageY) {
    // Positions come in relative to the menu and are stored as screen coordinates. The caller
    // hands the control on to AddControl, which takes ownership.
    auto* c = new GuiControl(kind, menu.left + x, menu.top + y, menu.left + x + w, menu.top + y + h,
                             GuiControl::kNormal, 0, imageX, imageY, 1, 0, id, nullptr);
    c->layer = GuiLayer;
    return c;
}

// One edge of the frame: slices of the source strip laid from `from` to `to`, the last one cut
// so the edge ends where the next corner begins.
void FrameEdge(CDib& panel, const CDib& source, std::uint8_t key, bool horizontal, int from, int to, int across,
               int sliceX, int sliceY, int sliceLength) {
    // The length may be a font size of 0, with which the loop below would never advance.
    sliceLength = std::max(sliceLength, 1);
    for (int p = from; p < to; p += sliceLength) {
        // From 6 to 50 with slices of 12: full slices at 6, 18 and 30, then one of 8 at 42.
        const int n = std::min(sliceLength, to - p);
        if (horizontal)
            panel.BlitRect(&source, p, across, plat::RECT{sliceX, sliceY, sliceX + n, sliceY + kFrame}, key);
        else
            panel.BlitRect(&source, across, p, plat::RECT{sliceX, sliceY, sliceX + kFrame, sliceY + n}, key);
    }
}

void DrawFrame(CDib& panel, const CDib* buttons, int fontSize) {
    if (!buttons || !buttons->HasPixels()) return;  // no frame, the menu still works
    const int w = panel.GetWidth(), h = panel.GetHeight();
    // The transparent index is read from the picture itself, so it follows the artwork.
    const std::uint8_t key = buttons->GetPixelIndex(799, 0);
    auto corner = [&](int sx, int sy, int x, int y) {
        panel.BlitRect(buttons, x, y, plat::RECT{sx, sy, sx + kFrame, sy + kFrame}, key);
    };
    corner(168, 28, 0, 0);
    corner(190, 28, w - kFrame, 0);
    corner(168, 38, 0, h - kFrame);
    corner(190, 38, w - kFrame, h - kFrame);
    // Edges run between the corners, from 6 to the width or height less 6. Horizontal slices are
    // as long as the font size, vertical ones 4 pixels.
    FrameEdge(panel, *buttons, key, true, kFrame, w - kFrame, 0, 174, 28, fontSize);
    FrameEdge(panel, *buttons, key, true, kFrame, w - kFrame, h - kFrame, 174, 38, fontSize);
    FrameEdge(panel, *buttons, key, false, kFrame, h - kFrame, 0, 168, 34, 4);
    FrameEdge(panel, *buttons, key, false, kFrame, h - kFrame, w - kFrame, 190, 34, 4);
}

// The texture tiled over the panel; a missing texture leaves the panel black.
void TileTexture(CDib& panel, const CDib* texture) {
    if (!texture) return;
    const int tw = texture->GetWidth(), th = texture->GetHeight();
    if (tw <= 0 || th <= 0 || !texture->HasPixels()) return;
    // The inclusive bounds add one tile for the remainder: a panel 100 high with a texture 64 high
    // needs rows 0 and 1. Where the size divides evenly, the extra tile starts just outside the
    // panel.
    for (int r = 0; r <= panel.GetHeight() / th; ++r)
        for (int c = 0; c <= panel.GetWidth() / tw; ++c) panel.Blit(texture, c * tw, r * th, 0);
}

// Each row with a colour gets it blended over the panel; the tints stay where they are when
// the list scrolls.
void TintRows(CDib& panel, const std::vector<const std::uint32_t*>& colours, std::size_t itemCount, int rowHeight) {
    // One bar serves all rows and is refilled with each colour.
    CDib bar;
    if (!bar.Create(panel.GetWidth(), rowHeight, 24, 0)) return;
    const std::size_t n = std::min(colours.size(), itemCount);  // a short array tints what it has
    for (std::size_t i = 0; i < n; ++i) {
        if (!colours[i]) continue;
        bar.DrawRGB(0, 0, bar.GetWidth() - 1, rowHeight - 1, kRopSet, *colours[i], kDrawFilled);
        // The fixed frame offset matches the rows because tints are used only without a
        // background, where the rows start at (6, 6). With a row height of 12, row 2 is tinted
        // from y = 30.
        panel.BlendBlit(&bar, 0, kFrame + static_cast<int>(i) * rowHeight, kTintOpacity);
    }
}

// Every item as text, one below the other, on the transparent index.
CDib* BuildRows(const std::vector<std::string>& items, const ListMenuLayout& l, int fontSize, const CDib* refer) {
    // The caller owns the result, which is never null: if creation fails it comes back empty. It
    // holds all items, not just the shown ones, so scrolling only needs another slice of it.
    auto* rows = new CDib();
    if (!rows->Create(l.textWidth, static_cast<int>(items.size()) * l.rowHeight, 8, 0)) return rows;
    rows->CopyPalette(refer);
    // Whatever no text covers keeps the transparent index, so the panel shows through between and
    // beside the letters.
    rows->DrawIndexed(0, 0, rows->GetWidth() - 1, rows->GetHeight() - 1, kRopSet, kRowsKey, kDrawFilled);
    const std::uint8_t fore = refer ? refer->GetPixelIndex(200, 0) : 0;
    const std::uint8_t back = kRowsKey;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // An item without an image leaves its row blank but keeps its place, so row numbers still
        // match item numbers.
        std::unique_ptr<CDib> text(MakeTextImage(items[i], fontSize, 0, 0, &fore, &back));
        if (!text) continue;
        // Text and rows share one palette, so an index means the same colour in both.
        text->CopyPalette(refer);
        rows->Blit(text.get(), 0, static_cast<int>(i) * l.rowHeight, kRowsKey);
    }
    return rows;
}

// Only the records are deleted; the buttons they point to belong to the GUI manager. Deleting
// inside the predicate works because remove_if applies it exactly once to each element.
void RemovePopupsOfLevel(std::vector<PopupRecord*>& popups, int level) {
    auto keep = std::remove_if(popups.begin(), popups.end(), [level](PopupRecord* p) {
        if (!p || p->level != level) return false;
        delete p;
        return true;
    });
    popups.erase(keep, popups.end());
}

}  // namespace

ListMenuLayout LayOutListMenu(int x, int y, const std::vector<std::string>& items, int rows, int fontSize,
                              int rowHeight, const CDib* background) {
    ListMenuLayout l;
    fontSize = std::max(fontSize, 0);
    l.rows = std::max(rows, kMinRows);
    // Row heights divide the hover and click positions, so a menu of font size 0 still has 1.
    l.rowHeight = std::max({rowHeight, fontSize, 1});
    // Length is counted in bytes, so a two-byte character takes two half-width cells. The halving
    // comes first: font size 13 gives 6 pixels a byte.
    std::size_t longest = 0;
    for (const std::string& s : items) longest = std::max(longest, s.size());
    l.textWidth = fontSize / 2 * static_cast<int>(longest);
    const int border = background ? 0 : kBorder;
    const int itemCount = static_cast<int>(items.size());
    l.shownRows = std::min(itemCount, l.rows);
    l.scrollBar = itemCount > l.rows;
    l.width = l.textWidth + border + (l.scrollBar ? kScrollColumn : 0);
    // A background can widen the menu but never changes its height, which follows from the rows
    // alone.
    if (background) l.width = std::max(l.width, background->GetWidth());
    l.height = l.shownRows * l.rowHeight + border;
    l.rowOffset = background ? plat::POINT{0, 0} : plat::POINT{kFrame, kFrame};

    // Left and top are corrected first, right and bottom last, so a menu larger than the screen
    // ends flush right or bottom and sticks out on the other side. At x = 780 with width 62 the
    // right edge is 842; the shift of -42 puts the menu at 738 to 800.
    plat::RECT r{x, y, x + l.width, y + l.height};
    auto shift = [&r](int dx, int dy) { r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; };
    if (r.left < 0) shift(-r.left, 0);
    if (r.top < 0) shift(0, -r.top);
    if (r.right >= MainWindow::kWidth) shift(MainWindow::kWidth - r.right, 0);
    if (r.bottom >= MainWindow::kHeight) shift(0, MainWindow::kHeight - r.bottom);
    l.rect = r;
    return l;
}

// The parameter order differs from the record's: cancellable comes before rowHeight, and both are
// ints, so a swap would compile unnoticed.
int MainWindow::OnShowListMenu(const ListMenuRequest& r) {
    return ShowListMenu(r.x, r.y, r.items, r.rows, r.fontSize, r.cancellable, r.rowHeight, r.background, r.rowColours,
                        r.pictureKind);
}

int MainWindow::ShowListMenu(int x, int y, const std::vector<std::string>* items, int rows, int fontSize,
                             int cancellable, int rowHeight, CDib* background,
                             const std::vector<const std::uint32_t*>* rowColours, int pictureKind) {
    CDib* back = pictureKind == 0 ? background : nullptr;  // none: frame and texture
    const std::vector<const std::uint32_t*>* colours = pictureKind == 1 ? rowColours : nullptr;
    // Tested before anything is allocated or pushed, so this return has nothing to undo.
    if (!items || items->empty() || !g_guiManager) return -1;
    fontSize = std::max(fontSize, 0);
    if (x == -1) {
        const plat::POINT p = plat::GetCursorClientPos();
        x = p.x;
        y = p.y;
    }
    const ListMenuLayout l = LayOutListMenu(x, y, *items, rows, fontSize, rowHeight, back);
    const int itemCount = static_cast<int>(items->size());
    const int w = l.width, h = l.height;

    if (!PushLayer(l.rect, 0)) return -1;  // every layer taken: the menu cannot open

    auto* list = new ScrollList();
    list->Reset(1);
    list->rowHeight = l.rowHeight;
    list->rows = itemCount;
    // The row count as asked, not as shown: a list of 4 items still has 10 here.
    list->visible = l.rows;
    list->boxLeft = l.rect.left;
    list->boxTop = l.rect.top;
    list->sliceX = l.rowOffset.x;
    list->sliceY = l.rowOffset.y;
    list->layer = GuiLayer;
    auto* window = new CMessageWindow(l.rect, GuiLayer, 0, 32);
    list->window = window;

    // The panel: the background picture, or texture, tints and frame.
    auto* panel = new CDib();
    if (panel->Create(w, h, 24, 0)) {
        if (back) {
            panel->Blit(back, 0, 0, 0);
        } else {
            // The order matters: tints span the whole panel width, and the frame drawn last covers
            // their ends.
            TileTexture(*panel, m_texturePicture);
            if (colours) TintRows(*panel, *colours, items->size(), l.rowHeight);
            DrawFrame(*panel, m_buttonPictures.size() > 1 ? m_buttonPictures[1] : nullptr, fontSize);
        }
    }
    // Member and list point to the same picture, as they do for the rows picture below. It is
    // deleted once, through the list, and both pointers are cleared together.
    m_menuPictureB = panel;
    list->background = panel;
    CDib* rowsPicture = BuildRows(*items, l, fontSize, m_referPicture);
    m_menuPictureA = rowsPicture;
    list->rowsPicture = rowsPicture;
    list->width = l.textWidth;

    // The menu's first view: the panel with the top rows over it. With 25 items and 10 rows, only
    // the first 10 row heights are taken from the rows picture.
    auto picture = std::make_unique<CDib>();
    if (picture->Create(w, h, 32, 0)) {
        picture->Blit(panel, 0, 0, 0);
        const int n = l.scrollBar ? l.rows : itemCount;
        picture->BlitRect(rowsPicture, l.rowOffset.x, l.rowOffset.y, plat::RECT{0, 0, l.textWidth, n * l.rowHeight},
                          kRowsKey);
    }

    GuiControl* area = MenuControl(GuiControl::kListHighlight, l.rect, l.rowOffset.x, l.rowOffset.y, l.textWidth + 2,
                                   l.shownRows * l.rowHeight, kRowsAreaId, 0, 0);
    // For this control `frames` carries the row height, not a picture count.
    area->frames = l.rowHeight;
    area->image = 0;
    area->vertical = 2;
    g_guiManager->AddControl(area);
    list->rowsId = kRowsAreaId;
    // Raised before the popup record is made, so the record bears this menu's own level and a menu
    // opened during the wait gets a higher one.
    ++m_popupLevel;
    if (l.scrollBar) {
        // Without a background the bar stands between text and right frame: the width is text +
        // 24, the bar starts at text + 6 and leaves the last 6 pixels to the frame.
        const int barX = back ? w - kScrollColumn : l.textWidth + kFrame;
        const int span = l.rows * l.rowHeight;
        GuiControl* up = MenuControl(GuiControl::kButton, l.rect, barX, back ? 0 : kFrame, kScrollButton, kScrollButton,
                                     kUpId, 288, 64);
        GuiControl* down = MenuControl(GuiControl::kButton, l.rect, barX, back ? span - 12 : span - kFrame,
                                       kScrollButton, kScrollButton, kDownId, 288, 76);
        // Ten rows of 12 give a span of 120 and a track of 96. Framed, the up button covers 6 to
        // 18, the track 18 to 114 and the down button 114 to 126, where the rows end too.
        const int trackHeight = std::max(span - 2 * kScrollButton, 0);
        GuiControl* track = MenuControl(GuiControl::kScrollThumb, l.rect, barX, back ? 12 : 18, kScrollColumn,
                                        trackHeight, kTrackId, back ? 312 : 288, back ? 64 : 76);
        // The thumb's share of the track is the shown share of the items: 96 * 10 / 25 = 38. The
        // divisor is at least the row count, hence never 0.
        track->thumbLength = std::max(trackHeight * l.rows / std::max(itemCount, l.rows), kMinThumb);
        track->thumbOffset = 0;
        g_guiManager->AddControl(up);
        g_guiManager->AddControl(down);
        list->upId = kUpId;
        list->downId = kDownId;
        list->trackId = kTrackId;
        // The thumb is kept by its index in the control list, unlike the buttons, which are kept
        // by id.
        list->thumbIndex = g_guiManager->AddControl(track);
        m_popups.push_back(new PopupRecord{m_popupLevel, l.rect, down, up});
    }
    // One release is enough whatever the number of takes; it comes after the last control has been
    // added.
    g_guiManager->ReleaseLock();

    window->Compose(picture.get());
    window->m_shown = 1;
    const int index = OnRegisterMessageWindow(window);
    // Freed before the wait, so the window has to live on what Compose made of it.
    picture.reset();
    // The mouse may be resting where the menu opened; a posted move makes the new controls see the
    // cursor without waiting for a real one.
    const plat::POINT cursor = plat::GetCursorClientPos();
    plat::PostMessage(Handle(), plat::WM_MOUSEMOVE, 0, plat::MakeLParam(cursor.x, cursor.y));
    m_scrollLists.push_back(list);

    while ((list->changed == 0 || (cancellable == 0 && list->selection < 0)) && !QuitRequested()) PumpMessages(0);
    // The wait ends on a change or on quitting; a menu that cannot be cancelled also needs a
    // selection of 0 or more. On quitting without a change the selection is no answer, so the
    // result is -1.
    int result = list->selection;
    if (result >= itemCount || list->changed == 0) result = -1;  // only a real row is an answer

    delete list->rowsPicture;
    delete list->background;
    // The list can still be reached during the layer pop and the render below, so it must not keep
    // pointers to the deleted pictures.
    list->rowsPicture = nullptr;
    list->background = nullptr;
    m_menuPictureA = nullptr;
    m_menuPictureB = nullptr;
    PopLayer();
    // Must come before the level drops, or the records of the menu underneath would be the ones
    // removed.
    RemovePopupsOfLevel(m_popups, m_popupLevel);
    if (m_popupLevel > 0) --m_popupLevel;
    // The window may have been closed while the menu waited, and its slot may hold another.
    CMessageWindow* own = list->window.Get();
    if (own && g_guiManager && index > 0 && static_cast<std::size_t>(index) < g_guiManager->m_messageWindows.size() &&
        g_guiManager->m_messageWindows[static_cast<std::size_t>(index)] == own)
        CloseMessageWindowAndRender(index);
    else
        Render();
    // Taken out of the vector before the delete, so no dangling entry is left for FreePictures to
    // delete again.
    m_scrollLists.erase(std::remove(m_scrollLists.begin(), m_scrollLists.end(), list), m_scrollLists.end());
    delete list;
    return result;
}

std::vector<std::string> CommandMenuItems(int magic) {
    return {magic ? kMagicCommand : kSkillCommand, kTakeBackCommand, kClearCommand, kCloseCommand};
}

// The four rows are raised to the minimum of 10, which changes nothing visible: four items show
// four rows and no scroll bar. The longest item has 10 bytes, so at font size 10 the menu is 5 *
// 10 + 12 = 62 wide and 4 * 12 + 12 = 60 high.
int RunCommandMenu(int magic) {
    const std::vector<std::string> items = CommandMenuItems(magic);
    ListMenuRequest request;
    request.x = -1;
    request.y = -1;
    // A pointer to a local will do, since the call returns only after the menu has ended.
    request.items = &items;
    request.rows = 4;
    request.fontSize = 10;
    request.rowHeight = 12;
    request.cancellable = 1;
    request.background = nullptr;
    request.pictureKind = 0;
    const int choice = ShowChoiceMenu(request);
    // Row 2 gives 6; a cancelled menu's -1 gives 7, the same as the close row.
    return choice >= 0 && choice < 4 ? kCommandResults[choice] : kCommandClose;
}
