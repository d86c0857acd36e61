/*
 * Binds the draw library at run time and forwards the render core's calls to it. Load gets a
 * factory, from the shared library or from an override, and asks it for the one interface that the
 * forwarding methods use; Free destroys that interface and unloads the module. Without an
 * interface a forwarder does nothing or returns 0 or null. Device, map, camera and frame calls
 * also run inside a FolderScope, which makes the library's folder current for the call and then
 * puts the game's folder back.
 */
#include "render/DllDraw.h"

#include <SDL.h>
#include <string>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/Module.h"
#include "platform/NativeWindow.h"
#include "render/DrawTexts.h"
#include "render/LibraryPath.h"
#include "render/SceneServices.h"

namespace {

DllDrawCreateProc g_factoryOverride = nullptr;

// The library reads the loaded tactical map through the scene's map view.
int HostMapView(int, draw::MapView* out) {
    // A null out or a missing battle map view gives 0 and leaves out untouched, so the result must
    // be tested before the fields are read.
    BattleMapView v;
    if (!out || !GetBattleMapView(v)) return 0;
    out->width = v.width;
    out->height = v.height;
    out->heights = v.heights;
    out->kinds = v.kinds;
    out->obstacles = v.obstacles;
    out->objectCells = v.objectCells;
    out->objectCount = v.objectCount;
    return 1;
}

// The first member carries the structure's own size. The library receives the table's address, so
// the table has static storage and outlives Load.
const draw::HostServices g_hostServices{sizeof(draw::HostServices), &HostMapView};

// An error gives an empty string, which SetDirectory ignores, so a folder that could not be read
// leads to no switch.
std::string CurrentDirectory() {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::current_path(ec);
    return ec ? std::string() : p.string();
}

void SetDirectory(const std::string& dir) {
    if (dir.empty()) return;
    std::error_code ec;
    std::filesystem::current_path(dir, ec);
}

void BindingFailed(plat::HWND owner, const char* text, const char* detail) {
    plat::MessageBox(owner, text, kTextDllDrawCaption, plat::MB_ICONERROR);
    // The box text is fixed; the file that was tried and the reason go to standard error.
    if (detail) std::fprintf(stderr, "draw library: %s\n", detail);
}

// The library's rectangle has the layout of the game's RECT.
draw::Rect ToDrawRect(const plat::RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

void SetDrawFactoryOverride(DllDrawCreateProc factory) { g_factoryOverride = factory; }

bool CDllDraw::Load(plat::HWND owner) {
    // A repeated Load first drops the earlier interface and module, which also leaves m_module
    // null for the override path.
    Free();
    m_owner = owner;
    // Each exit below puts this folder back, so a folder change made while the library loads or
    // its factory runs does not reach the game.
    const std::string saved = CurrentDirectory();
    DllDrawCreateProc create = g_factoryOverride;
    if (!create) {
        const std::filesystem::path file = SharedLibraryFile("draw");
        std::string why;
        m_module = plat::LoadModule(file, &why);
        if (!m_module) {
            BindingFailed(owner, kTextLoadLibraryFailed, why.c_str());
            SetDirectory(saved);
            return false;
        }
    }
    // Read after the module is loaded and before saved is restored: this is the folder FolderScope
    // switches to. With an override no module is loaded, so it equals saved.
    m_folder = CurrentDirectory();
    if (m_module) {
        create = reinterpret_cast<DllDrawCreateProc>(plat::ModuleSymbol(m_module, draw::kFactoryEntry));
        if (!create) {
            BindingFailed(owner, kTextGetProcAddressFailed, nullptr);
            Free();
            SetDirectory(saved);
            return false;
        }
    }
    // The const_cast only fits the factory's parameter type. g_hostServices is a const object, so
    // the library must not write through this pointer.
    m_interface = create(draw::kInterfaceVersion, const_cast<draw::HostServices*>(&g_hostServices));
    if (!m_interface) {
        BindingFailed(owner, kTextDllDrawCreateFailed, nullptr);
        Free();
    }
    SetDirectory(saved);
    return m_interface != nullptr;
}

// Order matters: the interface's code may live in the module, so Destroy has to finish before
// FreeModule. Both pointers are then nulled, so a second Free does not destroy the interface
// twice.
void CDllDraw::Free() {
    if (m_interface) m_interface->Destroy();
    m_interface = nullptr;
    plat::FreeModule(m_module);
    m_module = nullptr;
}

// Only the outermost scope switches folders. If the library calls back during DrawFrame and the
// game then calls Pick, the inner scope finds m_busy at 1 and returns before setting m_dll, so its
// destructor does nothing either. Otherwise the inner scope would overwrite m_savedDir, the single
// slot that holds the game's folder.
CDllDraw::FolderScope::FolderScope(CDllDraw& dll) {
    if (dll.m_busy) return;
    dll.m_busy = 1;
    dll.m_savedDir = CurrentDirectory();
    if (dll.m_savedDir != dll.m_folder) SetDirectory(dll.m_folder);
    m_dll = &dll;
}

CDllDraw::FolderScope::~FolderScope() {
    if (!m_dll) return;
    if (m_dll->m_savedDir != m_dll->m_folder) SetDirectory(m_dll->m_savedDir);
    m_dll->m_busy = 0;
}

void CDllDraw::ReleaseDevice() {
    if (!m_interface) return;
    FolderScope in(*this);
    m_interface->ReleaseDevice();
}

int CDllDraw::CreateDevice(plat::HWND window, int width, int height, int fullScreen, int extra, int reserved) {
    if (!m_interface) return 0;
    // The window goes over as the game's handle plus SDL's numeric window ID. The ID keeps its
    // default when the handle has no native window or that window has no SDL window.
    draw::WindowRef ref;
    ref.handle = window;
    if (plat::NativeWindow* native = plat::NativeWindow::FromOwner(window); native && native->Sdl())
        ref.sdlWindowId = SDL_GetWindowID(native->Sdl());
    FolderScope in(*this);
    return m_interface->CreateDevice(ref, width, height, fullScreen, extra, reserved);
}

int CDllDraw::ResetDevice(int width, int height, int fullScreen, int extra) {
    if (!m_interface) return 0;
    FolderScope in(*this);
    return m_interface->ResetDevice(width, height, fullScreen, extra);
}

void CDllDraw::SetGroundImage(const void* topRow, int strideBytes, int width, int height) {
    if (!m_interface) return;
    FolderScope in(*this);
    m_interface->SetGroundImage(topRow, strideBytes, width, height);
}

int CDllDraw::LoadMap(int mapNo) {
    if (!m_interface) return 0;
    FolderScope in(*this);
    return m_interface->LoadMap(mapNo);
}

void CDllDraw::SetMapArea(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    if (!m_interface) return;
    FolderScope in(*this);
    m_interface->SetMapArea(firstColumn, firstRow, lastColumn, lastRow);
}

void CDllDraw::SetVisibleObjects(const std::uint32_t* positions, int count) {
    if (!m_interface) return;
    FolderScope in(*this);
    m_interface->SetVisibleObjects(positions, count);
}

void CDllDraw::SetCamera(float x, float y, float z, float yaw, float pitch, float zoom) {
    if (!m_interface) return;
    FolderScope in(*this);
    m_interface->SetCamera(x, y, z, yaw, pitch, zoom);
}

int CDllDraw::Pick(int mode, float x, float y) {
    if (!m_interface) return 0;
    FolderScope in(*this);
    return m_interface->Pick(mode, x, y);
}

void CDllDraw::SetTick(std::uint32_t tick) {
    if (!m_interface) return;
    FolderScope in(*this);
    m_interface->SetTick(tick);
}

void CDllDraw::SetDebugLevel(int level, int reserved) {
    if (!m_interface) return;
    FolderScope in(*this);
    m_interface->SetDebugLevel(level, reserved);
}

int CDllDraw::CanDebug() {
    if (!m_interface) return 0;
    FolderScope in(*this);
    return m_interface->CanDebug();
}

int CDllDraw::DrawFrame(int layerMask) {
    if (!m_interface) return 0;
    FolderScope in(*this);
    return m_interface->DrawFrame(layerMask);
}

int CDllDraw::Present() {
    if (!m_interface) return 0;
    FolderScope in(*this);
    return m_interface->Present();
}

int CDllDraw::RestoreDevice() {
    if (!m_interface) return 0;
    FolderScope in(*this);
    return m_interface->RestoreDevice();
}

int CDllDraw::IsDeviceLost() {
    if (!m_interface) return 0;
    FolderScope in(*this);
    return m_interface->IsDeviceLost();
}

// From here on calls are forwarded without a FolderScope, so they run in whatever folder is
// current and a relative file name is resolved from there. The filter belongs to the library and
// must not be called after Free.
draw::MessageFilter CDllDraw::GetMessageFilter() { return m_interface ? m_interface->GetMessageFilter() : nullptr; }

void CDllDraw::SetRenderFlags(std::uint32_t flags) {
    if (m_interface) m_interface->SetRenderFlags(flags);
}

void CDllDraw::ClearPictureLayer(int layer) {
    if (m_interface) m_interface->ClearPictureLayer(layer);
}

int CDllDraw::SetPictureLayer(int layer, const void* topRow, int strideBytes, int width, int height) {
    return m_interface ? m_interface->SetPictureLayer(layer, topRow, strideBytes, width, height) : 0;
}

void CDllDraw::BeginPictureDraws() {
    if (m_interface) m_interface->BeginPictureDraws();
}

// Null rectangles stay null, so the library can tell an absent one from an empty one. The others
// are converted to locals that last only for this call. They hold edges, not sizes: left 100 and
// right 300 arrive unchanged for a width of 200.
int CDllDraw::DrawPictureLayer(int layer, int key, int mode, const plat::RECT* dest, const plat::RECT* src) {
    if (!m_interface) return 0;
    const draw::Rect d = dest ? ToDrawRect(*dest) : draw::Rect{};
    const draw::Rect s = src ? ToDrawRect(*src) : draw::Rect{};
    return m_interface->DrawPictureLayer(layer, key, mode, dest ? &d : nullptr, src ? &s : nullptr);
}

int CDllDraw::SaveScreenShot(const char* fileName) { return m_interface ? m_interface->SaveScreenShot(fileName) : 0; }

int CDllDraw::SaveRegionShot(const char* fileName) { return m_interface ? m_interface->SaveRegionShot(fileName) : 0; }

// The operations of the battle map called on the interface directly.
void CDllDraw::ShowGround(int on) {
    if (m_interface) m_interface->ShowGround(on);
}
int CDllDraw::IsPickValid(int id) { return m_interface ? m_interface->IsPickValid(id) : 0; }
void CDllDraw::SetNumber(std::uint32_t cell, int number, std::uint32_t colour) {
    if (m_interface) m_interface->SetNumber(cell, number, colour);
}
void CDllDraw::RemoveNumber(std::uint32_t cell) {
    if (m_interface) m_interface->RemoveNumber(cell);
}
void CDllDraw::ClearNumbers() {
    if (m_interface) m_interface->ClearNumbers();
}
void CDllDraw::AddUnitMarker(std::uint32_t cell, int kind, std::uint32_t state, int value, int extra) {
    if (m_interface) m_interface->AddUnitMarker(cell, kind, state, value, extra);
}
void CDllDraw::SetHighlight(int id) {
    if (m_interface) m_interface->SetHighlight(id);
}
void CDllDraw::ClearUnitMarkers() {
    if (m_interface) m_interface->ClearUnitMarkers();
}
int CDllDraw::IsEffectRunning() { return m_interface ? m_interface->IsEffectRunning() : 0; }
void CDllDraw::AddEffect(std::uint32_t cell, int effect, int delay, float scale) {
    if (m_interface) m_interface->AddEffect(cell, effect, delay, scale);
}
void CDllDraw::SetFixedMark(std::uint32_t cell, int id) {
    if (m_interface) m_interface->SetFixedMark(cell, id);
}
void CDllDraw::SetMapMark(std::uint32_t cell, int id) {
    if (m_interface) m_interface->SetMapMark(cell, id);
}
void CDllDraw::SetUnitMark(std::uint32_t cell, int id) {
    if (m_interface) m_interface->SetUnitMark(cell, id);
}
void CDllDraw::SetCursorMark(std::uint32_t cell, int id) {
    if (m_interface) m_interface->SetCursorMark(cell, id);
}
void CDllDraw::ClearUnitMarks() {
    if (m_interface) m_interface->ClearUnitMarks();
}
void CDllDraw::ClearEffectMarks() {
    if (m_interface) m_interface->ClearEffectMarks();
}
void CDllDraw::SetLayerLook(int layer, int texture, std::uint32_t colour, int value) {
    if (m_interface) m_interface->SetLayerLook(layer, texture, colour, value);
}
void CDllDraw::ClearLayer(int layer) {
    if (m_interface) m_interface->ClearLayer(layer);
}
void CDllDraw::AddLayerCell(int layer, std::uint32_t cell) {
    if (m_interface) m_interface->AddLayerCell(layer, cell);
}
void CDllDraw::RemoveLayerCell(int layer, std::uint32_t cell) {
    if (m_interface) m_interface->RemoveLayerCell(layer, cell);
}
void CDllDraw::SetLayerCells(int layer, const std::uint32_t* cells, int count) {
    if (m_interface) m_interface->SetLayerCells(layer, cells, count);
}
void CDllDraw::SetLayerHeights(int layer, draw::CellHeightCallback heights) {
    if (m_interface) m_interface->SetLayerHeights(layer, heights);
}
void CDllDraw::SetCellMask(const std::uint8_t* mask, int count) {
    if (m_interface) m_interface->SetCellMask(mask, count);
}
void CDllDraw::SetDarkColour(std::uint32_t colour) {
    if (m_interface) m_interface->SetDarkColour(colour);
}

void CDllDraw::ReloadMarks() {
    if (m_interface) m_interface->ReloadMarks();
}

void CDllDraw::ShowConsole(int on) {
    if (m_interface) m_interface->ShowConsole(on);
}

void CDllDraw::ClearConsole(int keepHistory) {
    if (m_interface) m_interface->ClearConsole(keepHistory);
}

void CDllDraw::NotifyConsole(plat::HWND window) {
    if (m_interface) m_interface->NotifyConsole(window);
}

// The console passes 5, which asks for a panel of 5/10, or half, of the frame's height.
void CDllDraw::SetConsoleSize(int tenths) {
    if (m_interface) m_interface->SetConsoleSize(tenths);
}

int CDllDraw::AddConsoleCommand(const char* word, draw::ConsoleCommand handler) {
    return m_interface ? m_interface->AddConsoleCommand(word, handler) : 0;
}

// CDebugConsole::Register calls this before adding its table, so a repeated registration starts
// from an empty list instead of adding the words again.
void CDllDraw::ClearConsoleCommands() {
    if (m_interface) m_interface->ClearConsoleCommands();
}

// The text is passed on as it is; the free function ConsolePrint drops a null before it gets here.
void CDllDraw::ConsolePrint(const char* text) {
    if (m_interface) m_interface->ConsolePrint(text);
}

void CDllDraw::ConsoleSpace() {
    if (m_interface) m_interface->ConsoleSpace();
}

void CDllDraw::ConsoleNewLine() {
    if (m_interface) m_interface->ConsoleNewLine();
}

void CDllDraw::ConsoleInput(const char* text) {
    if (m_interface) m_interface->ConsoleInput(text);
}

// CDebugConsole stores this handler when it registers and has to forget it through Reset once the
// library goes, since the code may leave with the module. CDebugConsole::Hook answers 0 while the
// handler is null.
draw::MessageFilter CDllDraw::GetConsoleHandler() { return m_interface ? m_interface->GetConsoleHandler() : nullptr; }
