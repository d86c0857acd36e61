// The start-up diagnostic libraries: libdiags.so (the system) and libdiagd.so (the display),
// loaded by the game by base name from its own folder before any window exists. Each exports
// Run, which appends its findings to the report file named by its one argument and returns
// nonzero when the machine passes.
#pragma once

extern "C" {
using DiagRunProc = int (*)(const char* reportFile);
}

constexpr const char* kDiagRunEntry = "Run";
constexpr const char* kDiagSystemLibrary = "diags";
constexpr const char* kDiagDisplayLibrary = "diagd";
constexpr const char* kDiagReportFile = "_diag.txt";

// The picture size the game needs.
constexpr int kDiagWidth = 800;
constexpr int kDiagHeight = 600;
