// libdiags.so: what the machine offers. Passes when SDL's video starts and names at least one
// display; the desktop modes and the sound drivers are reported for the record only (the game
// runs without sound, and windowed on any desktop).
#include <sys/utsname.h>

#include "diag/DiagInterface.h"
#include "diag/DiagReport.h"

namespace {

void ReportSystem(DiagReport& report) {
    utsname u{};
    if (uname(&u) == 0) report.Line("system: %s %s %s", u.sysname, u.release, u.machine);
    SDL_version v;
    SDL_GetVersion(&v);
    report.Line("SDL: %d.%d.%d", v.major, v.minor, v.patch);
}

int ReportDisplays(DiagReport& report) {
    const int count = SDL_GetNumVideoDisplays();
    report.Line("displays: %d", count < 0 ? 0 : count);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDesktopDisplayMode(i, &m) != 0) {
            report.Line("display %d: no desktop mode (%s)", i, SDL_GetError());
            continue;
        }
        report.Line("display %d: %d x %d, %d bits, %d Hz", i, m.w, m.h, DiagBitsPerPixel(m.format), m.refresh_rate);
    }
    return count < 0 ? 0 : count;
}

void ReportSound(DiagReport& report) {
    const int drivers = SDL_GetNumAudioDrivers();
    report.Line("sound drivers built in: %d", drivers < 0 ? 0 : drivers);
}

}  // namespace

DIAG_EXPORT int Run(const char* reportFile) {
    DiagReport report(reportFile);
    report.Line("[system]");
    ReportSystem(report);
    ReportSound(report);
    DiagVideo video;
    if (!video.Ok()) {
        report.Line("video: does not start (%s)", SDL_GetError());
        return report.Verdict("system", false);
    }
    report.Line("video driver: %s", SDL_GetCurrentVideoDriver());
    const int displays = ReportDisplays(report);
    return report.Verdict("system", displays > 0);
}
