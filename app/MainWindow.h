// The game's one frame window, 800 x 600, and the hub that owns every long-lived object:
// screens and other code reach its services through the private messages (GuiRequests.h)
// and read its fields directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/ScenarioCallbackTable.h"
#include "media/SoundSwitches.h"  // the main window reads them at creation, the system menu writes them
#include "platform/NativeWindow.h"
#include "platform/Window.h"

class CDib;
class CQZDraw;
class CGameScreen;
class CMessageWindow;
struct GuiControl;
struct ScrollList;
struct BlitRequest;
struct MessageWindowRequest;
struct PictureRequest;
struct TextWindowRequest;
struct ListMenuRequest;
class CEventScreen;
class CScenarioSelect;
class CResultScreen;
class CWorldMapScreen;
class CSystemScreen;
class CEndingWindow;
class CPrologueDialog;
class CSquadScreen;
class CPairingScreen;
class CCharacterScreen;
class CGrowthScreen;
class CUnitScreen;
class CUnitStatusPanel;
class CTacticsScreen;
class AnimationWindow;
class CInit;
class CAllMap;
class GameControl;
class CUnitData;
class ScenarioControl;
class CHexMap;
class EnemyWindow;
class PlayerWindow;
class ArriveWindow;

// One open pop-up list: its level, its rectangle and the controls that scroll it.
struct PopupRecord {
    std::int32_t level = 0;
    plat::RECT rect;
    GuiControl* scrollDown = nullptr;
    GuiControl* scrollUp = nullptr;
};

class MainWindow : public plat::Window {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    static constexpr int kMaxLayers = 4;
    // The hot spot over the battle map's area (the control table's row 1340).
    static constexpr int kMapHotSpot = 1340;

    // Reads the settings, creates the window (OnCreate runs inside) and starts the tick timer.
    MainWindow();
    ~MainWindow() override;

    // True when the window exists (creation can fail; the program then ends).
    bool Created() const { return Handle() != 0; }
    void ShowWindow();
    void UpdateWindow();

    // The draw system's filter first, then the standard messages, then the private ones.
    plat::LRESULT WindowProc(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) override;
    // PageUp and PageDown released during a battle zoom the view.
    bool PreTranslateMessage(plat::MSG& msg) override;

    static std::string GetTitle() { return "Arkelune3"; }
    static std::uint32_t Random();
    static int RollDice(int sides, int add, int count);

    // ---- creation, tick and close (MainWindow.cpp)
    int OnCreate();
    void OnClose();
    void OnTick();
    CQZDraw* GetDraw() const { return m_draw; }
    void StepClock() { m_clockFrame = (m_clockFrame + 1) % 8; }
    // The i-th of the four control pictures "data\button%d.bmp".
    CDib* GetControlPicture(int i) const { return m_buttonPictures[static_cast<std::size_t>(i)]; }
    // Frames the draw system presented for this window (tests count them).
    std::uint64_t FramesPresented() const { return m_framesPresented; }
    plat::NativeWindow& Native() { return m_native; }
    // Battle-map scroll direction 0..7 of this tick, or -1 for none: with the left button held
    // the edge zone under the cursor, else (or outside every zone) the arrow keys.
    int TickScrollDirection() const;

    // ---- private messages (MainWindowMessages.cpp)
    // The handler of the numbers 2024..2061 and 50001; `handled` is false for any other.
    plat::LRESULT DispatchPrivate(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam, bool& handled);

    // ---- screens and the title (MainWindowScreens.cpp); the screens are the game parts'
    // (GameParts.h), which keep them in the typed fields below
    void ShowScreen(int type, int open);
    void ShowTitle();
    void SetTitleMode(int flag);
    int IsTitleMode() const { return m_gameActive; }
    // Copies an all-black picture over the shown screen.
    void ClearFrontToBlack();
    // The screen object open for a type, or nullptr.
    CGameScreen* OpenScreen(int type) const;

    // ---- the battle life cycle, run by the game parts (MainWindowMessages.cpp)
    // 2027: skip 0 starts a battle, 1 goes on as after one.
    void InitTactics(int skip);
    // 2028: skipped 1 after a skipped battle.
    void ReturnFromBattle(int skipped);
    // 50001 (path null) and the system menu's load; answers 0.
    int RestoreBattle(int scenario, const char* path);
    // Tears a running battle down (nothing without one).
    void EndTactics();
    // The end-of-battle files with result 0 (won) or 1 (lost); the caller posts 2028.
    void EndBattleResult0();
    void EndBattleResult1();
    // A click on a map cell during a battle, from the battle map's screen.
    void OnMapCellClicked(int x, int y, int flags, int column, int row);

