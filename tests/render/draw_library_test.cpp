// Our draw library itself, loaded from its file next to the program the way the game loads it,
// drawing on a real native window of SDL's dummy driver.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>

#include <cstring>
#include <filesystem>

#include "media/Dib.h"
#include "platform/NativeWindow.h"
#include "render/DllDraw.h"
#include "render/LibraryPath.h"
#include "render/PictureLayers.h"
#include "tests/render/BmpFile.h"
#include "tests/render/DrawLibraryFixture.h"
#include "tests/render/RecordingDraw.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/TempWorkDir.h"

using rendertest::BmpPicture;
using rendertest::DrawLibraryTest;
using rendertest::ReadBmp;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;

// A 32-bit picture filled by a function of (x, y) from the top.
std::unique_ptr<CDib> Picture(int w, int h, std::uint32_t (*colour)(int x, int y)) {
    auto dib = std::make_unique<CDib>();
    EXPECT_EQ(dib->Create(w, h, 32, 0), 1);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = dib->GetRow(y);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = colour(x, y);
            std::memcpy(row + x * 4, &c, 4);
        }
    }
    return dib;
}

std::uint32_t Gradient(int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>(x & 0xFF) << 16 | static_cast<std::uint32_t>(y & 0xFF) << 8 |
           static_cast<std::uint32_t>((x + y) & 0xFF);
}

}  // namespace

TEST_F(DrawLibraryTest, LayersAreDrawnInTheOrderQueuedWithTheirAlpha) {
    // The front picture: red, with a hole (alpha 0, whatever its colour) and a half-see-through
    // blue square.
    auto front = Picture(800, 600, [](int x, int y) -> std::uint32_t {
        if (x >= 100 && x < 200 && y >= 100 && y < 200) return 0x00FFFFFFu;
        if (x >= 300 && x < 400 && y >= 100 && y < 200) return 0x800000FFu;
        return kRed;
    });
    auto minimap = Picture(20, 20, [](int, int) { return kGreen; });
    CPictureLayers layers(dll);
    ASSERT_EQ(layers.SetPicture(0, front.get()), 1);
    ASSERT_EQ(layers.SetPicture(1, minimap.get()), 1);
    const plat::RECT src{0, 0, 20, 20};
    const plat::RECT underOpaque{10, 10, 30, 30};
    const plat::RECT underHole{140, 140, 160, 160};

    // Queued as the game queues them: the small layer first, the full-screen frame last, which
    // lies over it and lets it show only through its see-through pixels.
    dll.BeginPictureDraws();
    ASSERT_EQ(dll.DrawPictureLayer(1, -1, 0, &underOpaque, &src), 1);
    ASSERT_EQ(dll.DrawPictureLayer(1, -1, 0, &underHole, &src), 1);
    ASSERT_EQ(dll.DrawPictureLayer(0, -1, 0, nullptr, nullptr), 1);
    const BmpPicture shot = Frame();
    ASSERT_EQ(shot.width, 800);
    EXPECT_EQ(shot.At(15, 15), 0xFF0000u);    // the frame's opaque pixels over the small layer
    EXPECT_EQ(shot.At(150, 150), 0x00FF00u);  // the small layer through the frame's hole
    EXPECT_EQ(shot.At(120, 120), 0x000000u);  // the hole shows the ground elsewhere
    EXPECT_EQ(shot.At(350, 150), 0x000080u);  // half blue over black
    EXPECT_EQ(shot.At(799, 599), 0xFF0000u);

    // Queued the other way round, the small layer lies on top.
    dll.BeginPictureDraws();
    ASSERT_EQ(dll.DrawPictureLayer(0, -1, 0, nullptr, nullptr), 1);
    ASSERT_EQ(dll.DrawPictureLayer(1, -1, 0, &underOpaque, &src), 1);
    const BmpPicture over = Frame();
    EXPECT_EQ(over.At(15, 15), 0x00FF00u);
    EXPECT_EQ(over.At(9, 9), 0xFF0000u);
    EXPECT_EQ(over.At(30, 30), 0xFF0000u);  // right and bottom edges excluded
    EXPECT_EQ(over.At(150, 150), 0x000000u);
}

