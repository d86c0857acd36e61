/*
 * Writes the report through one file handle held for the object's lifetime; without a handle,
 * lines are dropped and verdicts still returned.
 */
#include "diag/DiagReport.h"

#include <cstdarg>

DiagReport::DiagReport(const char* fileName) {
    // Append mode keeps the findings already in the file.
    if (fileName && *fileName) m_file = std::fopen(fileName, "a");
}

DiagReport::~DiagReport() {
    if (m_file) std::fclose(m_file);
}

void DiagReport::Line(const char* format, ...) {
    if (!m_file) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(m_file, format, args);
    va_end(args);
    std::fputc('\n', m_file);
}

int DiagReport::Verdict(const char* name, bool passed) {
    Line("%s: %s", name, passed ? "passed" : "FAILED");
    return passed ? 1 : 0;
}

int DiagBitsPerPixel(Uint32 sdlFormat) { return SDL_BYTESPERPIXEL(sdlFormat) * 8; }
