// The draw library's interface: the shared library libdraw.so, which the game loads by name from
// its own folder at start and never links. Its one export, DllDrawCreate, returns an IDllDraw:
// an object with a fixed table of operations that the render core calls. The numbers in the
// comments are the operations' places in that table; operations of the battle map, its marks and
// the console join the table as they are built, in number order.
//
// Both sides share nothing but this header and SDL2, which is one shared library for both: the
// library finds the game's window through SDL and is handed everything else by value or by
// pointers that are valid only during the call (the library copies what it keeps).
#pragma once

#include <cstdint>

namespace draw {

// The version the game asks for; a library of another version refuses to create the interface.
constexpr int kInterfaceVersion = 27;
constexpr const char* kLibraryFile = "libdraw.so";
constexpr const char* kFactoryEntry = "DllDrawCreate";

// The game's window: its handle, which the library hands back to the game only through the
// message filter, and the SDL id of its native window, which the library opens with
// SDL_GetWindowFromID to draw on it.
struct WindowRef {
    std::uint64_t handle = 0;
    std::uint32_t sdlWindowId = 0;
};

// A rectangle in pixels, right and bottom excluded; the layout of the game's RECT.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// A read-only look at the battle map the game has loaded, which the library asks for whenever it
// draws or picks, so it never keeps a copy that could fall out of step with the game. Cells are
// indexed y * width + x; odd rows lie half a cell to the right. The pointers stay valid until
// the game loads another map or drops this one, which it does only between two calls.
struct MapView {
    std::int32_t width = 0;
    std::int32_t height = 0;
    const std::uint8_t* heights = nullptr;  // ground height of each cell
    const std::uint8_t* kinds = nullptr;    // terrain kind 0..63 of each cell
    // Four bytes a cell: height above the ground, durability (0 none or destroyed, 255 never
    // destroyed), type (0 solid, 1 passable in flight, 3 bridge or deck, other solid) and the
    // fixed flag (nonzero: part of the landscape, not one of the map's objects).
    const std::uint8_t* obstacles = nullptr;
    // The map's objects: the cells of its obstacles in file order; SetVisibleObjects names
    // positions in this list.
    const std::uint32_t* objectCells = nullptr;
    std::uint32_t objectCount = 0;
};

// The services the game offers the library, handed over as the factory's second argument. The
// table and its functions stay valid for the library's lifetime.
struct HostServices {
    std::uint32_t size = sizeof(HostServices);  // the size the game was built with
    // Fills `view` with the map the game holds (mapNo: the number LoadMap was given): 1, or 0
    // when it holds none.
    int (*getMapView)(int mapNo, MapView* view) = nullptr;
};

// The height of a cell for a range layer, called at draw time: 0 outside the map.
using CellHeightCallback = int (*)(int x, int y);

// Sees each window message of the game's window first; nonzero means consumed.
using MessageFilter = int (*)(std::uint64_t window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

// A console command's handler: the words typed after the command word and their count (0 asks
// for the command's help lines); 1 when the command was carried out, 0 when it was rejected.
// The words stay valid during the call only.
using ConsoleCommand = int (*)(int count, const char* const* words);

class IDllDraw {
public:
    // 0: frees the library's object and everything it holds; the last call.
    virtual void Destroy() = 0;
    // 1: drops the renderer; the window stays.
    virtual void ReleaseDevice() = 0;
    // 2: makes the renderer on the game's window with a picture of width x height, full screen
    // (SDL desktop full screen, the picture scaled with its aspect kept) when fullScreen is 1.
    // 0 = failed.
    virtual int CreateDevice(WindowRef window, int width, int height, int fullScreen, int extra, int reserved) = 0;
    // 3: switches between window and full screen, keeping everything loaded. 0 = refused.
    virtual int ResetDevice(int width, int height, int fullScreen, int extra) = 0;
    // 5: copies a 32-bit picture (rows as for SetPictureLayer) as the ground under the battle
    // map; (null, 0, 0, 0) drops it.
    virtual void SetGroundImage(const void* topRow, int strideBytes, int width, int height) = 0;
    // 6: draws the ground picture under the map or not.
    virtual void ShowGround(int on) = 0;
    // 7: builds the battle map of that number from the game's map view. 0 = no such map.
    virtual int LoadMap(int mapNo) = 0;
    // 8: the part of the map that is drawn (and picked), corners included.
    virtual void SetMapArea(int firstColumn, int firstRow, int lastColumn, int lastRow) = 0;
    // 9: the map's objects shown: positions in the view's object list; all others are hidden.
    virtual void SetVisibleObjects(const std::uint32_t* positions, int count) = 0;
    // 10: the view: the point looked at (x, y in cells, z in cells of height, a height unit
    // being a quarter of a cell), the turn about it (yaw, radians), the tilt (pitch) and the
    // zoom (larger is closer). Screen up is the map direction of angle yaw + pi/2.
    virtual void SetCamera(float x, float y, float z, float yaw, float pitch, float zoom) = 0;
    // 11: the animation clock, in ticks of the game's 60 Hz frame timer.
    virtual void SetTick(std::uint32_t tick) = 0;
    // 12: debug switches, see kRenderFlag*.
    virtual void SetRenderFlags(std::uint32_t flags) = 0;
    // 13: the developer level as the library counts it: 1 off, 3 and -1 the two developer views.
    virtual void SetDebugLevel(int level, int reserved) = 0;
    // 14: nonzero when this installation allows the developer level.
    virtual int CanDebug() = 0;
    // 15: the cell under a point of the frame (x, y in -1..1, y up) as column | row << 8, or 0
    // for none. Mode 0..7 is the direction the game scrolls in, 8 none, 9 picking off (0).
    virtual int Pick(int mode, float x, float y) = 0;
    // 16: nonzero when a picked id is a cell of the drawn area that can be highlighted.
    virtual int IsPickValid(int id) = 0;
    // 18: the message filter; non-null only while the device is ready.
    virtual MessageFilter GetMessageFilter() = 0;
    // 20: composes a frame: the battle map (mask value 2) and above it the queued picture draws
    // (mask value 1); the game passes 3 with the battle map, else 1. 0 = no frame this time
    // (minimised, device lost or not created).
    virtual int DrawFrame(int layerMask) = 0;
    // 21: shows the composed frame, at most once per display refresh (60 Hz without one).
    // 0 = not shown.
    virtual int Present() = 0;
    // 22: rebuilds what a lost device dropped. Nonzero while recovery is still possible (the
    // device may stay lost until a later try); 0 only when it never can be.
    virtual int RestoreDevice() = 0;
    // 23: nonzero while the device is lost (SDL reset the render targets or the device).
    virtual int IsDeviceLost() = 0;
    // Marks. A packed cell is column | row << 8 | height << 16 (height 0..255; the top byte is
    // ignored).
    // 43: a number over a cell, one per cell; colour 0xAARRGGBB or -1 for the default.
    virtual void SetNumber(std::uint32_t cell, int number, std::uint32_t colour) = 0;
    // 44, 45: removes the number of a cell, or all numbers.
    virtual void RemoveNumber(std::uint32_t cell) = 0;
    virtual void ClearNumbers() = 0;
    // 46: a unit's marker: its picture kind (0 an enemy not yet identified), state bits (see
    // kMarker*), a value (hit points) and an extra value (action points), -1 when not shown.
    virtual void AddUnitMarker(std::uint32_t cell, int kind, std::uint32_t state, int value, int extra) = 0;
    // 48: highlights the cell of a picked id (low 16 bits); 0xFFFF for none.
    virtual void SetHighlight(int id) = 0;
    // 49: removes every unit marker.
    virtual void ClearUnitMarkers() = 0;
    // 50: nonzero while an effect runs. Effects age by the clock as well as by ticks, so this
    // falls to 0 in bounded time even when no frame is drawn.
    virtual int IsEffectRunning() = 0;
    // 51: plays effect `effect` (0..247) at a cell after `delay` ticks, at `scale` times its size.
    virtual void AddEffect(std::uint32_t cell, int effect, int delay, float scale) = 0;
    // 52..55: the lasting mark of a cell effect, a map mark, a unit mark and the cursor mark on
    // a cell; id 0 removes the cell's mark (the cursor: cell 0 and id 0 hide it).
    virtual void SetFixedMark(std::uint32_t cell, int id) = 0;
    virtual void SetMapMark(std::uint32_t cell, int id) = 0;
    virtual void SetUnitMark(std::uint32_t cell, int id) = 0;
    virtual void SetCursorMark(std::uint32_t cell, int id) = 0;
    // 59, 60: removes every unit mark; every fixed and map mark.
    virtual void ClearUnitMarks() = 0;
    virtual void ClearEffectMarks() = 0;
    // 61: builds the looks of every mark afresh (they are drawn from code, so the next frame
    // paints the map again).
    virtual void ReloadMarks() = 0;
    // Range layers 0..kRangeLayerCount-1: cells as column | row << 8.
    // 63: the look: texture 0 fills the cells, 1 outlines them; colour 0xAARRGGBB.
    virtual void SetLayerLook(int layer, int texture, std::uint32_t colour, int value) = 0;
    // 64..67: empties a layer, adds or removes a cell, replaces its cells (null, 0 empties it).
    virtual void ClearLayer(int layer) = 0;
    virtual void AddLayerCell(int layer, std::uint32_t cell) = 0;
    virtual void RemoveLayerCell(int layer, std::uint32_t cell) = 0;
    virtual void SetLayerCells(int layer, const std::uint32_t* cells, int count) = 0;
    // 68: the height a layer's cells are drawn at, asked at draw time (kept, unlike pointers).
    virtual void SetLayerHeights(int layer, CellHeightCallback heights) = 0;
    // 69: one byte a map cell (index y * width + x), 0 for cells the player does not see, which
    // are darkened with the dark colour; count 0 shows every cell.
    virtual void SetCellMask(const std::uint8_t* mask, int count) = 0;
    // 70: the colour 0xAARRGGBB laid over the cells the mask hides.
    virtual void SetDarkColour(std::uint32_t colour) = 0;
    // The developer console, drawn over the top of the frame while shown. A line typed into it
    // is cut into words at blanks (drawlib/ConsoleLine.h); its first word picks a registered
    // command (case ignored), whose handler gets the other words and prints its answers.
    // 71: shows the console or hides it.
    virtual void ShowConsole(int on) = 0;
    // 72: empties the output and the input line; the history of entered lines too unless
    // keepHistory is nonzero.
    virtual void ClearConsole(int keepHistory) = 0;
    // 73: the console's keys (or the start of an input-method composition) were seen on the
    // game's window: the character message that the toggling Enter sends after its key is not
    // typed into the console or the game.
    virtual void NotifyConsole(std::uint64_t window) = 0;
    // 74: the panel's height in tenths of the frame (1..10; others are brought into range).
    virtual void SetConsoleSize(int tenths) = 0;
    // 75: registers a command word (or gives a known word a new handler). 1 = registered; 0 for
    // an empty word, a word with blanks or longer than 31 bytes, no handler or a full table.
    virtual int AddConsoleCommand(const char* word, ConsoleCommand handler) = 0;
    // 77: forgets every command word.
    virtual void ClearConsoleCommands() = 0;
    // 78..80: output of the commands: text on the current line, one blank between two pieces of
    // text, and the start of a new line for the text that follows.
    virtual void ConsolePrint(const char* text) = 0;
    virtual void ConsoleSpace() = 0;
    virtual void ConsoleNewLine() = 0;
    // 81: text as if typed into the input line; CR or LF runs the line.
    virtual void ConsoleInput(const char* text) = 0;
    // 82: the console's message handler for the open console: it takes the typed characters and
    // the editing keys (nonzero) and leaves every other message to the game (0).
    virtual MessageFilter GetConsoleHandler() = 0;
    // 84: empties picture layer `layer`.
    virtual void ClearPictureLayer(int layer) = 0;
    // 87: copies a 32-bit picture (bytes blue, green, red, alpha) into picture layer `layer`:
    // row y starts at topRow + y * strideBytes, so a bottom-up picture has a negative stride.
    // 1 = stored, 0 = refused (no pixels, bad size or layer).
    virtual int SetPictureLayer(int layer, const void* topRow, int strideBytes, int width, int height) = 0;
    // 88: starts a new list of picture draws; the list stays until the next call.
    virtual void BeginPictureDraws() = 0;
    // 90: queues a draw of picture layer `layer` from src (null = the whole layer) into dest
    // (null = the whole frame), scaled when the sizes differ. Draws are made in ascending layer
    // number, in call order within a layer; alpha 0 is transparent, 255 opaque. The game passes
    // -1 and 0 for key and mode, which have no other use yet. 1 = queued.
    virtual int DrawPictureLayer(int layer, int key, int mode, const Rect* dest, const Rect* src) = 0;
    // 98: writes the composed frame as a 24-bit BMP file of that name in the current folder.
    virtual int SaveScreenShot(const char* fileName) = 0;
    // 99: writes what the window shows (at the window's size, bars included) the same way.
    virtual int SaveRegionShot(const char* fileName) = 0;

protected:
    ~IDllDraw() = default;  // only Destroy frees the object
};

// Render flags (operation 12); the game starts with kRenderFlagPictureLayers.
constexpr std::uint32_t kRenderFlagOutlineDraws = 1;   // frame each picture draw in white
constexpr std::uint32_t kRenderFlagPictureLayers = 2;  // draw the picture layers at all
constexpr std::uint32_t kRenderFlagPickView = 4;       // cells in the colours of their ids

// State bits of a unit marker (operation 46).
constexpr std::uint32_t kMarkerLowHp = 1;       // hit points low
constexpr std::uint32_t kMarkerInvisible = 2;   // invisible
constexpr std::uint32_t kMarkerFound = 4;       // found or calling for help
constexpr std::uint32_t kMarkerCondition = 8;   // a condition keeps it from acting
constexpr std::uint32_t kMarkerReaction = 16;   // an armed reaction waits
constexpr std::uint32_t kMarkerConcealed = 32;  // concealed

constexpr int kRangeLayerCount = 3;
// Effect ids the library plays.
constexpr int kEffectCount = 248;

// The number of picture layers the library keeps (the game uses 0, 1 and 2).
constexpr int kPictureLayerCount = 8;
// The largest picture a layer takes, in either direction.
constexpr int kMaxLayerSide = 4096;

}  // namespace draw

extern "C" {
// The export: the interface of version `version`, or null for any other version. `host` is the
// game's draw::HostServices (null: no battle map can be loaded).
using DllDrawCreateProc = draw::IDllDraw* (*)(int version, void* host);
}