TEST_F(DrawLibraryTest, EveryMixOfOpaqueClearAndPartAlphaComposesPixelExactly) {
    // Rows of long runs, of alternating pixels (too many runs to walk) and of ramps, over a
    // green layer so that clear pixels show something.
    auto back = Picture(800, 600, [](int, int) { return kGreen; });
    auto front = Picture(800, 600, [](int x, int y) -> std::uint32_t {
        switch (y % 3) {
            case 0: return x < 300 ? kRed : x < 500 ? 0x00000000u : 0x80FF0000u;    // long runs
            case 1: return x % 2 ? kRed : 0x000000FFu;                              // alternating
            default: return static_cast<std::uint32_t>(x % 256) << 24 | 0x0000FFu;  // a ramp
        }
    });
    CPictureLayers layers(dll);
    ASSERT_EQ(layers.SetPicture(4, back.get()), 1);
    ASSERT_EQ(layers.SetPicture(5, front.get()), 1);
    dll.BeginPictureDraws();
    dll.DrawPictureLayer(4, -1, 0, nullptr, nullptr);
    dll.DrawPictureLayer(5, -1, 0, nullptr, nullptr);
    const BmpPicture whole = Frame();
    ASSERT_EQ(whole.width, 800);
    auto expect = [](std::uint32_t s, std::uint32_t d) {
        const std::uint32_t a = s >> 24;
        auto mix = [a](std::uint32_t sc, std::uint32_t dc) { return (sc * a + dc * (255 - a) + 127) / 255; };
        return mix((s >> 16) & 0xFF, (d >> 16) & 0xFF) << 16 | mix((s >> 8) & 0xFF, (d >> 8) & 0xFF) << 8 |
               mix(s & 0xFF, d & 0xFF);
    };
    int wrong = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 800; ++x) {
            const std::uint32_t s = *reinterpret_cast<const std::uint32_t*>(front->GetRow(y) + x * 4);
            wrong += whole.At(x, y) != expect(s, 0xFF00FF00u);
        }
    EXPECT_EQ(wrong, 0);

    // Part of a layer: its runs are cut at the part's edges.
    const plat::RECT part{150, 0, 650, 600};
    dll.BeginPictureDraws();
    dll.DrawPictureLayer(4, -1, 0, nullptr, nullptr);
    dll.DrawPictureLayer(5, -1, 0, &part, &part);
    const BmpPicture clipped = Frame();
    wrong = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 800; ++x) {
            const std::uint32_t s = *reinterpret_cast<const std::uint32_t*>(front->GetRow(y) + x * 4);
            wrong += clipped.At(x, y) != (x >= 150 && x < 650 ? expect(s, 0xFF00FF00u) : 0x00FF00u);
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(DrawLibraryTest, TheScreenShotIsA24BitBottomUpBmpOfExactlyWhatWasDrawn) {
    auto front = Picture(800, 600, &Gradient);
    ShowFront(*front);
    const BmpPicture shot = Frame();
    EXPECT_EQ(shot.bits, 24);
    EXPECT_EQ(shot.offset, 54u);
    EXPECT_EQ(shot.fileSize, 54u + 800u * 3u * 600u);
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 600);
    int wrong = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) wrong += shot.At(x, y) != (Gradient(x, y) & 0xFFFFFFu);
    EXPECT_EQ(wrong, 0);
    // In a window the window shows the frame as it is.
    const BmpPicture shown = Shown();
    EXPECT_EQ(shown.pixels, shot.pixels);
}

TEST_F(DrawLibraryTest, ScreenShotsGoToTheCurrentFolderOnly) {
    auto front = Picture(800, 600, &Gradient);
    ShowFront(*front);
    Frame();
    for (const char* name : {"../escape.bmp", "sub/shot.bmp", "..", "", "/tmp/shot.bmp"}) {
        EXPECT_EQ(dll.SaveScreenShot(name), 0) << name;
        EXPECT_EQ(dll.SaveRegionShot(name), 0) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(work.Path().parent_path() / "escape.bmp"));
}

TEST_F(DrawLibraryTest, ThePictureListStaysUntilTheNextBeginAndLayersAreCopies) {
    auto front = Picture(800, 600, &Gradient);
    ShowFront(*front);
    const BmpPicture first = Frame();
    // The game frees or changes its picture after handing it over; the layer keeps its copy.
    front.reset();
    const BmpPicture again = Frame();
    EXPECT_EQ(again.pixels, first.pixels);
    dll.BeginPictureDraws();  // an empty list: nothing but the ground
    const BmpPicture empty = Frame();
    EXPECT_EQ(empty.At(400, 300), 0u);
    EXPECT_EQ(empty.At(0, 0), 0u);
}

TEST_F(DrawLibraryTest, ADrawIntoAnotherSizeIsScaled) {
    // 2 x 2, top-down with a positive stride: red green / blue white.
    const std::uint32_t pixels[4] = {kRed, kGreen, 0xFF0000FFu, 0xFFFFFFFFu};
    ASSERT_EQ(dll.SetPictureLayer(3, pixels, 8, 2, 2), 1);
    dll.BeginPictureDraws();
    const plat::RECT dest{0, 0, 4, 4};
    ASSERT_EQ(dll.DrawPictureLayer(3, -1, 0, &dest, nullptr), 1);
    const BmpPicture shot = Frame();
    EXPECT_EQ(shot.At(1, 1), 0xFF0000u);
    EXPECT_EQ(shot.At(2, 1), 0x00FF00u);
    EXPECT_EQ(shot.At(1, 3), 0x0000FFu);
    EXPECT_EQ(shot.At(3, 3), 0xFFFFFFu);
    EXPECT_EQ(shot.At(4, 4), 0x000000u);
}

