// The report both diagnostic libraries append to: plain text lines, one finding each.
#pragma once

#include <cstdio>

#include <SDL.h>

class DiagReport {
public:
    // Opens the file for appending; a report that cannot be opened writes nothing (the checks
    // still run and decide).
    explicit DiagReport(const char* fileName);
    ~DiagReport();
    DiagReport(const DiagReport&) = delete;
    DiagReport& operator=(const DiagReport&) = delete;

    void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The final line of a check, "<name>: passed" or "<name>: FAILED"; returns the verdict as 1/0.
    int Verdict(const char* name, bool passed);

private:
    std::FILE* m_file = nullptr;
};

// Bits per pixel as the game counts them: bytes per pixel x 8, so that the usual 32-bit desktop
// (XRGB8888, whose colour bits SDL counts as 24) reads 32.
int DiagBitsPerPixel(Uint32 sdlFormat);

// Starts SDL video for the check and stops it again; holds nothing of the game's.
class DiagVideo {
public:
    DiagVideo() : m_ok(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~DiagVideo() {
        if (m_ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    DiagVideo(const DiagVideo&) = delete;
    DiagVideo& operator=(const DiagVideo&) = delete;
    bool Ok() const { return m_ok; }

private:
    bool m_ok;
};

#define DIAG_EXPORT extern "C" __attribute__((visibility("default")))
