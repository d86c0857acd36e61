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

// Sees each window message of the game's window first; nonzero means consumed.
using MessageFilter = int (*)(std::uint64_t window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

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
    // 11: the animation clock, in ticks of the game's 60 Hz frame timer.
    virtual void SetTick(std::uint32_t tick) = 0;
    // 12: debug switches, see kRenderFlag*.
    virtual void SetRenderFlags(std::uint32_t flags) = 0;
    // 13: the developer level as the library counts it: 1 off, 3 and -1 the two developer views.
    virtual void SetDebugLevel(int level, int reserved) = 0;
    // 14: nonzero when this installation allows the developer level.
    virtual int CanDebug() = 0;
    // 18: the message filter; non-null only while the device is ready.
    virtual MessageFilter GetMessageFilter() = 0;
    // 20: composes a frame: the battle map (mask value 2, once it exists) and the queued picture
    // draws (mask value 1); the game passes 3 with the battle map, else 1. 0 = no frame this
    // time (minimised, device lost or not created).
    virtual int DrawFrame(int layerMask) = 0;
    // 21: shows the composed frame, at most once per display refresh (60 Hz without one).
    // 0 = not shown.
    virtual int Present() = 0;
    // 22: rebuilds what a lost device dropped. Nonzero while recovery is still possible (the
    // device may stay lost until a later try); 0 only when it never can be.
    virtual int RestoreDevice() = 0;
    // 23: nonzero while the device is lost (SDL reset the render targets or the device).
    virtual int IsDeviceLost() = 0;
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

// The number of picture layers the library keeps (the game uses 0, 1 and 2).
constexpr int kPictureLayerCount = 8;
// The largest picture a layer takes, in either direction.
constexpr int kMaxLayerSide = 4096;

}  // namespace draw

extern "C" {
// The export: the interface of version `version`, or null for any other version. `host` is
// reserved for services the game will offer the library (0 for now).
using DllDrawCreateProc = draw::IDllDraw* (*)(int version, void* host);
}
