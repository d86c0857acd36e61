// The sample title: texts drawn with the game's fonts, the labelled menu buttons of the control
// picture and the game's name on the title picture, read back through the game's own loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/Dib.h"
#include "platform/Font.h"
#include "tests/support/InstallFolders.h"
#include "tools/SamplePictures.h"
#include "tools/SampleTitle.h"
#include "tools/TextMask.h"

namespace {

using testsupport::InstallFolders;

// The weights add up to 100, so a grey keeps its own value and the result stays within 0 to 255.
// Pure green gives 59 * 255 / 100 = 150.
int Luminance(std::uint32_t rgb) {
    return (30 * static_cast<int>((rgb >> 16) & 0xFF) + 59 * static_cast<int>((rgb >> 8) & 0xFF) +
            11 * static_cast<int>(rgb & 0xFF)) /
           100;
}

TEST(TextMask, IsAsWideAsThePensAdvanceAndSmoothAtItsEdges) {
    const struct {
        const char* utf8;
        int size;
        int width;  // monospaced Gothic: a full-width character takes the size, a half-width one half
    } cases[] = {{"ア", 20, 20}, {"A", 20, 10}, {"ニューゲーム", 18, 108}, {"", 16, 0}, {"A ア", 16, 32}};
    // The expected width is the sum of the pen advances: six full-width characters at size 18 give
    // 108, and "A ア" at 16 gives 8 + 8 + 16 = 32.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        const tools::TextMask m =
            tools::RenderTextMask(c.utf8, plat::kGothicFaceName, c.size, plat::kFontWeightBold, 4);
        EXPECT_EQ(m.width, c.width);
        EXPECT_EQ(m.height, c.size);
        EXPECT_EQ(m.coverage.size(), static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height));
    }
    // A filled square: full ink inside, partly covered pixels only at its rim.
    const tools::TextMask square = tools::RenderTextMask("■", plat::kGothicFaceName, 24, plat::kFontWeightLight, 4);
    const tools::InkBounds ink = tools::InkBoundsOf(square);
    ASSERT_GT(ink.Width(), 10);
    // The middle of the ink box must be fully covered, which shows that the averaging leaves the
    // inside of the shape alone.
    EXPECT_EQ(square.At((ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2), 255);
    int partial = 0;
    for (std::uint8_t v : square.coverage) partial += v > 0 && v < 255;
    EXPECT_GT(partial, 0) << "the averaged edges are smooth";
    // The outline of the ink box is about 2 * (width + height) pixels, so this allows a rim two
    // pixels thick. A 20 x 20 square may have 160 partly covered pixels out of 400.
    EXPECT_LE(partial, 4 * (ink.Width() + ink.Height())) << "and only the edges are";
    // Reading outside the mask gives 0 instead of failing; BestOverlap depends on this when it
    // shifts a mask over a larger frame.
    EXPECT_EQ(square.At(-1, 0), 0);
    EXPECT_EQ(square.At(square.width, 0), 0);
}

TEST(TextMask, GrowsByItsRadiusAndRefusesSizesTheFontsCannotDraw) {
    const tools::TextMask dot = tools::RenderTextMask("・", plat::kGothicFaceName, 40, plat::kFontWeightLight, 2);
    const tools::InkBounds before = tools::InkBoundsOf(dot);
    ASSERT_GT(before.Width(), 0);
    for (int radius : {0, 1, 3}) {
        // Each side must move out by exactly the radius: a left edge at 17 goes to 14 for radius
        // 3, and radius 0 changes nothing.
        const tools::InkBounds after = tools::InkBoundsOf(tools::GrowMask(dot, radius));
        EXPECT_EQ(after.left, before.left - radius) << radius;
        EXPECT_EQ(after.right, before.right + radius) << radius;
        EXPECT_EQ(after.top, before.top - radius) << radius;
        EXPECT_EQ(after.bottom, before.bottom + radius) << radius;
    }
    // A space has an advance but no ink, so its bounds must be empty even though the mask has a
    // width.
    const tools::InkBounds none = tools::InkBoundsOf(tools::RenderTextMask(" ", plat::kGothicFaceName, 16, 400, 2));
    EXPECT_EQ(none.Width(), 0);
    EXPECT_EQ(none.Height(), 0);
    // Each pair is the font size and the last argument. A zero in either is refused, and so is 64
    // with 4, while 24 with 4 is drawn in the test above.
    for (const auto& bad : {std::pair{0, 2}, std::pair{64, 4}, std::pair{16, 0}})
        EXPECT_THROW(tools::RenderTextMask("A", plat::kGothicFaceName, bad.first, 400, bad.second), std::runtime_error)
            << bad.first << " x " << bad.second;
}