TEST_F(DrawLibraryTest, PicturesTheLibraryCannotReadAreRefused) {
    const std::uint32_t pixels[4] = {};
    EXPECT_EQ(dll.SetPictureLayer(0, nullptr, 8, 2, 2), 0);
    EXPECT_EQ(dll.SetPictureLayer(0, pixels, 4, 2, 2), 0);  // rows would overlap
    EXPECT_EQ(dll.SetPictureLayer(0, pixels, 8, 0, 2), 0);
    EXPECT_EQ(dll.SetPictureLayer(8, pixels, 8, 2, 2), 0);
    EXPECT_EQ(dll.SetPictureLayer(-1, pixels, 8, 2, 2), 0);
    EXPECT_EQ(dll.SetPictureLayer(0, pixels, 8, 5000, 2), 0);
    EXPECT_EQ(dll.DrawPictureLayer(8, -1, 0, nullptr, nullptr), 0);

    // The game's side: no picture clears (1), an empty or non-32-bit picture clears (0).
    CPictureLayers layers(dll);
    auto front = Picture(800, 600, &Gradient);
    ShowFront(*front);
    CDib empty;
    CDib rgb;
    ASSERT_EQ(rgb.Create(800, 600, 24, 0), 1);
    EXPECT_EQ(layers.SetPicture(0, &empty), 0);
    EXPECT_EQ(Frame().At(400, 300), 0u);
    EXPECT_EQ(layers.SetPicture(0, front.get()), 1);
    EXPECT_NE(Frame().At(400, 300), 0u);
    EXPECT_EQ(layers.SetPicture(0, &rgb), 0);
    EXPECT_EQ(Frame().At(400, 300), 0u);
    EXPECT_EQ(layers.SetPicture(0, front.get()), 1);
    EXPECT_EQ(layers.SetPicture(0, nullptr), 1);
    EXPECT_EQ(Frame().At(400, 300), 0u);
}

