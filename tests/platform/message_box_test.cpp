/*
 * Checks what MessageBox prints and answers when no display can show a box, and how an installed
 * handler takes its place. Without a handler, the caption and text go to stderr as UTF-8 and the
 * style's default button is the answer. With one, the handler receives the converted strings and
 * its return value is the answer. The handler is shared by the whole process, so the fixture
 * removes it after each test.
 */
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

namespace {

using namespace plat;

struct StyleCase {
    UINT type;
    int answer;
    const char* what;
};

// Only the button set and the default-button bits decide the answer; icon bits must not change it.
// The second button of MB_YESNOCANCEL is No, and asking for a second button where there is just
// one falls back to the first.
const StyleCase kStyles[] = {
    {MB_OK, IDOK, "MB_OK"},
    {MB_OK | MB_DEFBUTTON2, IDOK, "MB_OK has no second button"},
    {MB_OK | MB_ICONERROR, IDOK, "MB_OK with an icon"},
    {MB_OKCANCEL, IDOK, "MB_OKCANCEL"},
    {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL, "MB_OKCANCEL default 2"},
    {MB_YESNO | MB_ICONQUESTION, IDYES, "MB_YESNO"},
    {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO, "MB_YESNO default 2"},
    {MB_YESNOCANCEL, IDYES, "MB_YESNOCANCEL"},
    {MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2, IDNO, "MB_YESNOCANCEL default 2"},
};

// "エラー" and "ファイルがありません" in CP932.
constexpr const char* kCaptionCp932 = "\x83\x47\x83\x89\x81\x5B";
// The second character is 83 40, whose trail byte is also ASCII '@', so the conversion has to step
// by whole characters, not single bytes.
constexpr const char* kTextCp932 = "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1";
const std::string kCaptionUtf8 = "エラー";
const std::string kTextUtf8 = "ファイルがありません";

// Runs with SDL's dummy video driver: no display, so boxes print and answer by default.
class HeadlessMessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hint must be set before the video subsystem starts, because SDL picks its driver
        // then.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // An SDL_VIDEODRIVER environment variable can outrank the hint, and with a real driver a
        // box could open and block the run.
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
    }
    void TearDown() override {
        SetMessageBoxHandler({});
        // SDL counts subsystem starts, so this balances the one in SetUp.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

TEST_F(HeadlessMessageBoxTest, AnswersDefaultButtonPerStyle) {
    for (const StyleCase& c : kStyles) {
        ::testing::internal::CaptureStderr();
        const int answer = MessageBox(0, "Create Failed", "Error", c.type);
        // Capturing is restarted for each style, so every row is compared with its own output
        // only.
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(printed, "Error: Create Failed\n") << c.what;
    }
}

TEST_F(HeadlessMessageBoxTest, PrintsJapaneseAsUtf8) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(0, kTextCp932, kCaptionCp932, MB_OK), IDOK);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), kCaptionUtf8 + ": " + kTextUtf8 + "\n");

    ::testing::internal::CaptureStderr();
    // Null text and caption count as empty strings, which leaves just the separator and the line
    // end.
    EXPECT_EQ(MessageBox(0, nullptr, nullptr, MB_YESNO), IDYES);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), ": \n");
}

TEST_F(HeadlessMessageBoxTest, HandlerReceivesUtf8AndAnswers) {
    struct Call {
        std::string text, caption;
        UINT type;
    };
    // The handler keeps a reference to this local, so it must not be called once the test body has
    // ended.
    std::vector<Call> calls;
    SetMessageBoxHandler([&](const std::string& text, const std::string& caption, UINT type) {
        calls.push_back({text, caption, type});
        return IDNO;
    });

    ::testing::internal::CaptureStderr();
    // The handler's parameters have no place for the owner, so any number will do here.
    EXPECT_EQ(MessageBox(0x1234, kTextCp932, kCaptionCp932, MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "an answered box prints nothing";
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, kTextUtf8);
    EXPECT_EQ(calls[0].caption, kCaptionUtf8);
    EXPECT_EQ(calls[0].type, MB_YESNO | MB_ICONQUESTION);

    // An empty handler brings the real box back.
    SetMessageBoxHandler({});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(0, "x", "y", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "y: x\n");
    // Still one call: the box above was answered by its default button, not by the removed
    // handler.
    EXPECT_EQ(calls.size(), 1u);
}

// Before video is started there is no display to show a box on either.
TEST(MessageBoxWithoutVideoTest, PrintsAndAnswersDefault) {
    // Other code in the same process may have left video running, and then the condition this test
    // needs does not hold.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        GTEST_SKIP() << "SDL video is running in this process";
    }
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(0, "TAC Read Error 1", "Error", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: TAC Read Error 1\n");
}

}  // namespace
