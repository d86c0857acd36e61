/*
 * Builds a dump's text with two passes of vsnprintf and replaces the named user file with it. The
 * command handlers pick the form from their word first, then hand over the finished text, and each
 * outcome is printed to the console.
 */
#include "render/ConsoleDump.h"

#include <cstdarg>
#include <cstdio>

#include "platform/ShellOpen.h"
#include "platform/UserFiles.h"
#include "render/ConsoleArgs.h"
#include "render/DebugConsole.h"
#include "render/LogFile.h"

namespace console {

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out;
    if (n > 0) {
        // The extra byte holds the terminator: for "abc" n is 3, 4 bytes are written and the
        // string is cut back to 3.
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, again);
        out.resize(static_cast<std::size_t>(n));
    }
    va_end(again);
    return out;
}

DumpForm DumpFormOf(const char* word) {
    if (IsWord(word, "dump")) return DumpForm::Open;
    if (IsWord(word, "file")) return DumpForm::WriteOnly;
    return DumpForm::None;
}

int WriteDump(const char* fileName, std::string_view text, DumpForm form) {
    const std::filesystem::path path = plat::UserFilePath(fileName);
    CLogFile file;
    if (!file.Open(path, false)) {
        PrintLine("cannot create " + path.string());
        return 0;
    }
    const bool written = text.empty() || file.Write(text.data(), text.size());
    // Closed before the desktop program is started, so that it finds the whole text.
    file.Close();
    if (!written) {
        PrintLine("cannot write " + path.string());
        return 0;
    }
    PrintLine("wrote " + path.string());
    if (form != DumpForm::Open) return 1;
    switch (plat::OpenWithDesktop(path)) {
        case plat::ShellOpenResult::Started: break;
        case plat::ShellOpenResult::NoOpener: PrintLine("xdg-open is not installed: open the file yourself"); break;
        case plat::ShellOpenResult::Failed: PrintLine("xdg-open could not be started"); break;
    }
    return 1;
}

}  // namespace console
