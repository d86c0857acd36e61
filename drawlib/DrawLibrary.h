// The library's object behind IDllDraw: the battle map with its marks, the picture layers and
// the list of picture draws, composed in memory into one frame and shown through the SDL device
// on the game's window.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "drawlib/BattleScene.h"
#include "drawlib/Composer.h"
#include "drawlib/Console.h"
#include "drawlib/ConsolePainter.h"
#include "drawlib/DrawInterface.h"
#include "drawlib/DrawQueue.h"
#include "drawlib/MapLayout.h"
#include "drawlib/MapPainter.h"
#include "drawlib/PictureLayer.h"
#include "drawlib/SavedPixels.h"
#include "drawlib/SdlDevice.h"
#include "drawlib/ViewProjection.h"

namespace draw {

class DrawLibrary final : public IDllDraw {
public:
    explicit DrawLibrary(const HostServices* host) : m_scene(host) {}
    DrawLibrary(const DrawLibrary&) = delete;
    DrawLibrary& operator=(const DrawLibrary&) = delete;

    void Destroy() override;
    void ReleaseDevice() override;
    int CreateDevice(WindowRef window, int width, int height, int fullScreen, int extra, int reserved) override;
    int ResetDevice(int width, int height, int fullScreen, int extra) override;
    void SetGroundImage(const void* topRow, int strideBytes, int width, int height) override {
        m_scene.SetGroundImage(topRow, strideBytes, width, height);
    }
    void ShowGround(int on) override { m_scene.ShowGround(on != 0); }
    int LoadMap(int mapNo) override { return m_scene.LoadMap(mapNo); }
    void SetMapArea(int firstColumn, int firstRow, int lastColumn, int lastRow) override {
        m_scene.SetArea(firstColumn, firstRow, lastColumn, lastRow);
    }
    void SetVisibleObjects(const std::uint32_t* positions, int count) override {
        m_scene.SetVisibleObjects(positions, count);
    }
    void SetCamera(float x, float y, float z, float yaw, float pitch, float zoom) override {
        m_scene.SetCamera({x, y, z, yaw, pitch, zoom});
    }
    void SetTick(std::uint32_t tick) override { m_tick = tick; }
    void SetRenderFlags(std::uint32_t flags) override { m_renderFlags = flags; }
    void SetDebugLevel(int level, int) override { m_debugLevel = level; }
    int CanDebug() override;
    int Pick(int mode, float x, float y) override;
    int IsPickValid(int id) override;
    MessageFilter GetMessageFilter() override;
    int DrawFrame(int layerMask) override;
    int Present() override;
    int RestoreDevice() override { return m_device.Restore(); }
    int IsDeviceLost() override { return m_device.Lost() ? 1 : 0; }
    void SetNumber(std::uint32_t cell, int number, std::uint32_t colour) override {
        m_scene.SetNumber(cell, number, colour);
    }
    void RemoveNumber(std::uint32_t cell) override { m_scene.RemoveNumber(cell); }
    void ClearNumbers() override { m_scene.ClearNumbers(); }
    void AddUnitMarker(std::uint32_t cell, int kind, std::uint32_t state, int value, int extra) override {
        m_scene.AddUnitMarker(cell, kind, state, value, extra);
    }
    void SetHighlight(int id) override { m_scene.SetHighlight(id); }
    void ClearUnitMarkers() override { m_scene.ClearUnitMarkers(); }
    int IsEffectRunning() override;
    void AddEffect(std::uint32_t cell, int effect, int delay, float scale) override;
    void SetFixedMark(std::uint32_t cell, int id) override { m_scene.SetFixedMark(cell, id); }
    void SetMapMark(std::uint32_t cell, int id) override { m_scene.SetMapMark(cell, id); }
    void SetUnitMark(std::uint32_t cell, int id) override { m_scene.SetUnitMark(cell, id); }
    void SetCursorMark(std::uint32_t cell, int id) override { m_scene.SetCursorMark(cell, id); }
    void ClearUnitMarks() override { m_scene.ClearUnitMarks(); }
    void ClearEffectMarks() override { m_scene.ClearEffectMarks(); }
    void ReloadMarks() override { m_scene.ReloadMarks(); }
    void SetLayerLook(int layer, int texture, std::uint32_t colour, int value) override {
        m_scene.SetLayerLook(layer, texture, colour, value);
    }
    void ClearLayer(int layer) override { m_scene.ClearLayer(layer); }
    void AddLayerCell(int layer, std::uint32_t cell) override { m_scene.AddLayerCell(layer, cell); }
    void RemoveLayerCell(int layer, std::uint32_t cell) override { m_scene.RemoveLayerCell(layer, cell); }
    void SetLayerCells(int layer, const std::uint32_t* cells, int count) override {
        m_scene.SetLayerCells(layer, cells, count);
    }
    void SetLayerHeights(int layer, CellHeightCallback heights) override { m_scene.SetLayerHeights(layer, heights); }
    void SetCellMask(const std::uint8_t* mask, int count) override { m_scene.SetCellMask(mask, count); }
    void SetDarkColour(std::uint32_t colour) override { m_scene.SetDarkColour(colour); }
    void ShowConsole(int on) override;
    void ClearConsole(int keepHistory) override { m_console.Clear(keepHistory != 0); }
    void NotifyConsole(std::uint64_t window) override;
    void SetConsoleSize(int tenths) override { m_console.SetSize(tenths); }
    int AddConsoleCommand(const char* word, ConsoleCommand handler) override {
        return word && m_console.AddCommand(word, handler) ? 1 : 0;
    }
    void ClearConsoleCommands() override { m_console.ClearCommands(); }
    void ConsolePrint(const char* text) override {
        if (text) m_console.Print(text);
    }
    void ConsoleSpace() override { m_console.Space(); }
    void ConsoleNewLine() override { m_console.NewLine(); }
    void ConsoleInput(const char* text) override {
        if (text) m_console.Input(text);
    }
    MessageFilter GetConsoleHandler() override { return &DrawLibrary::ConsoleHandler; }
    void ClearPictureLayer(int layer) override;
    int SetPictureLayer(int layer, const void* topRow, int strideBytes, int width, int height) override;
    void BeginPictureDraws() override { m_queue.Begin(); }
    int DrawPictureLayer(int layer, int key, int mode, const Rect* dest, const Rect* src) override;
    int SaveScreenShot(const char* fileName) override;
    int SaveRegionShot(const char* fileName) override;

