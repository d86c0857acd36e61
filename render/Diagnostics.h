// The start-up checks, run before any window exists: the two diagnostic libraries and the
// colour depth (windowed) or the switch to 800 x 600 x 32 (full screen). A failure ends the
// program with the check's own box.
#pragma once

// Loads lib<name>.so from the program's folder, calls its Run with the argument and frees it;
// the verdict, 0 when the library is missing (after its box) or has no Run.
int RunDiagDll(const char* name, const char* argument);
// A box with no owner, caption "Diag" and the error icon.
void DiagErrorBox(const char* textCp932);
// The whole check (the report "_diag.txt" is deleted first, whatever follows); nonzero = pass.
int RunStartupDiagnostics(int width, int height, int fullScreen);

// What start-up checked for: (0, 0, -1) until the checks ran.
struct DiagParameters {
    int width = 0;
    int height = 0;
    int fullScreen = -1;
    bool Ran() const { return fullScreen != -1; }
};
DiagParameters GetDiagParameters();
void StoreDiagParameters(int width, int height, int fullScreen);
// Tests: back to "not run".
void ResetDiagParameters();
