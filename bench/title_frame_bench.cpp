// One idle frame of the title screen: the background, its three buttons and one message window
// composed and presented through the draw library (headless). The frame pacing waits for the
// display's rhythm, so the figure to read is the CPU time, not the wall time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameApp.h"
#include "app/GuiManager.h"
#include "app/MainWindow.h"
#include "app/MessageWindow.h"
#include "media/Dib.h"
#include "platform/MessageQueue.h"
#include "platform/Settings.h"
#include "tools/SampleMessages.h"
#include "tools/SamplePictures.h"

namespace {

void BM_TitleIdleFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "vrx-bench-title";
    fs::remove_all(root);
    tools::WriteSamplePictures(root);
    tools::WriteSampleMessages(root);
    const fs::path oldCwd = fs::current_path();
    fs::current_path(root);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("VRX_SETTINGS_DIR", (root / "settings").c_str(), 1);
    WriteSettingDword("EFFECT", 0);
    {
        CGameApp app;
        if (!app.InitInstance()) {
            state.SkipWithError("the game did not start");
        } else {
            MainWindow& mw = *app.GetMainWindow();
            app.OnIdle(0);  // the first idle step shows the title
            // One message window on the title: a plain box of the usual size.
            auto* window = new CMessageWindow(plat::RECT{80, 430, 720, 590}, 0, 0, 32);
            CDib panel;
            panel.Create(640, 160, 32, 0);
            panel.DrawRGB(0, 0, 639, 159, kRopSet, 0x203040, kDrawFilled);
            window->Compose(&panel);
            window->m_shown = 1;
            g_guiManager->m_messageWindows.push_back(window);
            for (auto _ : state) mw.Render();
            mw.OnClose();
        }
        app.ExitInstance();
    }
    plat::ResetMessageQueue();
    fs::current_path(oldCwd);
    fs::remove_all(root);
}
BENCHMARK(BM_TitleIdleFrame)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
