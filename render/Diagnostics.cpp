/*
 * Runs the start-up checks in order: the system library, then the colour depth or the full-screen
 * switch, then the display library. Each step runs only if the one before it passed. Both
 * libraries get the same report file name, while the stored parameters are set separately and play
 * no part in the checks.
 */
#include "render/Diagnostics.h"

#include <string>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "diag/DiagInterface.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/Module.h"
#include "render/DevMode.h"
#include "render/DrawTexts.h"
#include "render/LibraryPath.h"

namespace {

DiagParameters g_diagParameters;

}  // namespace

DiagParameters GetDiagParameters() { return g_diagParameters; }

void StoreDiagParameters(int width, int height, int fullScreen) { g_diagParameters = {width, height, fullScreen}; }

void ResetDiagParameters() { g_diagParameters = {}; }

void DiagErrorBox(const char* textCp932) { plat::MessageBox(0, textCp932, kTextDiagCaption, plat::MB_ICONERROR); }

int RunDiagDll(const char* name, const char* argument) {
    const std::filesystem::path file = SharedLibraryFile(name);
    std::string why;
    void* module = plat::LoadModule(file, &why);
    if (!module) {
        std::fprintf(stderr, "diagnostics: %s\n", why.c_str());
        char text[512];
        std::snprintf(text, sizeof text, kTextDiagLoadFailed, name, ".dll");
        DiagErrorBox(text);
        return 0;
    }
    int result = 0;
    // run points into the module, so the call must finish before FreeModule. Without the entry,
    // result stays 0, the same as a failed check.
    if (auto run = reinterpret_cast<DiagRunProc>(plat::ModuleSymbol(module, kDiagRunEntry))) result = run(argument);
    plat::FreeModule(module);
    return result;
}

int RunStartupDiagnostics(int width, int height, int fullScreen) {
    // With ec, a failed delete throws nothing and the checks go on.
    std::error_code ec;
    std::filesystem::remove(kDiagReportFile, ec);
    if (RunDiagDll(kDiagSystemLibrary, kDiagReportFile) == 0) return 0;
    CDevMode mode;
    if (!fullScreen) {
        mode.QueryCurrent();
        if (mode.GetBitsPerPel() != 32) {
            DiagErrorBox(kTextDiagNot32Bits);
            return 0;
        }
    } else if (!mode.Set(width, height, 32, 0)) {
        DiagErrorBox(kTextDiagSwitchFailed);
        return 0;
    }
    const int result = RunDiagDll(kDiagDisplayLibrary, kDiagReportFile);
    if (fullScreen) mode.Restore();
    return result;
}
