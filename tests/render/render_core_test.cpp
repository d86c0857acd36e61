// The scene root against a recording draw library: creation, the frame, the waits, the folder
// switch of the binding, device loss and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

#include "platform/Messages.h"
#include "render/QZDraw.h"
#include "tests/render/RecordingDraw.h"
#include "tests/support/TempWorkDir.h"

using rendertest::FakeClock;
using rendertest::RenderCoreTest;

TEST_F(RenderCoreTest, CreationBindsVersion27AndSetsTheDeviceUpInOrder) {
    CQZDraw* draw = Create(0);
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(g_draw, draw);
    EXPECT_EQ(rendertest::g_factoryVersion, 27);
    // The console registers between the filter and the flags: its size, an empty console, its
    // command words and then its handler.
    EXPECT_EQ(lib.Ops(), (std::vector<std::string>{
                             "CreateDevice(800,600,0,0,0)", "GetMessageFilter", "SetConsoleSize(5)", "ClearConsole(0)",
                             "ClearConsoleCommands", "AddConsoleCommand(map)", "AddConsoleCommand(view)",
                             "AddConsoleCommand(dark)", "AddConsoleCommand(unit)", "AddConsoleCommand(obj)",
                             "AddConsoleCommand(fx)", "AddConsoleCommand(num)", "AddConsoleCommand(scp)",
                             "AddConsoleCommand(flg)", "AddConsoleCommand(stk)", "AddConsoleCommand(char)",
                             "GetConsoleHandler", "SetRenderFlags(2)", "SetDebugLevel(1,0)"}));
    EXPECT_EQ(draw->Hooks().Entry(0), &draw->Console());
    EXPECT_TRUE(draw->Ready());
    EXPECT_EQ(draw->RenderFlags(), 2u);
    EXPECT_EQ(draw->DebugLevel(), 0);
    EXPECT_TRUE(boxes.boxes.empty());

    lib.Clear();
    draw->Close();
    EXPECT_EQ(g_draw, nullptr);
    EXPECT_EQ(lib.Ops(), (std::vector<std::string>{"ReleaseDevice", "Destroy"}));
}

TEST_F(RenderCoreTest, OneFrameAsksForLossThenTicksDrawsAndPresents) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    lib.Clear();
    EXPECT_EQ(draw->Update(), 1);
    // The first frame sends the camera, which starts due; the pick runs switched off while
    // the map is not shown.
    const std::vector<std::string> expected{"IsDeviceLost",
                                            "SetCamera(0.000,0.000,0.000,-0.7854,0.5236,1.2500)",
                                            "SetTick(" + std::to_string(draw->LastTick()) + ")",
                                            "Pick(9)",
                                            "DrawFrame(1)",
                                            "Present"};
    EXPECT_EQ(lib.Ops(), expected);
    EXPECT_EQ(draw->FramesPresented(), 1u);
    // The next frame has nothing of the scene to send.
    lib.Clear();
    EXPECT_EQ(draw->Update(), 1);
    EXPECT_EQ(lib.Count("IsDeviceLost") + lib.Count("Pick(9)") + lib.Count("DrawFrame(1)") + lib.Count("Present"), 4);
    EXPECT_EQ(lib.calls.size(), 5u);  // and its tick

    // A frame the library skips, or does not show, is not presented.
    lib.drawFrameResult = 0;
    lib.Clear();
    EXPECT_EQ(draw->Update(), 0);
    EXPECT_EQ(lib.Count("Present"), 0);
    lib.drawFrameResult = 1;
    lib.presentResult = 0;
    EXPECT_EQ(draw->Update(), 0);
    EXPECT_EQ(draw->FramesPresented(), 2u);
}

