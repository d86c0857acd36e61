// The game's numbered texts (notices, questions, labels) from "data\MESSAGE.dat". The main
// window loads the file when it is created and frees it when it closes; GetMessageText loads it
// on demand while it is not loaded. Main thread only.
#pragma once

#include <string>

// The file's name as the game opens it through CPackFile (loose or in the data bundle).
inline constexpr const char* kMessageFileName = "data\\MESSAGE.dat";

// Reads "data\MESSAGE.dat" whole as stored (compressed) and indexes its texts. True when every
// byte was read. A missing file leaves nothing loaded; a short read keeps what was read, so
// later fetches see only those bytes.
bool LoadMessageFile();

// Text n (0-based) of the message file, CR turned into LF; "MessageReadError" when the file
// cannot be loaded (it is tried again on every call). A number past the last text, or negative,
// gives ""; a text over 2047 bytes is cut to 2047.
std::string GetMessageText(int n);

// Frees the loaded file (main window close).
void FreeMessageFile();

// True while the file's bytes are held.
bool MessageFileLoaded();

// True when the file held was read whole and its texts are complete: a cut or damaged file is
// still loaded (its complete texts are served), but is not intact.
bool MessageFileIntact();
