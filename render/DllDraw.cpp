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

namespace {

DllDrawCreateProc g_factoryOverride = nullptr;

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
    Free();
    m_owner = owner;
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
    m_interface = create(draw::kInterfaceVersion, nullptr);
    if (!m_interface) {
        BindingFailed(owner, kTextDllDrawCreateFailed, nullptr);
        Free();
    }
    SetDirectory(saved);
    return m_interface != nullptr;
}

void CDllDraw::Free() {
    if (m_interface) m_interface->Destroy();
    m_interface = nullptr;
    plat::FreeModule(m_module);
    m_module = nullptr;
}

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

int CDllDraw::DrawPictureLayer(int layer, int key, int mode, const plat::RECT* dest, const plat::RECT* src) {
    if (!m_interface) return 0;
    const draw::Rect d = dest ? ToDrawRect(*dest) : draw::Rect{};
    const draw::Rect s = src ? ToDrawRect(*src) : draw::Rect{};
    return m_interface->DrawPictureLayer(layer, key, mode, dest ? &d : nullptr, src ? &s : nullptr);
}

int CDllDraw::SaveScreenShot(const char* fileName) { return m_interface ? m_interface->SaveScreenShot(fileName) : 0; }

int CDllDraw::SaveRegionShot(const char* fileName) { return m_interface ? m_interface->SaveRegionShot(fileName) : 0; }
