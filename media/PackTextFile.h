// CPackTextFile: reads lines from any data file CPackFile opens (loose, bundle entry, or LZSS
// ".sld", which is decoded on the way).
#pragma once

#include <string>

#include "media/PackFile.h"

class CPackTextFile : public CPackFile {
public:
    CPackTextFile() = default;

    // The next line with its LF (and a CR before it); NUL bytes dropped; "" at the end.
    std::string ReadLine();
};