class SampleTitleTest : public ::testing::Test {
protected:
    // The pictures have to be written before they can be loaded. A failed load ends the set-up
    // fatally, so the test body does not run on empty pictures.
    void SetUp() override {
        tools::WriteSamplePictures(inst.Path(InstallFolders::hdd));
        ASSERT_EQ(buttons.Load("data\\button0.bmp"), 1);
        ASSERT_EQ(title.Load("data\\Title.bmp"), 1);
    }
    std::uint32_t ButtonRgb(int x, int y) const {
        // A colour table entry is four bytes in the order blue, green, red, unused, so index 4
        // starts at byte 16. The bytes are put together as 0xRRGGBB, the form Luminance takes
        // apart.
        const std::uint8_t* e = buttons.GetColorTable() + 4 * buttons.GetPixelIndex(x, y);
        return std::uint32_t{e[2]} << 16 | std::uint32_t{e[1]} << 8 | e[0];
    }
    // The label pixels of one frame: those inside its border much brighter than its face.
    static constexpr int kBorder = 3;  // rows and columns of frame and bevel at each edge
    // Finds the label without knowing the face colour, which differs from frame to frame: the
    // median brightness of the inner pixels is taken as the face. This works as long as the label
    // covers less than half of that area. The result spans the whole frame, row by row, with the
    // border left false.
    std::vector<bool> LabelPixels(int x0, int y0) const {
        std::vector<int> lum;
        for (int y = 4; y < tools::kTitleButtonHeight - 4; ++y)
            for (int x = 4; x < tools::kTitleButtonWidth - 4; ++x) lum.push_back(Luminance(ButtonRgb(x0 + x, y0 + y)));
        // Only the middle element has to be in its sorted place, so a full sort is not needed.
        std::nth_element(lum.begin(), lum.begin() + static_cast<std::ptrdiff_t>(lum.size() / 2), lum.end());
        const int face = lum[lum.size() / 2];
        std::vector<bool> label(tools::kTitleButtonWidth * tools::kTitleButtonHeight, false);
        for (int y = kBorder; y < tools::kTitleButtonHeight - kBorder; ++y)
            for (int x = kBorder; x < tools::kTitleButtonWidth - kBorder; ++x)
                label[static_cast<std::size_t>(y * tools::kTitleButtonWidth + x)] =
                    Luminance(ButtonRgb(x0 + x, y0 + y)) > face + 30;
        return label;
    }
    InstallFolders inst;
    CDib buttons, title;
};

