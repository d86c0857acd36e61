// The modal run the battle's small panels share (the pickers, the reaction panels, the melee
// exchange): a GUI layer over the panel's rectangle, a message window that shows the panel's
// picture, the panel's controls, scroll lists and pop-up records, the main window's message
// pump until the panel has its answer, and a teardown that takes away exactly what the panel
// put up: its own lists and pop-up records, never those of a screen below.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/MessageWindowRef.h"
#include "platform/Types.h"

class CDib;
class CGameScreen;
class CMessageWindow;
class MainWindow;
struct GuiControl;
struct PopupRecord;
struct ScrollList;

class ModalPanel {
public:
    // Ids of a scrolling list's buttons and track (the main window scrolls the list for them).
    static constexpr int kScrollUpId = 1111;
    static constexpr int kScrollDownId = 1112;
    static constexpr int kScrollTrackId = 1113;
    // Faces of the scroll controls in control picture 1.
    static constexpr int kUpFaceX = 288, kUpFaceY = 64;
    static constexpr int kDownFaceX = 288, kDownFaceY = 76;
    static constexpr int kTrackFaceX = 312, kTrackFaceY = 64;
    static constexpr int kScrollButtonSize = 12;
    static constexpr int kMinThumb = 2;
    // The map area a panel is centred in, above the battle frame's bottom strip.
    static constexpr int kMapAreaHeight = 450;

    // The running game's main window, null without one.
    static MainWindow* GameWindow();

    explicit ModalPanel(MainWindow* window);
    ~ModalPanel();
    ModalPanel(const ModalPanel&) = delete;
    ModalPanel& operator=(const ModalPanel&) = delete;

    // A rectangle of w x h centred in the map area (halves truncated), moved by (dx, dy).
    static plat::RECT CentredRect(int w, int h, int dx = 0, int dy = 0);
    // A 32-bit copy of a picture.
    static std::unique_ptr<CDib> Copy32(const CDib& picture);
    // A panel's picture as a 32-bit copy. When it is missing or broken: with a fallback size, a
    // plain dark panel of that size, so the panel can still be used; without one (0), null.
    static std::unique_ptr<CDib> LoadPicture(const char* path, int fallbackW, int fallbackH);

    // Opens a modal layer over the rectangle (the render lock stays held until Show) and a
    // message window of 32-bit pictures over it on the new layer. False when no layer is free
    // (four are open) or there is no main window: nothing is open then, and the panel answers
    // as if cancelled.
    bool Open(const plat::RECT& rect);
    bool IsOpen() const { return m_open; }
    const plat::RECT& Rect() const { return m_rect; }

    // A control of the panel's layer; x and y of its rectangle count from the panel's corner.
    // Returns its index in the GUI manager's list, -1 when it could not be added.
    int AddControl(std::uint8_t kind, int left, int top, int right, int bottom, int faceX, int faceY, std::uint16_t id,
                   CGameScreen* listener);
    // The same for a copy of a control table's row, at its own screen position.
    int AddControlAt(const GuiControl& row, int dx, int dy, CGameScreen* listener);

    // A scroll list the panel registers with the main window at Show and takes away at Close.
    // Its pictures are the panel's too (AdoptPicture).
    ScrollList& NewList();
    // The picture lives as long as the panel.
    CDib* AdoptPicture(std::unique_ptr<CDib> picture);

    // A list's rows area as a control (kind 3, rows of the list's height) at (x, y) of the
    // panel, w x h; the list learns the area's id.
    int AddRowsArea(ScrollList& list, int x, int y, int w, int h, std::uint16_t id, CGameScreen* listener);
    // A list's up button at (x, y), its track of `trackHeight` below it and its down button
    // below the track, all 12 wide; the thumb's length is trackHeight x visible / the larger of
    // rows and visible, at least 2. Then a pop-up record over `wheelRect` (of the panel) at a
    // new pop-up level, so the wheel scrolls the list.
    void AddScrollControls(ScrollList& list, int x, int y, int trackHeight, const plat::RECT& wheelRect);

    // Releases the render lock, composes the picture into the window, shows and registers it,
    // registers the lists and posts a mouse move at the cursor, so that the control under it is
    // looked at at once.
    void Show(const CDib& picture);
    // Composes a picture into the window again (the window may have been closed meanwhile).
    void Recompose(const CDib& picture);
    CMessageWindow* Window() const;

    // Pumps the main window's messages until done() is true or the program is ending.
    void RunUntil(const std::function<bool()>& done);

    // Pops the layer, closes the window if it is still the panel's, takes its lists out of the
    // main window and its pop-up records with its level. Safe to call twice.
    void Close();

private:
    MainWindow* m_window = nullptr;
    plat::RECT m_rect;
    bool m_open = false;
    bool m_shown = false;
    int m_windowIndex = 0;
    MessageWindowRef m_messageWindow;
    CMessageWindow* m_ownedWindow = nullptr;  // until it is registered
    std::vector<std::unique_ptr<ScrollList>> m_lists;
    std::vector<std::unique_ptr<CDib>> m_pictures;
    std::vector<PopupRecord*> m_popups;
    bool m_raisedPopupLevel = false;
};