    // ---- controls, layers and the message pump (MainWindowLayers.cpp)
    void OnFirstIdle();
    int OnAddControl(GuiControl* control);
    void RemoveControls(int all);
    void LockRenderer(int on);
    // False when four layers are open already; the caller must then not pop.
    bool PushLayer(const plat::RECT& rect, int scrollable);
    void PopLayer();
    // 2055 and 2056: a refused push is paired with the next pop, which then pops nothing.
    void OnPushLayer(const plat::RECT& rect);
    void OnPopLayer();
    int PumpMessages(int ignored = 0);
    // The program is ending (WM_QUIT came while a modal loop pumped, or the session ends):
    // modal loops stop waiting, as if cancelled.
    bool QuitRequested() const { return m_quitRequested; }
    // WM_ENDSESSION (SIGTERM, SIGINT): every open question or menu ends with its cancel, then
    // the window closes the normal way as soon as no modal loop pumps any more. Unlike the
    // close box, which waits for the answer.
    void OnEndSession();

    // ---- the map cell status line of the battle frame (MainWindowCellInfo.cpp)
    // The box of the cell under the cursor when id's low 16 bits are 1340 (the map), else the
    // box with dashes; then the turn number. Drawn into the background picture.
    void DrawCellInfo(int id);
    void DrawTurnNumber(int turn);

    // ---- frames and fades (MainWindowFrame.cpp)
    void Render();
    void Present();
    void FadeIn(CDib* picture);
    void FadeOut(int music);
    void OnDrawToScreen(const BlitRequest& request);
    void OnRefreshHover();
    // Draws the message windows of every layer (or of one) onto a picture; returns whether
    // anything was drawn.
    void DrawAllMessageWindows(CDib& target);
    bool DrawMessageWindows(CDib& target, int layer);
    bool DrawControl(CDib& target, GuiControl& control);

    // ---- mouse and keyboard input, scroll lists (MainWindowInput.cpp, ScrollList.cpp)
    void OnMouseMove(plat::WPARAM keys, int x, int y);
    void OnLButtonDown(plat::WPARAM keys, int x, int y);
    void OnLButtonUp(plat::WPARAM keys, int x, int y);
    // 0 when the wheel was consumed.
    int OnMouseWheel(plat::WPARAM keys, int delta, int screenX, int screenY);
    // 0 when the default handling must not run.
    int OnRButtonUp(plat::WPARAM keys, int x, int y);
    void OnMButtonUp();
    int GetScrollDirection(int x, int y);
    // The edge zone of a client point: 0..7, or 8 outside every zone (or no map scrolling).
    // fromTable, when given, is set when the answer comes from the zones' table.
    int EdgeScrollDirection(int x, int y, bool* fromTable = nullptr) const;
    // Whether a control answers the mouse now.
    bool ControlAnswers(const GuiControl* control) const;
    // 2048: a row click, a button or a page of a scroll list. `control` is a control the GUI
    // manager holds or a posted 2048 key (below) as the message carried it; anything else is
    // ignored.
    void OnScrollListDrag(GuiControl* control, int x, int y);
    // 2059: every list that can scroll gets its thumb placed and is redrawn.
    void OnSyncScrollThumbs();
    // A posted 2048 names its control by its handle, never by address (the control can be
    // removed before the message arrives) nor by id (two controls may share one): the key of
    // a control (0 for none), the
    // control a key names now (or null), and the handler of the posted message, which looks
    // the control up and runs OnScrollListDrag with the point in lParam.
    static plat::WPARAM ScrollRequestKey(const GuiControl* control);
    GuiControl* FindScrollRequestControl(plat::WPARAM key) const;
    void OnScrollListRequest(plat::WPARAM key, plat::LPARAM point);
    // The wheel's zoom of the battle view, also PageUp (towardUser false) and PageDown (true):
    // towardUser zooms out; zooming in stops at m_zoom 1, or 0 with DebugWheel.
    void ZoomBattleView(bool towardUser);
    // The minimap's panel point under a client point: a press and a drag read it 8 pixels
    // apart in x and 4 in y.
    static plat::POINT MinimapPressPoint(int x, int y) { return {x - 602, 586 - y}; }
    static plat::POINT MinimapDragPoint(int x, int y) { return {x - 594, 582 - y}; }
    // The commands of controls without a screen (title menu, answers of a question), run on
    // their release; 1101 starts a new game, 1102 asks and quits.
    void RunOwnCommand(int id);
    void StartNewGame();
    void AskQuit();

    // ---- message-window requests and the list menu (MainWindowRequests.cpp, ListMenu.cpp)
    // The modal message box; returns the answer (1 OK, 5, 6 yes, 7 no).
    int OpenMessageWindow(const char* text, int answerKind, int characterRow, int yOffset, const char* name);
    void CloseMessageWindowAndRender(int index);
    void OnShowNotice(const char* text, int value);
    int OnShowMessageWindow(const MessageWindowRequest& request);
    int OnOpenTextWindow(const TextWindowRequest& request);
    void OnCloseMessageWindow(int index);
    void OnAppendMessageText(int index, const char* text);
    void OnResetMessageWindow(int index);
    void OnDrawInMessageWindow(const PictureRequest& request);
    int OnIsMessageDone(int index);
    int OnRegisterMessageWindow(CMessageWindow* window);
    int OnShowListMenu(const ListMenuRequest& request);
    // The modal list menu: the chosen item (0 first), or -1 when the list is empty or the menu
    // was cancelled. The picture is read by its kind (GuiRequests.h, ListMenuRequest).
    int ShowListMenu(int x, int y, const std::vector<std::string>* items, int rows, int fontSize, int cancellable,
                     int rowHeight, CDib* background, const std::vector<const std::uint32_t*>* rowColours,
                     int pictureKind);

