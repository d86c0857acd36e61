/*
 * Line reading is handed to ReadLineFrom, with this object as its source.
 */
#include "media/PackTextFile.h"

#include "media/TextFileLine.h"

std::string CPackTextFile::ReadLine() { return ReadLineFrom(*this); }
