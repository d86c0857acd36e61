// The library's object behind IDllDraw: picture layers and the list of picture draws, composed
// in memory into one frame and shown through the SDL device on the game's window.
#pragma once

#include <array>
#include <cstdint>

#include "drawlib/Composer.h"
#include "drawlib/DrawInterface.h"
#include "drawlib/DrawQueue.h"
#include "drawlib/PictureLayer.h"
#include "drawlib/SdlDevice.h"

namespace draw {

class DrawLibrary final : public IDllDraw {
public:
    DrawLibrary() = default;
    DrawLibrary(const DrawLibrary&) = delete;
    DrawLibrary& operator=(const DrawLibrary&) = delete;

    void Destroy() override;
    void ReleaseDevice() override;
    int CreateDevice(WindowRef window, int width, int height, int fullScreen, int extra, int reserved) override;
    int ResetDevice(int width, int height, int fullScreen, int extra) override;
    void SetTick(std::uint32_t tick) override { m_tick = tick; }
    void SetRenderFlags(std::uint32_t flags) override { m_renderFlags = flags; }
    void SetDebugLevel(int level, int) override { m_debugLevel = level; }
    int CanDebug() override;
    MessageFilter GetMessageFilter() override;
    int DrawFrame(int layerMask) override;
    int Present() override;
    int RestoreDevice() override { return m_device.Restore(); }
    int IsDeviceLost() override { return m_device.Lost() ? 1 : 0; }
    void ClearPictureLayer(int layer) override;
    int SetPictureLayer(int layer, const void* topRow, int strideBytes, int width, int height) override;
    void BeginPictureDraws() override { m_queue.Begin(); }
    int DrawPictureLayer(int layer, int key, int mode, const Rect* dest, const Rect* src) override;
    int SaveScreenShot(const char* fileName) override;
    int SaveRegionShot(const char* fileName) override;

private:
    ~DrawLibrary();
    bool NeedsCompose(int layerMask) const;
    void Compose(int layerMask);
    static int Filter(std::uint64_t window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

    SdlDevice m_device;
    std::uint64_t m_window = 0;
    bool m_fullScreen = false;
    std::array<PictureLayer, kPictureLayerCount> m_layers;
    DrawQueue m_queue;
    Frame m_frame;

    // What the frame was last composed from; a frame with the same inputs is not composed again.
    bool m_composed = false;
    bool m_layersChanged = true;
    DrawQueue m_composedQueue;
    int m_composedMask = 0;
    std::uint32_t m_composedFlags = 0;
    bool m_frameChanged = true;  // composed since the last present

    std::uint32_t m_tick = 0;
    std::uint32_t m_renderFlags = kRenderFlagPictureLayers;
    int m_debugLevel = 1;
};

}  // namespace draw
