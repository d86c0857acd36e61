// The console's dump files: a text written whole into the per-user folder (rewriting the file),
// then, for the "dump" form, opened with the desktop's default program; the "file" form only
// writes it. The console says where the file went, or why it could not be opened.
#pragma once

#include <string>
#include <string_view>

namespace console {

// printf into a string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The form word of a dump command: "dump" opens the file, "file" does not; anything else is not
// a dump form.
enum class DumpForm { None, Open, WriteOnly };
DumpForm DumpFormOf(const char* word);

// 1 when the file was written (whether or not it could be opened), 0 when it could not be made.
int WriteDump(const char* fileName, std::string_view text, DumpForm form);

}  // namespace console