// How well a label's mask, moved anywhere near the centre, covers the bright pixels of a frame:
// shared pixels over the pixels of either (1 is a perfect match).
double BestOverlap(const std::vector<bool>& frame, const tools::TextMask& mask) {
    // The ink, not the mask, is centred, because a mask can have blank columns around its ink. On
    // a button 120 wide, ink 60 wide starting at column 5 gives cx = 30 - 5 = 25, which puts that
    // column at 30.
    const tools::InkBounds ink = tools::InkBoundsOf(mask);
    const int cx = (tools::kTitleButtonWidth - ink.Width()) / 2 - ink.left;
    const int cy = (tools::kTitleButtonHeight - ink.Height()) / 2 - ink.top;
    double best = 0;
    // Tries 9 x 9 shifts around the centre, so a label a few pixels off, such as the one of the
    // pressed frame, is still judged by its shape and not by its place.
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            int both = 0, either = 0;
            for (int y = 0; y < tools::kTitleButtonHeight; ++y)
                for (int x = 0; x < tools::kTitleButtonWidth; ++x) {
                    const bool inFrame = frame[static_cast<std::size_t>(y * tools::kTitleButtonWidth + x)];
                    // Half coverage or more counts as ink, which turns the smooth edges into a yes
                    // or no like the frame's pixels.
                    const bool inMask = mask.At(x - cx - dx, y - cy - dy) >= 128;
                    both += inFrame && inMask;
                    either += inFrame || inMask;
                }
            // With no pixel in either there is nothing to divide by, and the score stays 0. 90
            // shared pixels with 10 more in the frame and 20 more in the mask give 90 / 120 =
            // 0.75.
            if (either) best = std::max(best, static_cast<double>(both) / either);
        }
    return best;
}

TEST_F(SampleTitleTest, EveryFrameOfEveryMenuButtonCarriesItsOwnLabelCentred) {
    const auto list = tools::TitleButtons();
    ASSERT_EQ(list.size(), 3u);
    for (const tools::TitleButton& b : list) {
        for (int frame = 0; frame < 4; ++frame) {
            SCOPED_TRACE(std::string(b.labelUtf8) + " frame " + std::to_string(frame));
            const int x0 = b.stripX + frame * tools::kTitleButtonWidth;
            const std::vector<bool> pixels = LabelPixels(x0, b.stripY);
            // The label is the one of this button, not another one's, and is not cut off.
            const double own = BestOverlap(pixels, tools::TitleButtonLabelMask(b.labelUtf8));
            // A label cut off at an edge loses shared pixels while the mask keeps them, so its
            // score drops as well.
            EXPECT_GT(own, 0.75);
            for (const tools::TitleButton& other : list) {
                // Both references point into the same list, so comparing addresses is enough to
                // leave out the button itself.
                if (&other == &b) continue;
                // Labels share some strokes and area by chance, so the others are not expected to
                // score 0, only clearly lower than the right one.
                EXPECT_LT(BestOverlap(pixels, tools::TitleButtonLabelMask(other.labelUtf8)), own - 0.2);
            }
            // Centred: the bright pixels' box sits in the middle (the pressed frame one pixel lower right).
            int left = tools::kTitleButtonWidth, right = 0, top = tools::kTitleButtonHeight, bottom = 0;
            for (int y = 0; y < tools::kTitleButtonHeight; ++y)
                for (int x = 0; x < tools::kTitleButtonWidth; ++x)
                    if (pixels[static_cast<std::size_t>(y * tools::kTitleButtonWidth + x)]) {
                        // Right and bottom are one past the last bright pixel, so the mean of two
                        // opposite edges is the true middle: columns 10 to 109 give (10 + 110) / 2
                        // = 60.
                        left = std::min(left, x), right = std::max(right, x + 1);
                        top = std::min(top, y), bottom = std::max(bottom, y + 1);
                    }
            EXPECT_NEAR((left + right) / 2.0, tools::kTitleButtonWidth / 2.0, 2.5);
            // One row less than the full height, because the last row of each frame is transparent
            // and the visible button ends above it.
            EXPECT_NEAR((top + bottom) / 2.0, (tools::kTitleButtonHeight - 1) / 2.0, 2.5);
            // LabelPixels never marks the border, so left cannot be below kBorder; being equal to
            // it would mean that the label reaches the border. The same holds on the right, where
            // the limit is the largest possible value.
            EXPECT_GT(left, kBorder) << "room between the label and the frame";
            EXPECT_LT(right, tools::kTitleButtonWidth - kBorder);
        }
    }
}

