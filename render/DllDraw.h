// The binding of the draw library: loads libdraw.so from the program's folder, creates its
// interface and wraps the operations that must run with the library's folder as the current
// directory. The folder is the current directory right after loading; a busy flag makes calls
// made inside a wrapped call (or inside the frame, which enters the folder once) run in place.
#pragma once

#include <cstdint>
#include <string>

#include "drawlib/DrawInterface.h"
#include "platform/Types.h"

class CDllDraw {
public:
    CDllDraw() = default;
    CDllDraw(const CDllDraw&) = delete;
    CDllDraw& operator=(const CDllDraw&) = delete;
    ~CDllDraw() { Free(); }

    // Loads the library and creates its interface; each failure shows its box, owned by
    // `owner`, and leaves no interface. True when the interface exists.
    bool Load(plat::HWND owner);
    // Operation 0, then the library is freed.
    void Free();

    draw::IDllDraw* Interface() const { return m_interface; }
    const std::string& Folder() const { return m_folder; }
    bool Busy() const { return m_busy != 0; }

    // The library's folder as the current directory for the object's lifetime, unless the
    // folder is already entered; put back when it ends, also when the call throws.
    class FolderScope {
    public:
        explicit FolderScope(CDllDraw& dll);
        ~FolderScope();
        FolderScope(const FolderScope&) = delete;
        FolderScope& operator=(const FolderScope&) = delete;

    private:
        CDllDraw* m_dll = nullptr;  // null when the call runs in place
    };

    // Wrapped operations (in the library's folder). Without an interface they return 0 and do
    // nothing.
    void ReleaseDevice();
    int CreateDevice(plat::HWND window, int width, int height, int fullScreen, int extra, int reserved);
    int ResetDevice(int width, int height, int fullScreen, int extra);
    void SetGroundImage(const void* topRow, int strideBytes, int width, int height);
    int LoadMap(int mapNo);
    void SetMapArea(int firstColumn, int firstRow, int lastColumn, int lastRow);
    void SetVisibleObjects(const std::uint32_t* positions, int count);
    void SetCamera(float x, float y, float z, float yaw, float pitch, float zoom);
    void SetTick(std::uint32_t tick);
    void SetDebugLevel(int level, int reserved);
    int CanDebug();
    int Pick(int mode, float x, float y);
    int DrawFrame(int layerMask);
    int Present();
    int RestoreDevice();
    int IsDeviceLost();

    // Operations called on the interface directly, in the current directory.
    draw::MessageFilter GetMessageFilter();
    void SetRenderFlags(std::uint32_t flags);
    void ClearPictureLayer(int layer);
    int SetPictureLayer(int layer, const void* topRow, int strideBytes, int width, int height);
    void BeginPictureDraws();
    int DrawPictureLayer(int layer, int key, int mode, const plat::RECT* dest, const plat::RECT* src);
    int SaveScreenShot(const char* fileName);
    int SaveRegionShot(const char* fileName);
    // The battle map's marks, numbers, markers, layers and mask (IDllDraw says what each does).
    void ShowGround(int on);
    int IsPickValid(int id);
    void SetNumber(std::uint32_t cell, int number, std::uint32_t colour);
    void RemoveNumber(std::uint32_t cell);
    void ClearNumbers();
    void AddUnitMarker(std::uint32_t cell, int kind, std::uint32_t state, int value, int extra);
    void SetHighlight(int id);
    void ClearUnitMarkers();
    int IsEffectRunning();
    void AddEffect(std::uint32_t cell, int effect, int delay, float scale);
    void SetFixedMark(std::uint32_t cell, int id);
    void SetMapMark(std::uint32_t cell, int id);
    void SetUnitMark(std::uint32_t cell, int id);
    void SetCursorMark(std::uint32_t cell, int id);
    void ClearUnitMarks();
    void ClearEffectMarks();
    void SetLayerLook(int layer, int texture, std::uint32_t colour, int value);
    void ClearLayer(int layer);
    void AddLayerCell(int layer, std::uint32_t cell);
    void RemoveLayerCell(int layer, std::uint32_t cell);
    void SetLayerCells(int layer, const std::uint32_t* cells, int count);
    void SetLayerHeights(int layer, draw::CellHeightCallback heights);
    void SetCellMask(const std::uint8_t* mask, int count);
    void SetDarkColour(std::uint32_t colour);
    void ReloadMarks();
    // The developer console (IDllDraw says what each does).
    void ShowConsole(int on);
    void ClearConsole(int keepHistory);
    void NotifyConsole(plat::HWND window);
    void SetConsoleSize(int tenths);
    int AddConsoleCommand(const char* word, draw::ConsoleCommand handler);
    void ClearConsoleCommands();
    void ConsolePrint(const char* text);
    void ConsoleSpace();
    void ConsoleNewLine();
    void ConsoleInput(const char* text);
    draw::MessageFilter GetConsoleHandler();

private:
    void* m_module = nullptr;
    draw::IDllDraw* m_interface = nullptr;
    plat::HWND m_owner = 0;
    std::string m_savedDir;
    std::string m_folder;
    int m_busy = 0;
};

// Tests: an in-process factory used in place of the library file (null restores the file).
void SetDrawFactoryOverride(DllDrawCreateProc factory);
