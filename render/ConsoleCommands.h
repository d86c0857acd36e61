// The developer console's commands: each handler gets the words after its command word (a
// count of 0 asks for its help lines) and returns 1 when it carried the command out, 0 when it
// rejected it (too few words, numbers out of range, cells outside the map, no battle). A
// rejected command changes nothing.
#pragma once

#include <span>

#include "drawlib/DrawInterface.h"

int ConsoleMap(int count, const char* const* words);
int ConsoleView(int count, const char* const* words);
int ConsoleDark(int count, const char* const* words);
int ConsoleUnit(int count, const char* const* words);
int ConsoleObject(int count, const char* const* words);
int ConsoleEffect(int count, const char* const* words);
int ConsoleNumber(int count, const char* const* words);
int ConsoleScope(int count, const char* const* words);
int ConsoleFlag(int count, const char* const* words);
int ConsoleStockCommand(int count, const char* const* words);
int ConsoleCharacter(int count, const char* const* words);

struct ConsoleCommandEntry {
    const char* word;  // as registered with the library
    draw::ConsoleCommand handler;
};

// Every command word in the order it is registered.
std::span<const ConsoleCommandEntry> ConsoleCommandTable();