TEST_F(SampleTitleTest, ButtonFramesAreOpaqueInsideAndTransparentAtCornersAndBelow) {
    // The transparent index is read from a corner of the sheet, and all checks below compare
    // indices, not colours, since two entries may look alike.
    const std::uint8_t key = buttons.GetPixelIndex(799, 0);
    ASSERT_EQ(key, 4);
    for (const tools::TitleButton& b : tools::TitleButtons())
        for (int frame = 0; frame < 4; ++frame) {
            SCOPED_TRACE(std::string(b.labelUtf8) + " frame " + std::to_string(frame));
            const int x0 = b.stripX + frame * tools::kTitleButtonWidth;
            const int w = tools::kTitleButtonWidth, h = tools::kTitleButtonHeight;
            EXPECT_EQ(buttons.GetPixelIndex(x0, b.stripY), key);
            // The lowest visible row is h - 2, so the bottom corner is looked for there and not in
            // the transparent row below it.
            EXPECT_EQ(buttons.GetPixelIndex(x0 + w - 1, b.stripY + h - 2), key);
            for (int x = 0; x < w; ++x) EXPECT_EQ(buttons.GetPixelIndex(x0 + x, b.stripY + h - 1), key) << x;
            int holes = 0;
            // Leaves out the outermost visible rows and columns, where the corners are
            // transparent, and counts key pixels in all the rest: one inside the face would be a
            // hole in the drawn button.
            for (int y = 1; y < h - 2; ++y)
                for (int x = 1; x < w - 1; ++x) holes += buttons.GetPixelIndex(x0 + x, b.stripY + y) == key;
            EXPECT_EQ(holes, 0);
        }
    // The four frames tell their state apart: lit when hovered, dark when pressed, grey when disabled.
    const tools::TitleButton& b = tools::TitleButtons()[0];
    int face[4];
    for (int frame = 0; frame < 4; ++frame)
        face[frame] = Luminance(ButtonRgb(frame * tools::kTitleButtonWidth + 3, b.stripY + 6));
    EXPECT_GT(face[1], face[0]);
    EXPECT_LT(face[2], face[0]);
    const std::uint32_t grey = ButtonRgb(3 * tools::kTitleButtonWidth + 3, b.stripY + 6);
    EXPECT_EQ((grey >> 16) & 0xFF, grey & 0xFF) << "disabled is grey";
}

TEST_F(SampleTitleTest, TheTitlePictureCarriesTheGamesNameLeftOfTheMenu) {
    // The name is painted in gold: count gold pixels by band.
    auto gold = [&](int x, int y) {
        const std::uint32_t c = title.GetPixelRGB(x, y);
        const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        // Gold needs strong red and green and clearly less blue. The colour 212, 175, 55 passes,
        // while white fails because its red is not above its blue by more than 70.
        return r > 170 && g > 110 && r > b + 70 && g > b + 30;
    };
    // Each band ends before x1 and y1. The first has 480 x 110 = 52800 pixels, so its upper limit
    // of 40000 also rejects a band painted nearly solid instead of lettered.
    const struct {
        int x0, y0, x1, y1;
        int minGold, maxGold;
    } bands[] = {
        {40, 140, 520, 250, 5000, 40000},  // the name
        {530, 166, 760, 392, 0, 1500},     // the menu's corner stays calm (its frame only)
        {0, 440, 800, 600, 0, 0},          // the dark hills
    };
    for (const auto& band : bands) {
        // The edges start crossed over, so the first gold pixel sets both of them.
        int count = 0, left = 800, right = 0;
        for (int y = band.y0; y < band.y1; ++y)
            for (int x = band.x0; x < band.x1; ++x)
                if (gold(x, y)) {
                    ++count;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        SCOPED_TRACE(std::to_string(band.x0) + "," + std::to_string(band.y0));
        EXPECT_GE(count, band.minGold);
        EXPECT_LE(count, band.maxGold);
        // Only a band that must hold gold has a span to measure; without any gold pixel, right -
        // left would be -800.
        if (band.minGold > 0) {
            EXPECT_GT(right - left, 300) << "the name spans the left half";
        }
    }
}

}  // namespace
