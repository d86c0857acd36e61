#include "tools/SamplePictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/BmpWriter.h"
#include "tools/FileRegistry.h"
#include "tools/JpegWriter.h"
#include "tools/PngWriter.h"
#include "tools/SampleBattlePanels.h"
#include "tools/SampleCanvas.h"
#include "tools/SampleShapes.h"
#include "tools/SampleTitle.h"

namespace {

using tools::Bytes;
using tools::Indexed;
using tools::Rgba;
namespace fs = std::filesystem;

constexpr std::uint8_t kKeyIndex = tools::kSampleKeyIndex;

tools::BmpImage ToBmp(const Indexed& c) {
    tools::BmpImage im;
    im.width = c.w;
    im.height = c.h;
    im.bitCount = 8;
    im.pixels = c.px;
    im.palette = tools::UiPalette();
    return im;
}

tools::BmpImage ToBmp24(const Rgba& c) {
    tools::BmpImage im;
    im.width = c.w;
    im.height = c.h;
    im.bitCount = 24;
    im.pixels = c.Bgr();
    return im;
}

// One strip: four frames side by side (normal, hover, pressed, disabled).
void Strip(Indexed& c, int x, int y, int frameW, int frameH) {
    const std::uint8_t faces[4] = {100, 120, 90, 40};
    for (int f = 0; f < 4; ++f) c.Frame(x + f * frameW, y, x + (f + 1) * frameW - 1, y + frameH, 170, faces[f]);
}

Indexed Buttons(int variant) {
    Indexed c(800, 600, kKeyIndex);
    if (variant == 0) {
        tools::DrawTitleButtons(c);  // the title menu
    } else {
        for (int y = 0; y + 16 <= 590; y += 18) Strip(c, 0, y, 40 + 8 * variant, 16);
        if (variant == 1) {
            c.Frame(288, 64, 300, 76, 180, 60);  // scroll buttons
            c.Frame(288, 76, 300, 88, 180, 60);
            c.Frame(312, 64, 324, 96, 190, 70);  // thumb
            // The next / back buttons of the campaign screens; the message box's answers are
            // among the panels' labelled buttons.
            Strip(c, 225, 0, 100, 28);
            Strip(c, 225, 28, 100, 28);
            tools::DrawBattlePanelButtons(c);  // the battle's panels and the page tabs
            // The list-menu frame slices last: the first page tab's later frames reach them.
            c.Frame(168, 28, 196, 44, 200, 110);
        }
    }
    c.px[799] = kKeyIndex;  // (799, 0): the key every screen reads
    return c;
}

Indexed Refer() {
    Indexed c(640, 16, kKeyIndex);
    c.Rect(0, 0, 100, 16, 30);
    c.px[200] = 255;  // (200, 0): text colour index
    c.px[300] = 82;   // (300, 0): text-window colour index, the minimap's own units
    c.px[550] = 249;  // (550, 0): the minimap's found enemies, red
    c.px[600] = 30;   // (600, 0): the background of a selected line
    return c;
}

Indexed MessageFrame() {
    Indexed c(660, 150, kKeyIndex);
    c.Frame(0, 0, 660, 150, 170, 84);
    c.Frame(116, 6, 568, 142, 150, 82);    // text area at (120, 10), 444 x 128
    c.Frame(586, 98, 642, 118, 190, 100);  // buttons, 56 x 20
    c.Frame(586, 122, 642, 142, 190, 100);
    return c;
}

Rgba Texture() {
    Rgba c(64, 64, {0, 0, 0, 255});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::uint8_t v =
                static_cast<std::uint8_t>(40 + ((x * 7 + y * 13) % 23) + ((x / 16 + y / 16) % 2) * 20);
            c.px[static_cast<std::size_t>(y) * 64 + x] = {static_cast<std::uint8_t>(v / 2),
                                                          static_cast<std::uint8_t>(v / 2), v, 255};
        }
    return c;
}

Rgba Clock(int n) {
    Rgba c(32, 32, {255, 0, 255, 255});  // (0, 0): the key colour
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x - 16) * (x - 16) + (y - 16) * (y - 16) < 196)
                c.px[static_cast<std::size_t>(y) * 32 + x] = {240, 240, 230, 255};
    const double a = n * 2 * 3.14159265358979 / 9;
    for (int r = 0; r < 12; ++r) {
        const int x = 16 + static_cast<int>(std::lround(std::sin(a) * r));
        const int y = 16 - static_cast<int>(std::lround(std::cos(a) * r));
        c.Rect(x, y, x + 2, y + 2, {30, 30, 60, 255});
    }
    return c;
}

Rgba BattleFrame() {
    Rgba c(800, 600, {0, 0, 0, 0});  // the map shows through the middle
    c.Rect(0, 0, 800, 12, {60, 70, 110, 255});
    c.Rect(0, 512, 800, 600, {60, 70, 110, 255});
    c.Rect(0, 12, 12, 512, {60, 70, 110, 255});
    c.Rect(788, 12, 800, 512, {60, 70, 110, 255});
    c.Rect(12, 500, 788, 512, {60, 70, 110, 128});  // a half-transparent edge
    c.Rect(445, 530, 515, 588, {30, 35, 60, 255});  // the status picture
    c.Rect(597, 390, 796, 592, {0, 0, 0, 0});       // the minimap shows through, under the view's buttons
    for (int y : {521, 539, 557, 575}) c.Rect(525, y, 595, y + 16, {90, 100, 150, 255});
    return c;
}

Rgba MapMark() {
    Rgba c(64, 16, {0, 0, 0, 0});
    c.Rect(0, 0, 12, 12, {255, 220, 0, 160});  // the 12 x 12 view marker
    c.Rect(2, 2, 10, 10, {0, 0, 0, 0});
    return c;
}

void WritePictures(const fs::path& root) {
    const fs::path data = root / "data";
    for (int i = 0; i < 4; ++i) {
        const tools::BmpImage im = ToBmp(Buttons(i));
        const std::string name = "button" + std::to_string(i) + ".bmp";
        tools::WriteFileBytes(data / name, i >= 2 ? tools::WriteBmpRle8(im) : tools::WriteBmp(im));
    }
    tools::WriteFileBytes(data / "refer.bmp", tools::WriteBmp(ToBmp(Refer())));
    tools::WriteFileBytes(data / "msg0.bmp", tools::WriteBmpRle8(ToBmp(MessageFrame())));
    tools::WriteFileBytes(data / "texa.bmp", tools::WriteBmp(ToBmp24(Texture())));
    const Rgba title = tools::TitlePicture();
    tools::WriteFileBytes(data / "Title.bmp", tools::WriteBmp(ToBmp24(title)));
    tools::JpegImage jpeg;
    jpeg.width = title.w;
    jpeg.height = title.h;
    jpeg.pixels = title.RgbBytes();
    tools::WriteFileBytes(data / "Title.jpg", tools::WriteJpeg(jpeg));   // the title for the JPEG path
    tools::WriteRgbBmp(data / "kao016.bmp", tools::SampleFace(16, ""));  // the message box's face without a speaker
    for (int i = 0; i < 9; ++i) {
        tools::WriteFileBytes(data / ("tokei" + std::to_string(i) + ".bmp"), tools::WriteBmp(ToBmp24(Clock(i))));
    }
    tools::WriteSampleBattleScreen(root);
    tools::WriteRgbaPng(data / "TacFrame.png", BattleFrame());
    tools::WriteRgbaPng(data / "mapmark.png", MapMark());
}

}  // namespace

namespace tools {

void WriteSamplePictures(const std::filesystem::path& root) { WritePictures(root); }

}  // namespace tools
