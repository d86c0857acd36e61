// The render core's small parts: the scratch block, the error box, the frame clock.
#include <gtest/gtest.h>

#include <string>

#include "render/Buufer.h"
#include "render/ErrorBox.h"
#include "render/FrameTimer.h"
#include "tests/render/RecordingDraw.h"

TEST(Buufer, ServesUpToItsSizeAndRefusesMoreWithTheBox) {
    rendertest::BoxRecorder boxes;
    CBuufer buffer;
    EXPECT_TRUE(boxes.boxes.empty());
    void* block = buffer.CheckLength(0x80000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(buffer.CheckLength(1), block);  // one block, reused
    // 0x80000 is 524288 bytes, so this asks for one byte too many and the box names both sizes:
    // 524289/524288. The negative length below is refused the same way.
    EXPECT_EQ(buffer.CheckLength(0x80001), nullptr);
    EXPECT_EQ(buffer.CheckLength(-1), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].caption, "CBuufer");
    EXPECT_EQ(boxes.boxes[0].text, "Error: buffer overflow (524289/524288)");
}

// The constructor's argument does not set the block size: 100 is only reported, and a request for
// all 524288 bytes still succeeds.
TEST(Buufer, AnyOtherSizeShowsTheConstructionBoxAndKeepsTheFullBlock) {
    rendertest::BoxRecorder boxes;
    CBuufer buffer(100);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "CBuufer");
    EXPECT_EQ(boxes.boxes[0].text, "Error: Construct(100/524288)");
    EXPECT_NE(buffer.CheckLength(0x80000), nullptr);
}

TEST(ErrorBox, FormatsIntoAThousandCharactersWithTheErrorIcon) {
    rendertest::BoxRecorder boxes;
    const std::string longWord(2000, 'x');
    ShowErrorBox("Caption", "%d:%s", 42, longWord.c_str());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Caption");
    // The full text would be 2003 characters. It is cut to 1023: "42:" and 1020 of the x's.
    EXPECT_EQ(boxes.boxes[0].text.size(), 1023u);
    EXPECT_EQ(boxes.boxes[0].text.substr(0, 4), "42:x");
    EXPECT_EQ(boxes.boxes[0].type & 0xF0u, plat::MB_ICONERROR);
}

TEST(FrameTimer, CountsSixtyTicksASecondAcrossTheMillisecondClocksWrap) {
    rendertest::FakeClock clock;
    clock.now = 0xFFFFFFFFu - 500;  // half a second before the 32-bit clock wraps
    CFrameTimer timer;
    timer.Start(60);
    EXPECT_EQ(timer.GetTicks(), 0u);
    // The clock now reads 499, less than at the start. Only an unsigned 32-bit difference still
    // gives 1000 ms, which is 60 ticks.
    clock.now += 1000;  // wraps
    EXPECT_EQ(timer.GetTicks(), 60u);
    EXPECT_EQ(timer.WaitUntil(61), 61u);
    // Sleeping 16 ms would end at 1016 ms, still tick 60, so the wait must round up.
    EXPECT_EQ(clock.slept, 17u);          // tick 61 is due at 1016.7 ms: rounded up
    EXPECT_EQ(timer.WaitUntil(10), 61u);  // past ticks return at once
    EXPECT_EQ(clock.slept, 17u);
}