TEST_F(RenderCoreTest, ASecondCreateIsRefusedWithoutABox) {
    ASSERT_NE(Create(), nullptr);
    lib.Clear();
    EXPECT_EQ(Create(), nullptr);
    EXPECT_TRUE(lib.calls.empty());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(RenderCoreTest, ParametersOtherThanTheStartUpChecksShowTheBoxAndCreateNothing) {
    StoreDiagParameters(800, 600, 1);
    EXPECT_EQ(Create(0), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "CQZDraw::Create");
    EXPECT_EQ(boxes.boxes[0].text, "Error: create parameters != diag parameters");
    EXPECT_EQ(boxes.boxes[0].type & plat::MB_ICONERROR, plat::MB_ICONERROR);
    EXPECT_TRUE(lib.calls.empty());

    // Any nonzero full-screen setting is full screen on both sides.
    CQZDraw* draw = Create(2);
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(lib.Ops().front(), "CreateDevice(800,600,1,0,0)");
}

TEST_F(RenderCoreTest, AFailedDeviceLeavesNoSceneRootAndFreesTheLibrary) {
    lib.createDeviceResult = 0;
    EXPECT_EQ(Create(), nullptr);
    EXPECT_EQ(g_draw, nullptr);
    EXPECT_TRUE(lib.destroyed);
}

TEST_F(RenderCoreTest, MinimisedOrAnotherThreadDrawsNothing) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    lib.Clear();
    int fromThread = -1;
    std::thread([&] { fromThread = draw->Update(); }).join();
    EXPECT_EQ(fromThread, 0);
    SetMinimisedQuery([](plat::HWND) { return true; });
    EXPECT_EQ(draw->Update(), 0);
    EXPECT_TRUE(lib.calls.empty());
}

TEST_F(RenderCoreTest, WaitOfTenMsDrawsNothingAndASecondIsSixtyTicks) {
    FakeClock clock;
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    lib.Clear();
    draw->Wait(10);  // 10 x 60 / 1000 = 0 ticks
    EXPECT_TRUE(lib.calls.empty());
    EXPECT_EQ(clock.slept, 0u);

    const std::uint32_t start = draw->LastTick();
    const plat::DWORD before = clock.now;
    draw->Wait(1000);
    EXPECT_EQ(draw->LastTick() - start, 60u);
    EXPECT_EQ(lib.Count("DrawFrame(1)"), 59);  // a frame after each tick until the 60th
    EXPECT_EQ(clock.now - before, 1000u);
}

TEST_F(RenderCoreTest, TickWaitsUntilTheTickIsReallyDue) {
    FakeClock clock;
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    // 1000 / 60 is 16.7 ms: waking at 16 ms would find tick 0 and spin; it wakes at 17.
    EXPECT_EQ(draw->Tick(1), 1u);
    EXPECT_EQ(clock.slept, 17u);
    EXPECT_EQ(draw->Tick(1), 1u);  // already there: no wait
    EXPECT_EQ(clock.slept, 17u);
}

TEST_F(RenderCoreTest, WrappedCallsRunInTheLibraryFolderAndNestedOnesRunInPlace) {
    testsupport::TempWorkDir work;
    const std::filesystem::path libraryFolder = work.Path();
    CQZDraw* draw = Create();  // bound here: this folder is the library's
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->Dll().Folder(), libraryFolder.string());

    const std::filesystem::path elsewhere = work.MakeFolder("elsewhere");
    std::filesystem::current_path(elsewhere);
    lib.Clear();
    lib.duringDrawFrame = [] { g_draw->Dll().SetTick(99); };
    draw->SetRenderFlags(6);  // called on the interface directly
    EXPECT_EQ(draw->Update(), 1);

    for (const rendertest::DrawCall& c : lib.calls) {
        if (c.op == "SetRenderFlags(6)") {
            EXPECT_EQ(c.cwd, elsewhere.string());
            EXPECT_FALSE(c.busy);
        } else {
            EXPECT_EQ(c.cwd, libraryFolder.string()) << c.op;
            EXPECT_TRUE(c.busy) << c.op;
        }
    }
    EXPECT_EQ(lib.Count("SetTick(99)"), 1);  // the nested call ran, in place
    EXPECT_EQ(std::filesystem::current_path(), elsewhere);
    EXPECT_FALSE(draw->Dll().Busy());

    // A call that throws still puts the folder back and clears the flag.
    lib.duringDrawFrame = nullptr;
    lib.duringPresent = [] { throw std::runtime_error("present failed"); };
    EXPECT_THROW(draw->Dll().Present(), std::runtime_error);
    EXPECT_EQ(std::filesystem::current_path(), elsewhere);
    EXPECT_FALSE(draw->Dll().Busy());
    lib.duringPresent = nullptr;
    std::filesystem::current_path(work.Path());
}

