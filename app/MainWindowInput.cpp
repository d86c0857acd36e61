// The main window's mouse handlers: hover and press states of the controls, clicks delivered
// to the controls' screens, the window's own title and answer commands, the sound sliders,
// scroll lists (the 2048 and 2059 requests), the wheel, the right and middle buttons and the
// battle map's edge scrolling.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "app/GameParts.h"
#include "app/GameScreen.h"
#include "app/GuiControl.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "app/MessageWindow.h"
#include "app/PrivateMessages.h"
#include "app/ScrollList.h"
#include "media/Dib.h"
#include "media/Music.h"
#include "media/SoundManager.h"
#include "platform/Input.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "render/QZDraw.h"

namespace {

// Commands of controls without a screen: the title menu and the answers of a question.
constexpr int kNewGameId = 1101;
constexpr int kQuitId = 1102;
constexpr int kAnswerYesId = 1104;
constexpr int kAnswerNoId = 1105;
constexpr int kSystemMenuId = 1136;
// The option screen's sound sliders: the knob is the control, 20 x 20 on a 366..566 rail.
constexpr int kBgmSliderId = 1106;
constexpr int kVoiceSliderId = 1107;
constexpr int kSeSliderId = 1108;
constexpr int kSliderLeft = 366;
constexpr int kSliderRight = 566;
constexpr int kKnobSize = 20;
// The battle screen's hot spots: the minimap, the map area, the status area, the whole view.
constexpr int kMinimapId = 1339;
constexpr int kMapAreaId = MainWindow::kMapHotSpot;
constexpr int kStatusAreaId = 1364;
constexpr int kViewAreaId = 1341;

// The minimap moves the view only to cells 0-48 in both coordinates.
bool IsMinimapCell(int column, int row) { return column >= 0 && column < 49 && row >= 0 && row < 49; }

// Answers of the message box.
constexpr int kAnswerOk = 1;
constexpr int kAnswerFive = 5;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;
constexpr int kQuestionYesNo = 4;
constexpr int kQuestionCharacterRow = 16;

// "ゲームを終了してもよいですか？"
constexpr const char* kQuitQuestion =
    "\x83\x51\x81\x5B\x83\x80\x82\xF0\x8F\x49\x97\xB9\x82\xB5\x82\xC4\x82\xE0\x82\xE6\x82\xA2\x82\xC5\x82\xB7"
    "\x82\xA9\x81\x48";

// Prologue and system menu screen types (2025).
constexpr int kPrologueScreen = 18;
constexpr int kSystemMenuScreen = 16;

// The no-scroll direction of the edge table.
constexpr int kNoScroll = 8;

// A 2048 key: the control's handle in the low 32 bits under a mark in bit 62. Keys lie far
// above any address a control can have, so a key passed where a control pointer is expected
// is told apart without reading memory.
constexpr plat::WPARAM kKeyMark = plat::WPARAM{1} << 62;
constexpr plat::WPARAM kHandleMask = 0xFFFFFFFFu;

bool IsScrollRequestKey(plat::WPARAM value) { return (value & ~kHandleMask) == kKeyMark && (value & kHandleMask); }

std::vector<GuiControl*>* Controls() { return g_guiManager ? &g_guiManager->m_controls : nullptr; }

// The control at an index of the GUI manager's list, or null (no manager, index out of range).
GuiControl* ControlAt(int index) {
    std::vector<GuiControl*>* controls = Controls();
    if (!controls || index < 0 || static_cast<std::size_t>(index) >= controls->size()) return nullptr;
    return (*controls)[static_cast<std::size_t>(index)];
}

// Whether a pointer names a control the GUI manager holds now; compares addresses only, so a
// stale pointer is never read.
bool IsLiveControl(const GuiControl* control) {
    std::vector<GuiControl*>* controls = Controls();
    return control && controls && std::find(controls->begin(), controls->end(), control) != controls->end();
}

bool Inside(const plat::RECT& r, plat::POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The first list whose track is the control with this id.
ScrollList* ListWithTrack(const std::vector<ScrollList*>& lists, std::uint16_t id) {
    for (ScrollList* list : lists)
        if (list && list->trackId == id) return list;
    return nullptr;
}

// Every message window of the current layer counts one more click (left or right counter).
template <typename Field>
void CountTextClick(Field field) {
    if (!g_guiManager) return;
    for (CMessageWindow* w : g_guiManager->m_messageWindows)
        if (w && w->m_layer == GuiLayer) ++(w->*field);
}

}  // namespace

// ---- which control is under the cursor

bool MainWindow::ControlAnswers(const GuiControl* control) const {
    return control && control->layer == GuiLayer && (m_controlsEnabled || !control->listener);
}

namespace {

// Whether a shaped button's picture shows its transparent colour (the one at (799, 0)) under
// the point. A control without its picture counts as solid.
bool OverTransparentPixel(const std::vector<CDib*>& pictures, const GuiControl& c, int x, int y) {
    if (c.image >= pictures.size() || !pictures[c.image]) return false;
    const CDib& p = *pictures[c.image];
    const int px = c.imageX + x - c.rect.left;
    const int py = c.imageY + y - c.rect.top;
    if (p.GetBitCount() == 8) return p.GetPixelIndex(px, py) == p.GetPixelIndex(799, 0);
    // Pictures of more bits have no index: their colour there is compared instead.
    return p.GetPixelRGB(px, py) == p.GetPixelRGB(799, 0);
}

// The hover search: the first answering control that is not disabled and holds the point; a
// shaped button over its transparent colour ends the search with no control.
int FindControlAt(const MainWindow& window, int x, int y) {
    std::vector<GuiControl*>* controls = Controls();
    if (!controls) return -1;
    for (std::size_t i = 0; i < controls->size(); ++i) {
        const GuiControl* c = (*controls)[i];
        if (!window.ControlAnswers(c) || c->state == GuiControl::kDisabled || !c->Contains(x, y)) continue;
        if (c->kind == GuiControl::kShapedButton && OverTransparentPixel(window.m_buttonPictures, *c, x, y)) return -1;
        return static_cast<int>(i);
    }
    return -1;
}

// A list highlight marks the row under the cursor; `frames` is its row height.
void MarkHighlightedRow(GuiControl& c, int y) {
    if (c.kind == GuiControl::kListHighlight && c.frames > 0)
        c.image = static_cast<std::uint8_t>((y - c.rect.top) / c.frames);
}

// A sound slider's knob dragged to x on its rail: the volume follows (0 at 366, 100 at 566)
// and the knob is drawn there; the music's volume changes at once.
void DragSlider(GuiControl& knob, int x) {
    const int knobX = std::clamp(x, kSliderLeft, kSliderRight);
    const int value = (knobX * 100 - kSliderLeft * 100) / (kSliderRight - kSliderLeft);
    int knobY = 0;
    if (knob.id == kBgmSliderId) {
        g_bgmVolume = static_cast<std::uint8_t>(value);
        if (g_soundManager) g_soundManager->SetVolume(GetMusicHandle(), value);
        knobY = 122;
    } else if (knob.id == kVoiceSliderId) {
        g_voiceVolume = static_cast<std::uint8_t>(value);
        knobY = 174;
    } else {
        g_seVolume = static_cast<std::uint8_t>(value);
        knobY = 226;
    }
    knob.rect = {knobX, knobY, knobX + kKnobSize, knobY + kKnobSize};
}

}  // namespace

// ---- mouse move

void MainWindow::OnMouseMove(plat::WPARAM, int x, int y) {
    if (!g_guiManager) return;
    // A pressed scroll-bar part keeps the moves wherever the cursor goes.
    GuiControl* target = nullptr;
    int hit = -1;
    if (m_pressedControl >= 0 && m_buttonDown) {
        target = ControlAt(m_pressedControl);
        if (!target) m_pressedControl = -1;  // the controls were rebuilt under the drag
    }
    if (!target) {
        hit = FindControlAt(*this, x, y);
        target = ControlAt(hit);
    }

    if (!target) {
        if (m_hoverControl != -1) {
            if (GuiControl* old = ControlAt(m_hoverControl)) old->state = GuiControl::kNormal;
            m_hoverControl = -1;
        }
    } else if (m_hoverControl != hit && !m_buttonDown) {
        if (GuiControl* old = ControlAt(m_hoverControl)) old->state = GuiControl::kNormal;
        m_hoverControl = hit;
        g_guiManager->m_animFrame = 0;
        target->state = GuiControl::kHovered;
        MarkHighlightedRow(*target, y);
    } else {
        MarkHighlightedRow(*target, y);
        switch (target->id) {
            case kBgmSliderId:
            case kVoiceSliderId:
            case kSeSliderId:
                if (m_buttonDown) DragSlider(*target, m_dragOffsetX + x);
                break;
            case kMinimapId:
                if (m_buttonDown && m_allMap) {
                    // A drag on the minimap moves the camera to the cell under it.
                    const plat::POINT panel = MinimapDragPoint(x, y);
                    int column = 0, row = 0;
                    if (TheGameParts().MinimapCell(*this, panel.x, panel.y, column, row) &&
                        IsMinimapCell(column, row) && m_draw)
                        m_draw->Camera().MoveTo(static_cast<float>(column), static_cast<float>(row));
                }
                break;
            case kMapAreaId:
            case kStatusAreaId:
                // Battle: the status line of the cell under the cursor (DrawCellInfo with the
                // control's id) joins with the map cell status line.
                break;
            case kViewAreaId:
                // Battle: the scene's cursor mark is hidden (CQZScope::HideCursor) once the
                // scene marks exist.
                break;
            default:
                if (ScrollList* list = ListWithTrack(m_scrollLists, target->id);
                    list && m_dragPart == 1 && list->CanScroll() && y != m_pressPoint.y && m_buttonDown) {
                    list->DragThumbTo(*target, list->dragStart + (y - m_pressPoint.y));
                    list->Redraw();
                }
                break;
        }
    }

    // Edge scrolling of the battle map: GetScrollDirection stores the direction as the mouse
    // pick's pick mode.
    GetScrollDirection(x, y);
}

int MainWindow::GetScrollDirection(int x, int y) {
    bool fromTable = false;
    const int direction = EdgeScrollDirection(x, y, &fromTable);
    // A direction from the table is the pick mode of the draw system's mouse pick, from where
    // the library hears of the scrolling; the early answers leave the pick mode as it is.
    if (fromTable && m_draw) m_draw->MousePick().SetScrollDirection(direction);
    return direction;
}

int MainWindow::EdgeScrollDirection(int x, int y, bool* fromTable) const {
    if (!m_mapScroll) return kNoScroll;
    if (m_layerCount > 0 && m_layerScrollable[m_layerCount] == 0) return kNoScroll;
    if (x < 0 || y < 0 || x >= kWidth || y >= 450) return kNoScroll;
    if (fromTable) *fromTable = true;
    static constexpr int kTable[3][3] = {{7, 0, 1}, {6, kNoScroll, 2}, {5, 4, 3}};
    const int column = x < 32 ? 0 : x <= 768 ? 1 : 2;
    const int row = y < 32 ? 0 : y <= 418 ? 1 : 2;
    int direction = kTable[row][column];
    // The bottom band stops short of the minimap's corner.
    if (row == 2 && column == 1 && x >= 602) direction = kNoScroll;
    return direction;
}

// ---- left button

void MainWindow::OnLButtonDown(plat::WPARAM, int x, int y) {
    m_buttonDown = 1;
    GuiControl* c = ControlAt(m_hoverControl);
    if (m_hoverControl != -1 && ControlAnswers(c)) {
        m_pressedControl = m_hoverControl;
        c->state = GuiControl::kPressed;
        m_pressPoint = {x, y};
        if (ScrollList* list = ListWithTrack(m_scrollLists, c->id)) {
            const int thumbTop = c->rect.top + c->thumbOffset;
            if (y < thumbTop) {
                m_dragPart = 0;
            } else if (y < thumbTop + c->thumbLength) {
                m_dragPart = 1;
                list->dragStart = c->thumbOffset;
            } else {
                m_dragPart = 2;
            }
        } else {
            m_dragPart = 255;
            m_pressedControl = -1;
        }
        switch (c->id) {
            case 0:
            case kBgmSliderId:
            case kVoiceSliderId:
            case kSeSliderId:
                m_dragPart = 1;
                m_dragOffsetX = c->rect.left - x;
                break;
            case kMinimapId:
                m_dragPart = 1;
                if (m_tactics) {
                    // A press shows the minimap's cell at once: the camera moves there and a
                    // frame is drawn.
                    const plat::POINT panel = MinimapPressPoint(x, y);
                    int column = 0, row = 0;
                    if (TheGameParts().MinimapCell(*this, panel.x, panel.y, column, row) &&
                        IsMinimapCell(column, row) && m_draw) {
                        m_draw->Camera().MoveTo(static_cast<float>(column), static_cast<float>(row));
                        m_draw->Update();
                    }
                }
                break;
            default: break;
        }
    }
    // The move handler runs for the press position at once.
    plat::PostMessage(Handle(), plat::WM_MOUSEMOVE, 0, plat::MakeLParam(x, y));
}

void MainWindow::OnLButtonUp(plat::WPARAM, int x, int y) {
    const int hovered = m_hoverControl;
    m_buttonDown = 0;
    m_pressedControl = -1;

    if (hovered != -1) {
        GuiControl* c = ControlAt(hovered);
        if (c && c->kind == GuiControl::kListHighlight) m_hoverControl = -1;
        if (ControlAnswers(c)) {
            c->state = GuiControl::kNormal;
            int id = c->id;
            // A list control asks for the list to move; nothing else runs for it now.
            for (const ScrollList* list : m_scrollLists) {
                if (!list || list->Layer() != GuiLayer || !list->Uses(static_cast<std::uint16_t>(id))) continue;
                plat::PostMessage(Handle(), MSG_SCROLL_LIST_DRAG, ScrollRequestKey(c), plat::MakeLParam(x, y));
                id = -1;
                break;
            }
            if (id != -1) {
                if (c->listener) {
                    // Other screens' controls stay inert until the screen rebuilds its controls
                    // or asks for the hover again.
                    m_controlsEnabled = 0;
                    c->listener->OnCommand(id);  // may delete c
                } else {
                    RunOwnCommand(id);
                }
            }
        }
    }

    // A release over no control is a click on the text of the layer's message windows.
    if (hovered == -1) CountTextClick(&CMessageWindow::m_leftClicks);

    plat::POINT cursor = plat::GetCursorPos();
    plat::ScreenToClient(Handle(), &cursor);
    plat::PostMessage(Handle(), plat::WM_MOUSEMOVE, 0, plat::MakeLParam(cursor.x, cursor.y));
}

// ---- the main window's own commands

void MainWindow::RunOwnCommand(int id) {
    switch (id) {
        case kNewGameId: StartNewGame(); break;
        case kQuitId: AskQuit(); break;
        case kOkButtonId: m_messageAnswer = kAnswerOk; break;
        case kAnswerYesId: m_messageAnswer = kAnswerYes; break;
        case kAnswerNoId: m_messageAnswer = kAnswerNo; break;
        case kOkButtonAltId: m_messageAnswer = kAnswerFive; break;
        case kSystemMenuId:
            m_systemMenuReturn = 0;
            plat::PostMessage(Handle(), MSG_SHOW_SCREEN, kSystemMenuScreen, 1);
            break;
        default: break;
    }
}

void MainWindow::StartNewGame() {
    // Without a new-game image to start from (the player has been told why) the title stays
    // as it is, controls and all.
    if (!TheGameParts().LoadNewGame(*this)) return;
    RemoveControls(1);
    LockRenderer(0);
    m_gameActive = 1;
    plat::PostMessage(Handle(), MSG_SHOW_SCREEN, kPrologueScreen, 1);
}

void MainWindow::AskQuit() {
    if (OpenMessageWindow(kQuitQuestion, kQuestionYesNo, kQuestionCharacterRow, -1, "") == kAnswerNo) return;
    LockRenderer(0);
    RemoveControls(1);
    LockRenderer(0);
    FadeOut(1);
    plat::PostMessage(Handle(), plat::WM_CLOSE);
}

// ---- wheel, right and middle buttons

int MainWindow::OnMouseWheel(plat::WPARAM, int delta, int screenX, int screenY) {
    if (!m_popups.empty()) {
        plat::POINT p{screenX, screenY};
        plat::ScreenToClient(Handle(), &p);
        const PopupRecord* hit = nullptr;
        for (const PopupRecord* r : m_popups)
            if (r && r->level == m_popupLevel && Inside(r->rect, p)) hit = r;
        if (!hit) return 1;
        // Toward the user scrolls down. A record's control that is gone is no control.
        GuiControl* c = delta < 0 ? hit->scrollDown : hit->scrollUp;
        if (!IsLiveControl(c)) c = nullptr;
        plat::PostMessage(Handle(), MSG_SCROLL_LIST_DRAG, ScrollRequestKey(c), plat::MakeLParam(p.x, p.y));
        return 0;
    }
    if (m_inBattle) {
        if (m_wheelMode) {
            // The view and the minimap turn by a quarter, toward the user +1.
            const int step = delta < 0 ? 1 : -1;
            if (m_draw) m_draw->Camera().Rotate(step);
            TheGameParts().RotateMinimap(*this, step);
        } else {
            ZoomBattleView(delta < 0);
        }
    }
    return 1;
}

namespace {

// One zoom step of the battle camera; true when the camera moved.
bool ZoomCamera(int step) { return g_draw && g_draw->Camera().Zoom(step) != 0; }

}  // namespace

void MainWindow::ZoomBattleView(bool towardUser) {
    if (towardUser) {
        if (ZoomCamera(-1)) ++m_zoom;
        return;
    }
    if (m_zoom > 1 || (m_zoom == 1 && m_debugWheel)) {
        if (ZoomCamera(1)) --m_zoom;
    }
}

int MainWindow::OnRButtonUp(plat::WPARAM keys, int x, int y) {
    for (ScrollList* list : m_scrollLists) {
        if (!list) continue;
        list->selection = -1;
        list->changed = 1;
    }
    // The squad and unit screens' own right-button handling joins with their screens.
    CountTextClick(&CMessageWindow::m_rightClicks);
    // Battle: the cell under the cursor cancels the player window's pending command.
    if (m_inBattle && m_playerWindow && m_layerCount == 0) {
        TheGameParts().OnMapRightClick(*this, static_cast<int>(keys), x, y);
    }
    return 1;
}

void MainWindow::OnMButtonUp() { m_wheelMode = m_wheelMode ? 0 : 1; }

// ---- scroll lists

plat::WPARAM MainWindow::ScrollRequestKey(const GuiControl* control) {
    if (!control || control->handle == 0) return 0;
    return kKeyMark | control->handle;
}

GuiControl* MainWindow::FindScrollRequestControl(plat::WPARAM key) const {
    std::vector<GuiControl*>* controls = Controls();
    if (!IsScrollRequestKey(key) || !controls) return nullptr;
    const auto handle = static_cast<std::uint32_t>(key & kHandleMask);
    for (GuiControl* c : *controls)
        if (c && c->handle == handle) return c;
    return nullptr;
}

void MainWindow::OnScrollListRequest(plat::WPARAM key, plat::LPARAM point) {
    OnScrollListDrag(FindScrollRequestControl(key), plat::GetXLParam(point), plat::GetYLParam(point));
}

void MainWindow::OnScrollListDrag(GuiControl* control, int, int y) {
    // Only a control the manager still holds is read.
    if (!IsLiveControl(control)) return;
    GuiControl& c = *control;
    const std::uint16_t id = c.id;
    const std::vector<GuiControl*>& controls = g_guiManager->m_controls;

    bool moved = false;
    for (ScrollList* list : m_scrollLists) {
        if (!list) continue;
        if (list->Layer() == GuiLayer) {
            if (list->rowsId == id) {
                list->changed = 1;
                list->selection = list->RowAt(c, y);
                if (c.listener) {
                    m_controlsEnabled = 0;
                    c.listener->OnCommand(id);
                }
                return;
            }
            if (list->upId == id || list->downId == id) {
                if (!list->CanScroll()) break;
                if (list->upId == id)
                    list->ScrollUp(1);
                else
                    list->ScrollDown(1);
                if (GuiControl* track = list->FindTrack(controls)) list->PlaceThumb(*track);
                list->Redraw();
                moved = true;
                break;
            }
        }
        // The track pages whatever the list's layer.
        if (list->trackId == id) {
            if (!list->CanScroll()) break;
            if (m_dragPart == 0) {
                list->ScrollUp(list->visible);
                list->PlaceThumb(c);
            } else if (m_dragPart == 2) {
                list->ScrollDown(list->visible);
                list->PlaceThumb(c);
            }
            list->Redraw();
            moved = true;
            break;
        }
    }
    if (moved) return;
    // No list moved: the control is an ordinary one for its screen.
    if (c.listener) {
        m_controlsEnabled = 0;
        c.listener->OnCommand(id);
    }
}

void MainWindow::OnSyncScrollThumbs() {
    const std::vector<GuiControl*>* controls = Controls();
    for (ScrollList* list : m_scrollLists) {
        // A list that cannot scroll has nothing to sync; the lists after it still do.
        if (!list || !list->CanScroll()) continue;
        if (controls)
            if (GuiControl* track = list->FindTrack(*controls)) list->PlaceThumb(*track);
        list->Redraw();
    }
}