    // ---- fields, in the order the game's other parts know them
    int m_popupLevel = 0;
    std::vector<PopupRecord*> m_popups;
    CQZDraw* m_draw = nullptr;
    CUnitStatusPanel* m_statusPanel = nullptr;
    int m_attackCheck = 1;
    int m_moveCheck = 1;
    CTacticsScreen* m_tactics = nullptr;
    AnimationWindow* m_animation = nullptr;
    CInit* m_init = nullptr;
    CAllMap* m_allMap = nullptr;
    GameControl* m_gameControl = nullptr;
    CUnitData* m_unitData = nullptr;
    ScenarioControl* m_scenarioControl = nullptr;
    CHexMap* m_hexMap = nullptr;
    EnemyWindow* m_enemyWindow = nullptr;
    PlayerWindow* m_playerWindow = nullptr;
    ArriveWindow* m_arriveWindow = nullptr;
    int m_clockFrame = 0;
    CDib* m_clockStrip = nullptr;
    int m_effectOn = 1;
    // The host services of scenario code, filled at every battle set-up.
    ScenarioCallbackTable m_callbacks;
    CEndingWindow* m_endingWindow = nullptr;
    CPrologueDialog* m_prologueWindow = nullptr;
    CResultScreen* m_resultScreen = nullptr;
    int m_debugWheel = 0;
    int m_zoom = 1;
    CDib* m_statusPicture = nullptr;
    CDib* m_mapMarkPicture = nullptr;
    int m_fullScreen = 1;
    int m_mapScroll = 0;
    int m_wheelMode = 0;
    bool m_cursor = false;  // the game cursor is in use
    int m_fadeRunning = 0;
    CUnitScreen* m_unitScreen = nullptr;
    CCharacterScreen* m_characterScreen = nullptr;
    CPairingScreen* m_pairingScreen = nullptr;
    CSquadScreen* m_squadScreen = nullptr;
    CSystemScreen* m_systemScreen = nullptr;
    CEventScreen* m_eventScreen = nullptr;
    CWorldMapScreen* m_worldMapScreen = nullptr;
    CGrowthScreen* m_growthScreen = nullptr;
    int m_systemMenuOrigin = 0;
    int m_inBattle = 0;
    std::string m_restorePath;
    int m_restoreTurn = 0;
    int m_systemMenuReturn = 0;
    int m_dragOffsetX = 0;
    int m_gameActive = 0;
    CDib* m_texturePicture = nullptr;
    CDib* m_menuPictureA = nullptr;
    CDib* m_menuPictureB = nullptr;
    CScenarioSelect* m_scenarioSelect = nullptr;
    int m_controlsEnabled = 1;
    std::vector<ScrollList*> m_scrollLists;
    int m_pumpDepth = 0;
    int m_messageAnswer = 0;
    CDib* m_referPicture = nullptr;
    int m_layerScrollable[kMaxLayers + 1] = {};
    plat::POINT m_layerOrigin[kMaxLayers + 1] = {};
    std::uint8_t m_layerCount = 0;
    CDib* m_layerBackground[kMaxLayers + 1] = {};
    int m_buttonDown = 0;
    int m_hoverControl = -1;
    plat::POINT m_pressPoint;
    std::uint8_t m_dragPart = 255;
    int m_pressedControl = -1;
    std::vector<CDib*> m_buttonPictures;
    CDib* m_backPicture = nullptr;
    CDib* m_composePicture = nullptr;
    CDib* m_frontPicture = nullptr;

private:
    void OnDestroy();
    void CloseDraw();
    void DeleteScreens();
    void FreePictures();
    // The sound manager and the message texts, made by the start-up before the draw system.
    void FreeSoundAndTexts();
    void StopGuiManager();

    int m_createX = 0;
    int m_createY = 0;
    int m_createResult = -1;
    plat::NativeWindow m_native;
    std::uint64_t m_framesPresented = 0;
    bool m_quitRequested = false;
    bool m_endSession = false;  // the session ends: close once the modal loops have unwound
    int m_refusedPushes = 0;
};

// The arrow keys' direction: 0 up, 1 up-right, 2 right ... 7 up-left; -1 for none or for
// opposite keys held together.
int ArrowScrollDirection(bool up, bool down, bool left, bool right);

// The main window for the scenario host services; set at battle set-up.
extern MainWindow* g_mainWindow;
