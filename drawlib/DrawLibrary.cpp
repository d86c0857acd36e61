#include "drawlib/DrawLibrary.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "drawlib/BmpShot.h"
#include "drawlib/MapPicker.h"

namespace draw {
namespace {

// The one library object with a device, which the message filter (a plain function) serves.
DrawLibrary* g_withDevice = nullptr;

constexpr std::uint32_t kMessagePaint = 0x000F;  // the game's WM_PAINT: the window was exposed
constexpr std::uint32_t kMessageKeyDown = 0x0100;
constexpr std::uint32_t kMessageChar = 0x0102;

// The environment switch that lets a developer build offer the developer level.
constexpr const char* kDeveloperSwitch = "VRX_DEVELOPER";

bool ValidLayer(int layer) { return layer >= 0 && layer < kPictureLayerCount; }

}  // namespace

DrawLibrary::~DrawLibrary() {
    if (g_withDevice == this) g_withDevice = nullptr;
}

void DrawLibrary::Destroy() {
    ReleaseDevice();
    delete this;
}

void DrawLibrary::ReleaseDevice() {
    m_device.Release();
    if (g_withDevice == this) g_withDevice = nullptr;
}

int DrawLibrary::CreateDevice(WindowRef window, int width, int height, int fullScreen, int, int) {
    ReleaseDevice();
    if (width <= 0 || height <= 0 || width > kMaxLayerSide || height > kMaxLayerSide) return 0;
    if (!m_device.Create(window.sdlWindowId, width, height, fullScreen != 0)) return 0;
    m_window = window.handle;
    m_fullScreen = fullScreen != 0;
    m_frame.Resize(width, height);
    m_mapFrame.Resize(width, height);
    m_baseFrame.Resize(width, height);
    m_standingFrame.Resize(width, height);
    m_paintedRevision = 0;
    m_paintedBase = 0;
    m_paintedMarkers = 0;
    m_baseBehind = false;
    m_overSaved.Clear();
    m_overOnStanding = false;
    m_composed = false;
    m_frameChanged = true;
    g_withDevice = this;
    return 1;
}

int DrawLibrary::ResetDevice(int width, int height, int fullScreen, int) {
    if (!m_device.Ready() || width != m_frame.width || height != m_frame.height) return 0;
    // A reset brings a lost device back, as the developer's display switch relies on.
    if (m_device.Lost() && m_device.Restore() == 0) return 0;
    if (!m_device.SetFullScreen(fullScreen != 0)) return 0;
    m_fullScreen = fullScreen != 0;
    return 1;
}

int DrawLibrary::CanDebug() {
    const char* on = std::getenv(kDeveloperSwitch);
    return on && std::strcmp(on, "1") == 0 ? 1 : 0;
}

int DrawLibrary::Filter(std::uint64_t, std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
    DrawLibrary* lib = g_withDevice;
    if (lib == nullptr) return 0;
    if (message == kMessagePaint) lib->m_device.Invalidate();
    // The Enter that toggled the console sends its carriage return next; neither the console
    // nor the game takes it as typed.
    if (message == kMessageChar || message == kMessageKeyDown) {
        const bool swallow = lib->m_swallowReturn && message == kMessageChar && (wParam == '\r' || wParam == '\n');
        lib->m_swallowReturn = false;
        if (swallow) return 1;
    }
    return 0;  // otherwise the library consumes nothing; it only watches
}

int DrawLibrary::ConsoleHandler(std::uint64_t, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    DrawLibrary* lib = g_withDevice;
    if (lib == nullptr || !lib->m_console.Shown()) return 0;
    return lib->m_console.HandleMessage(message, wParam, lParam);
}

void DrawLibrary::ShowConsole(int on) {
    const bool changes = (on != 0) != m_console.Shown();
    m_console.Show(on != 0);
    if (changes && m_consoleKeySeen) m_swallowReturn = true;
    m_consoleKeySeen = false;
}

void DrawLibrary::NotifyConsole(std::uint64_t) {
    m_consoleKeySeen = true;
    m_swallowReturn = false;
}

MessageFilter DrawLibrary::GetMessageFilter() { return m_device.Ready() ? &DrawLibrary::Filter : nullptr; }

void DrawLibrary::ClearPictureLayer(int layer) {
    if (ValidLayer(layer) && m_layers[static_cast<std::size_t>(layer)].Clear()) m_layersChanged = true;
}

int DrawLibrary::SetPictureLayer(int layer, const void* topRow, int strideBytes, int width, int height) {
    if (!ValidLayer(layer) || !topRow || width <= 0 || height <= 0 || width > kMaxLayerSide || height > kMaxLayerSide)
        return 0;
    // Rows may not overlap: a stride shorter than a row is not a picture.
    const long long rowBytes = static_cast<long long>(width) * 4;
    if (std::llabs(static_cast<long long>(strideBytes)) < rowBytes) return 0;
    if (m_layers[static_cast<std::size_t>(layer)].Assign(static_cast<const std::uint8_t*>(topRow), strideBytes, width,
                                                         height))
        m_layersChanged = true;
    return 1;
}

int DrawLibrary::DrawPictureLayer(int layer, int, int, const Rect* dest, const Rect* src) {
    if (!ValidLayer(layer)) return 0;
    QueuedDraw d;
    d.layer = layer;
    d.wholeFrame = dest == nullptr;
    d.wholeLayer = src == nullptr;
    if (dest) d.dest = *dest;
    if (src) d.src = *src;
    m_queue.Add(d);
    return 1;
}

bool DrawLibrary::NeedsCompose(int layerMask) const {
    return !m_composed || m_layersChanged || !(m_queue == m_composedQueue) || layerMask != m_composedMask ||
           m_renderFlags != m_composedFlags || m_console.Revision() != m_composedConsole ||
           ((layerMask & 2) && (m_scene.Revision() != m_composedRevision || !m_scene.Effects().Empty()));
}

std::uint64_t DrawLibrary::NowMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool DrawLibrary::PrepareMap() {
    // The view is asked for anew each time: the game's arrays may have moved since.
    MapView view;
    if (m_frame.width == 0 || !m_scene.View(view)) return false;
    m_projection.Set(m_scene.GetCamera(), m_frame.width, m_frame.height);
    return m_layout.Build(m_scene, view, m_projection);
}

void DrawLibrary::PaintMap() {
    const bool effects = m_scene.EffectsRunning(m_tick, NowMs());
    const bool pickView = (m_renderFlags & kRenderFlagPickView) != 0;
    // The base is painted again when the map or what lies on its cells changed, or the view
    // turned or zoomed. A view that only moved moves what was painted and paints the uncovered
    // edges: the base with the markers over it while the markers stay (the base alone is then
    // out of date until painted again), else the base, with the markers drawn over it anew.
    bool whole = m_paintedFlags != m_renderFlags || m_paintedBase != m_scene.BaseRevision() ||
                 m_owners.size() != m_baseFrame.pixels.size();
    const bool moved = m_paintedView != m_scene.CameraRevision();
    const bool markersKept = m_paintedMarkers == m_scene.MarkerRevision();
    // Nothing changed: the map shown last stays as it is, with what lies over it. New markers
    // need the base under them.
    if (!whole && !moved && (markersKept || !m_baseBehind) && !effects && !m_paintedEffects &&
        m_paintedRevision == m_scene.Revision() && m_paintedCursor == m_scene.CursorNow())
        return;
    // What lay over the markers' frame comes off it before the frame moves or is drawn on.
    if (m_overOnStanding) {
        m_overSaved.Restore(m_standingFrame);
        m_overOnStanding = false;
    }
    bool standingMoved = false;
    if (!whole && moved) {
        if (markersKept)
            standingMoved = Follow(m_standingFrame, m_standingOwners, true);
        else if (m_baseBehind || !Follow(m_baseFrame, m_owners, false))
            whole = true;
        if (markersKept && !standingMoved) whole = true;
    }
    if (!whole && !markersKept && m_baseBehind) whole = true;
    if (whole) {
        m_painter.PaintBase(m_baseFrame, m_owners, m_scene, m_layout, m_projection, pickView);
        m_baseBehind = false;
    }
    if (standingMoved) m_baseBehind = true;
    m_paintedBase = m_scene.BaseRevision();
    m_paintedView = m_scene.CameraRevision();
    m_paintedProjection = m_projection;
    if (whole) {
        // A base of its own this frame: everything is drawn over it in turn, and the markers'
        // layer waits for the next frame.
        std::copy(m_baseFrame.pixels.begin(), m_baseFrame.pixels.end(), m_mapFrame.pixels.begin());
        m_painter.PaintOver(m_mapFrame, m_owners, m_scene, m_layout, m_projection, pickView, m_tick, NowMs(), true);
        m_paintedMarkers = 0;
    } else {
        // The markers and numbers over the base, kept while neither changes.
        if (!standingMoved && m_paintedMarkers != m_scene.MarkerRevision()) {
            m_standingFrame.pixels = m_baseFrame.pixels;
            m_standingOwners = m_owners;
            m_painter.PaintStanding(m_standingFrame, m_standingOwners, m_scene, m_layout, m_projection, pickView);
            m_paintedMarkers = m_scene.MarkerRevision();
        }
        PaintOverStanding(pickView);
    }
    m_paintedRevision = m_scene.Revision();
    m_paintedCursor = m_scene.CursorNow();
    m_paintedFlags = m_renderFlags;
    m_paintedEffects = effects;
}

void DrawLibrary::PaintOverStanding(bool pickView) {
    // Drawn onto the markers' frame itself, the pixels it covers kept, and taken off again at
    // the next painting: a whole copy of the frame for the few pixels of the highlight, the
    // cursor and the effects costs more than all of them.
    m_painter.PaintOver(m_standingFrame, m_standingOwners, m_scene, m_layout, m_projection, pickView, m_tick, NowMs(),
                        false, &m_overSaved);
    m_overOnStanding = true;
}

bool DrawLibrary::Follow(Frame& frame, std::vector<std::uint32_t>& owners, bool withMarkers) {
    if (!m_projection.SameTurn(m_paintedProjection) || owners.size() != frame.pixels.size()) return false;
    const Vec2 from = m_paintedProjection.MapOrigin(), to = m_projection.MapOrigin();
    const int dx = static_cast<int>(std::lround(to.x - from.x)), dy = static_cast<int>(std::lround(to.y - from.y));
    const int w = frame.width, h = frame.height;
    // Beyond half the frame painting it whole costs no more.
    if (std::abs(dx) * 2 > w || std::abs(dy) * 2 > h) return false;
    ShiftPixels(frame.pixels, m_shiftSpare, w, h, dx, dy);
    ShiftPixels(owners, m_shiftSpare, w, h, dx, dy);
    if (dx == 0 && dy == 0) return true;
    const bool pickView = (m_renderFlags & kRenderFlagPickView) != 0;
    // What came into view: a band of columns and a band of rows.
    const Raster::Clip columns = dx > 0 ? Raster::Clip{0, 0, dx, h} : Raster::Clip{w + dx, 0, w, h};
    const Raster::Clip rows = dy > 0 ? Raster::Clip{0, 0, w, dy} : Raster::Clip{0, h + dy, w, h};
    for (const auto& [shift, band] : {std::pair{dx, columns}, std::pair{dy, rows}}) {
        if (shift == 0) continue;
        m_painter.PaintBase(frame, owners, m_scene, m_layout, m_projection, pickView, &band);
        if (withMarkers) m_painter.PaintStanding(frame, owners, m_scene, m_layout, m_projection, pickView, &band);
    }
    // The ground picture stays on the screen while the map moves over it.
    m_painter.RelayGround(frame, owners, m_scene);
    return true;
}

void DrawLibrary::ShiftPixels(std::vector<std::uint32_t>& pixels, std::vector<std::uint32_t>& spare, int w, int h,
                              int dx, int dy) {
    // Pixel (x, y) takes what was at (x - dx, y - dy); what the move uncovers keeps its old
    // pixels, as a move in place leaves them. The rows go into the spare buffer, which then
    // takes the pixels' place: moved in place, rows must be walked against the copy's
    // direction, several times slower than a plain copy.
    const int copyWidth = w - std::abs(dx);
    if ((dx == 0 && dy == 0) || copyWidth <= 0) return;
    spare.resize(pixels.size());
    auto copy = [&](int y, int to, int fromY, int from, int count) {
        std::memcpy(spare.data() + static_cast<std::size_t>(y) * w + to,
                    pixels.data() + static_cast<std::size_t>(fromY) * w + from,
                    static_cast<std::size_t>(count) * sizeof(std::uint32_t));
    };
    const int y0 = std::max(dy, 0), y1 = h + std::min(dy, 0);
    const int keptColumn = dx > 0 ? 0 : w + dx;  // the uncovered columns
    for (int y = 0; y < h; ++y) {
        if (y < y0 || y >= y1) {
            copy(y, 0, y, 0, w);
            continue;
        }
        copy(y, std::max(dx, 0), y - dy, std::max(-dx, 0), copyWidth);
        if (dx != 0) copy(y, keptColumn, y, keptColumn, std::abs(dx));
    }
    pixels.swap(spare);
}

void DrawLibrary::Compose(int layerMask) {
    // Under the picture layers: the battle map (mask value 2) when one is loaded, else black.
    constexpr std::uint32_t kGround = 0xFF000000u;
    const bool map = (layerMask & 2) != 0 && PrepareMap();
    if (map) PaintMap();
    const Frame& mapFrame = m_overOnStanding ? m_standingFrame : m_mapFrame;
    const bool layersOn = (layerMask & 1) != 0 && (m_renderFlags & kRenderFlagPictureLayers) != 0;
    static const std::vector<QueuedDraw> kNoDraws;
    const std::vector<QueuedDraw>& draws = layersOn ? m_queue.InDrawingOrder() : kNoDraws;
    std::size_t next = 0;
    // The usual first draw is the full-screen front picture: it and what lies under it go in
    // one pass.
    if (!draws.empty() && CoversFrame(m_frame, m_layers[static_cast<std::size_t>(draws[0].layer)], draws[0])) {
        if (map)
            DrawLayerOverPicture(m_frame, m_layers[static_cast<std::size_t>(draws[0].layer)], mapFrame);
        else
            DrawLayerOverGround(m_frame, m_layers[static_cast<std::size_t>(draws[0].layer)], kGround);
        next = 1;
    } else if (map) {
        m_frame.pixels = mapFrame.pixels;
    } else {
        m_frame.Fill(kGround);
    }
    for (; next < draws.size(); ++next)
        DrawLayer(m_frame, m_layers[static_cast<std::size_t>(draws[next].layer)], draws[next]);
    if ((m_renderFlags & kRenderFlagOutlineDraws) != 0)
        for (const QueuedDraw& d : draws) OutlineDraw(m_frame, d);
    m_consolePainter.Paint(m_frame, m_console);
    m_composedConsole = m_console.Revision();
    m_composed = true;
    m_layersChanged = false;
    m_composedQueue = m_queue;
    m_composedMask = layerMask;
    m_composedFlags = m_renderFlags;
    m_composedRevision = m_scene.Revision();
    m_composedCursor = m_scene.CursorNow();
    m_frameChanged = true;
}

int DrawLibrary::Pick(int mode, float x, float y) {
    // 0 is "nothing": the game takes -1 for picking switched off.
    constexpr int kPickingOff = 9;
    if (mode == kPickingOff || !std::isfinite(x) || !std::isfinite(y) || !PrepareMap()) return 0;
    const Vec2 screen{(x + 1.0f) * 0.5f * static_cast<float>(m_frame.width),
                      (1.0f - y) * 0.5f * static_cast<float>(m_frame.height)};
    // The markers are drawn over the map, except in the pick view, which shows the cells alone.
    int id = (m_renderFlags & kRenderFlagPickView) != 0 ? -1 : PickMarker(m_scene.Markers(), m_projection, screen);
    if (id < 0) id = PickCell(m_layout, m_projection, screen);
    return id < 0 ? 0 : id;
}

int DrawLibrary::IsPickValid(int id) {
    MapView view;
    if ((id & 0xFFFF) == 0 || !m_scene.View(view)) return 0;
    return m_scene.Area(view).Contains(id & 0xFF, (id >> 8) & 0xFF) ? 1 : 0;
}

int DrawLibrary::IsEffectRunning() { return m_scene.EffectsRunning(m_tick, NowMs()) ? 1 : 0; }

void DrawLibrary::AddEffect(std::uint32_t cell, int effect, int delay, float scale) {
    m_scene.AddEffect(cell, effect, delay, scale, m_tick, NowMs());
}

int DrawLibrary::DrawFrame(int layerMask) {
    if (!m_device.Ready() || m_device.Lost() || m_device.Minimised()) return 0;
    if (NeedsCompose(layerMask)) Compose(layerMask);
    return 1;
}

int DrawLibrary::Present() {
    if (!m_composed || !m_device.Show(m_frame, m_frameChanged)) return 0;
    m_frameChanged = false;
    return 1;
}

int DrawLibrary::SaveScreenShot(const char* fileName) {
    if (!m_composed) return 0;
    return WriteBmp24(fileName, m_frame.pixels.data(), m_frame.width, m_frame.height, m_frame.width) ? 1 : 0;
}

int DrawLibrary::SaveRegionShot(const char* fileName) {
    if (!m_composed || !IsPlainFileName(fileName)) return 0;
    std::vector<std::uint32_t> shown;
    int w = 0, h = 0;
    if (!m_device.ReadWindow(m_frame, shown, w, h)) return 0;
    return WriteBmp24(fileName, shown.data(), w, h, w) ? 1 : 0;
}

}  // namespace draw