TEST_F(RenderCoreTest, ALostDeviceIsRestoredAndTheFrameGoesOn) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    lib.lost = 1;
    lib.Clear();
    EXPECT_EQ(draw->Update(), 1);
    EXPECT_EQ(lib.Ops()[0], "IsDeviceLost");
    EXPECT_EQ(lib.Ops()[1], "RestoreDevice");
    EXPECT_EQ(lib.Count("Present"), 1);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(RenderCoreTest, ADeviceThatCannotBeRestoredEndsTheProgramWithTheBox) {
    CQZDraw* draw = Create();
    ASSERT_NE(draw, nullptr);
    lib.lost = 1;
    lib.restoreResult = 0;
    lib.Clear();
    EXPECT_EQ(draw->Update(), 0);
    EXPECT_EQ(lib.Ops(), (std::vector<std::string>{"IsDeviceLost", "RestoreDevice", "ReleaseDevice"}));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "");
    EXPECT_EQ(boxes.boxes[0].text,
              "\u203B\u6DF1\u523B\u306A\u554F\u984C\u304C\u767A\u751F\u3057\u305F\u70BA\u30A2\u30D7\u30EA\u30B1"
              "\u30FC\u30B7\u30E7\u30F3\u3092\u7D42\u4E86\u3057\u307E\u3059\u3002\r\n\uFF08\u30C7\u30D0\u30A4"
              "\u30B9\u6D88\u5931\u72B6\u614B\u304B\u3089\u306E\u5FA9\u5E30\u306B\u5931\u6557\u3057\u307E\u3057"
              "\u305F\uFF09");
    EXPECT_EQ(boxes.boxes[0].type & plat::MB_ICONERROR, plat::MB_ICONERROR);
    EXPECT_FALSE(draw->Ready());
    plat::MSG msg;
    EXPECT_FALSE(plat::GetMessage(&msg));  // the quit message, with a failure status
    EXPECT_EQ(msg.wParam, 1u);
    lib.Clear();
    EXPECT_EQ(draw->Update(), 0);  // not ready any more: nothing is called
    EXPECT_TRUE(lib.calls.empty());
}

TEST_F(RenderCoreTest, ADeveloperInFullScreenWhoseSwitchIsRefusedGetsTheOrdinaryRestore) {
    lib.canDebugResult = 1;
    CQZDraw* draw = Create(1);
    ASSERT_NE(draw, nullptr);
    draw->OnDebugKey(plat::WM_SYSKEYDOWN, plat::VK_F1 + 9, KeyLParam(false));  // F10: level 2
    ASSERT_EQ(draw->DebugLevel(), 2);
    plat::SetActiveWindow(0);  // another window is in front: the display switch is refused
    lib.lost = 1;
    lib.Clear();
    EXPECT_EQ(draw->Update(), 1);
    EXPECT_EQ(lib.Count("ResetDevice(800,600,0,0)"), 0);
    EXPECT_EQ(lib.Count("RestoreDevice"), 1);
    EXPECT_TRUE(boxes.boxes.empty());

    // In front, the switch itself recovers the device.
    plat::SetActiveWindow(window->Handle());
    lib.lost = 1;
    lib.Clear();
    EXPECT_EQ(draw->Update(), 1);
    EXPECT_EQ(lib.Count("ResetDevice(800,600,0,0)"), 1);
    EXPECT_EQ(draw->DisplayMode().FullScreen(), 0);
}

TEST_F(RenderCoreTest, AnInterfaceTheLibraryWillNotCreateShowsItsBox) {
    SetDrawFactoryOverride(&rendertest::NullFactory);
    EXPECT_EQ(Create(), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "CDllDraw");
    EXPECT_EQ(boxes.boxes[0].text, "Failed: DllDrawCreate(IDLLDRAW_VERSION,0)");
    EXPECT_EQ(g_draw, nullptr);
}