TEST_F(DrawLibraryTest, RenderFlagsOutlineTheDrawsOrHideTheLayers) {
    auto front = Picture(800, 600, [](int, int) { return kRed; });
    ShowFront(*front);
    dll.SetRenderFlags(draw::kRenderFlagPictureLayers | draw::kRenderFlagOutlineDraws);
    BmpPicture shot = Frame();
    EXPECT_EQ(shot.At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(shot.At(799, 599), 0xFFFFFFu);
    EXPECT_EQ(shot.At(1, 1), 0xFF0000u);
    dll.SetRenderFlags(0);  // F4 from the start: no picture layers
    shot = Frame();
    EXPECT_EQ(shot.At(1, 1), 0u);
}

TEST_F(DrawLibraryTest, ALostDeviceDrawsNothingUntilRestoredAndKeepsItsLayers) {
    auto front = Picture(800, 600, &Gradient);
    ShowFront(*front);
    const BmpPicture before = Frame();
    for (Uint32 reset : {Uint32{SDL_RENDER_TARGETS_RESET}, Uint32{SDL_RENDER_DEVICE_RESET}}) {
        SDL_Event e{};
        e.type = reset;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        SDL_FlushEvent(reset);
        EXPECT_EQ(dll.IsDeviceLost(), 1);
        EXPECT_EQ(dll.DrawFrame(1), 0);
        EXPECT_EQ(dll.Present(), 0);
        EXPECT_EQ(dll.RestoreDevice(), 1);
        EXPECT_EQ(dll.IsDeviceLost(), 0);
        EXPECT_EQ(Frame().pixels, before.pixels);
        EXPECT_EQ(Shown().pixels, before.pixels);
    }
}

TEST_F(DrawLibraryTest, SwitchingToFullScreenAndBackKeepsEverything) {
    auto front = Picture(800, 600, &Gradient);
    ShowFront(*front);
    const BmpPicture before = Frame();
    ASSERT_EQ(dll.ResetDevice(800, 600, 1, 0), 1);
    EXPECT_TRUE((SDL_GetWindowFlags(native.Sdl()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(Frame().pixels, before.pixels);
    const BmpPicture full = Shown();
    ASSERT_GT(full.width, 0);
    // The picture fills the window with its aspect kept; what is left over is black.
    const SDL_Rect r = [&] {
        const float sx = full.width / 800.0f, sy = full.height / 600.0f;
        const float s = sx < sy ? sx : sy;
        const int w = static_cast<int>(800 * s), h = static_cast<int>(600 * s);
        return SDL_Rect{(full.width - w) / 2, (full.height - h) / 2, w, h};
    }();
    if (r.x > 0) {
        EXPECT_EQ(full.At(r.x / 2, full.height / 2), 0u);
    }
    if (r.y > 0) {
        EXPECT_EQ(full.At(full.width / 2, r.y / 2), 0u);
    }
    EXPECT_NE(full.At(r.x + r.w - 2, r.y + r.h - 2), 0u);

    ASSERT_EQ(dll.ResetDevice(800, 600, 0, 0), 1);
    EXPECT_EQ(Frame().pixels, before.pixels);
    EXPECT_EQ(Shown().pixels, before.pixels);
    EXPECT_EQ(dll.ResetDevice(640, 480, 1, 0), 0);  // another picture size is not a reset

    // A switch made while the device is lost brings it back.
    SDL_Event e{};
    e.type = SDL_RENDER_DEVICE_RESET;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    SDL_FlushEvent(SDL_RENDER_DEVICE_RESET);
    ASSERT_EQ(dll.IsDeviceLost(), 1);
    ASSERT_EQ(dll.ResetDevice(800, 600, 1, 0), 1);
    EXPECT_EQ(dll.IsDeviceLost(), 0);
    EXPECT_EQ(Frame().pixels, before.pixels);
}

TEST_F(DrawLibraryTest, AWindowOfAnotherShapeShowsThePictureScaledBetweenBlackBars) {
    // What full screen on a desktop of another shape shows; the dummy driver's full screen keeps
    // the window's size, so the window is given the desktop's shape by hand.
    auto front = Picture(800, 600, [](int, int) { return kRed; });
    ShowFront(*front);
    const struct {
        int w, h;
        SDL_Rect picture;
    } shapes[] = {{1000, 600, {100, 0, 800, 600}}, {800, 700, {0, 50, 800, 600}}, {1600, 1200, {0, 0, 1600, 1200}}};
    for (const auto& shape : shapes) {
        SDL_SetWindowSize(native.Sdl(), shape.w, shape.h);
        Frame();
        const BmpPicture shown = Shown();
        ASSERT_EQ(shown.width, shape.w);
        ASSERT_EQ(shown.height, shape.h);
        const SDL_Rect& r = shape.picture;
        EXPECT_EQ(shown.At(r.x, r.y), 0xFF0000u);
        EXPECT_EQ(shown.At(r.x + r.w - 1, r.y + r.h - 1), 0xFF0000u);
        if (r.x > 0) {
            EXPECT_EQ(shown.At(r.x - 1, shape.h / 2), 0u);
            EXPECT_EQ(shown.At(r.x + r.w, shape.h / 2), 0u);
        }
        if (r.y > 0) {
            EXPECT_EQ(shown.At(shape.w / 2, r.y - 1), 0u);
            EXPECT_EQ(shown.At(shape.w / 2, r.y + r.h), 0u);
        }
        EXPECT_EQ(Frame().width, 800);  // the composed frame keeps its own size
    }
}

TEST_F(DrawLibraryTest, AWindowTakesOneRendererAndTheFilterExistsOnlyWithTheDevice) {
    EXPECT_NE(dll.GetMessageFilter(), nullptr);
    dll.ReleaseDevice();
    EXPECT_EQ(dll.GetMessageFilter(), nullptr);
    SDL_Renderer* other = SDL_CreateRenderer(native.Sdl(), -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(dll.CreateDevice(owner.Handle(), 800, 600, 0, 0, 0), 0);
    SDL_DestroyRenderer(other);
    EXPECT_EQ(dll.CreateDevice(owner.Handle(), 800, 600, 0, 0, 0), 1);
    EXPECT_EQ(dll.CreateDevice(0, 800, 600, 0, 0, 0), 0);  // a window without a native window
}

TEST(DrawLibraryFile, ExportsOnlyTheFactoryAndRefusesOtherVersions) {
    void* module = dlopen(SharedLibraryFile("draw").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto create = reinterpret_cast<DllDrawCreateProc>(dlsym(module, "DllDrawCreate"));
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(dlsym(module, "_ZN4draw11DrawLibrary7DestroyEv"), nullptr);  // internals stay hidden
    EXPECT_EQ(create(26, nullptr), nullptr);
    draw::IDllDraw* lib = create(27, nullptr);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->GetMessageFilter(), nullptr);  // no device yet: not ready
    EXPECT_EQ(lib->DrawFrame(1), 0);
    EXPECT_EQ(lib->Present(), 0);
    lib->Destroy();
    dlclose(module);
}
