// Our draw library loaded from its file next to the program, as the game loads it, with a
// device on a real native window of SDL's dummy driver.
#pragma once

#include <gtest/gtest.h>

#include "media/Dib.h"
#include "platform/NativeWindow.h"
#include "render/DllDraw.h"
#include "render/PictureLayers.h"
#include "tests/render/BmpFile.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/TempWorkDir.h"

namespace rendertest {

class DrawLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(native.Create(owner.Handle(), "draw test", 0, 0, 800, 600));
        ASSERT_TRUE(dll.Load(owner.Handle()));
        ASSERT_EQ(dll.CreateDevice(owner.Handle(), 800, 600, 0, 0, 0), 1);
    }
    void TearDown() override {
        dll.ReleaseDevice();
        dll.Free();
        native.Destroy();
    }
    // Draws the queued list (and the map with mask 3) and saves the composed frame.
    BmpPicture Frame(int layerMask = 1) {
        EXPECT_EQ(dll.DrawFrame(layerMask), 1);
        EXPECT_EQ(dll.Present(), 1);
        EXPECT_EQ(dll.SaveScreenShot("_screen.bmp"), 1);
        return ReadBmp("_screen.bmp");
    }
    BmpPicture Shown() {
        EXPECT_EQ(dll.SaveRegionShot("_region.bmp"), 1);
        return ReadBmp("_region.bmp");
    }
    void ShowFront(const CDib& front) {
        CPictureLayers layers(dll);
        dll.BeginPictureDraws();
        EXPECT_EQ(layers.SetPicture(0, &front), 1);
        EXPECT_EQ(dll.DrawPictureLayer(0, -1, 0, nullptr, nullptr), 1);
    }

    testsupport::TempWorkDir work;
    testsupport::RecordingWindow owner;
    plat::NativeWindow native;
    CDllDraw dll;
};

}  // namespace rendertest