    // For the library's own tests: the scene, and the map composed as the next frame shows it.
    const BattleScene& Scene() const { return m_scene; }
    const ViewProjection& Projection() const { return m_projection; }
    const Frame& ComposedFrame() const { return m_frame; }
    const Console& TheConsole() const { return m_console; }

private:
    ~DrawLibrary();
    bool NeedsCompose(int layerMask) const;
    void Compose(int layerMask);
    // Brings the layout and the projection up to the scene; false when no map can be drawn.
    bool PrepareMap();
    void PaintMap();
    // Follows a view that moved without turning or zooming: a painted frame (the base, or with
    // the markers over it) moves by whole pixels and what came into view is painted. False when
    // the view turned or zoomed, or moved far.
    bool Follow(Frame& frame, std::vector<std::uint32_t>& owners, bool withMarkers);
    // The highlight, the cursor and the effects over the markers' frame, until the next painting.
    void PaintOverStanding(bool pickView);
    static void ShiftPixels(std::vector<std::uint32_t>& pixels, std::vector<std::uint32_t>& spare, int w, int h, int dx,
                            int dy);
    static std::uint64_t NowMs();
    static int Filter(std::uint64_t window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    static int ConsoleHandler(std::uint64_t window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

    SdlDevice m_device;
    std::uint64_t m_window = 0;
    bool m_fullScreen = false;
    std::array<PictureLayer, kPictureLayerCount> m_layers;
    DrawQueue m_queue;
    Frame m_frame;
    BattleScene m_scene;
    ViewProjection m_projection;
    MapLayout m_layout;
    MapPainter m_painter;
    Frame m_baseFrame;                            // the map's base as last painted (MapPainter::PaintBase)
    std::vector<std::uint32_t> m_owners;          // what the base drew at each pixel
    Frame m_standingFrame;                        // the base with the markers and numbers
    std::vector<std::uint32_t> m_standingOwners;  // its owners, the markers' pixels marked
    // The map under the picture layers: a frame painted whole with everything over it, or else
    // the markers' frame with the highlight, the cursor and the effects laid on it until the
    // next painting takes them off.
    Frame m_mapFrame;
    SavedPixels m_overSaved;                  // what they cover of the markers' frame
    bool m_overOnStanding = false;            // the markers' frame is the one shown
    std::vector<std::uint32_t> m_shiftSpare;  // what a moved frame's pixels are copied into
    bool m_layoutReady = false;
    std::uint64_t m_layoutRevision = 0;
    std::uint64_t m_paintedRevision = 0;
    std::uint64_t m_paintedBase = 0;
    std::uint64_t m_paintedView = 0;
    std::uint64_t m_paintedMarkers = 0;
    // The base was not moved with the view (the markers' frame was): painted whole when next needed.
    bool m_baseBehind = false;
    ViewProjection m_paintedProjection;
    BattleScene::CursorState m_paintedCursor;
    std::uint32_t m_paintedFlags = 0;
    bool m_paintedEffects = false;

    // What the frame was last composed from; a frame with the same inputs is not composed again.
    bool m_composed = false;
    bool m_layersChanged = true;
    DrawQueue m_composedQueue;
    int m_composedMask = 0;
    std::uint64_t m_composedRevision = 0;
    BattleScene::CursorState m_composedCursor;
    std::uint32_t m_composedFlags = 0;
    bool m_frameChanged = true;  // composed since the last present

    Console m_console;
    ConsolePainter m_consolePainter;
    std::uint64_t m_composedConsole = 0;  // the console's revision in the composed frame
    // The console's keys were seen; a console toggled after that has its Enter's character
    // message swallowed (m_swallowReturn), which reaches the filter next.
    bool m_consoleKeySeen = false;
    bool m_swallowReturn = false;

    std::uint32_t m_tick = 0;
    std::uint32_t m_renderFlags = kRenderFlagPictureLayers;
    int m_debugLevel = 1;
};

}  // namespace draw
