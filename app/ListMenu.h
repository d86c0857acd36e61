// The list menu: the game's modal pop-up choice, a framed column of text rows with a scroll bar
// when there are more rows than fit (MainWindow::ShowListMenu, request 2049), and the command
// menu of the magic and skill commands built on it.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"

class CDib;

// Where a list menu goes and how big it is, in pixels.
struct ListMenuLayout {
    int rows = 10;      // rows shown at once as asked, at least 10
    int rowHeight = 1;  // at least the font size, and at least 1
    int textWidth = 0;  // half the font size for each byte of the longest item
    int shownRows = 0;  // the smaller of the item count and rows
    bool scrollBar = false;
    int width = 0;
    int height = 0;
    plat::POINT rowOffset;  // where the rows start inside the menu
    plat::RECT rect;        // on the screen, moved inside the 800 x 600 frame
};

// The layout of a menu with its top-left corner at (x, y); a background picture replaces the
// frame (no border) and widens the menu to its own width.
ListMenuLayout LayOutListMenu(int x, int y, const std::vector<std::string>& items, int rows, int fontSize,
                              int rowHeight, const CDib* background);

// The four rows of the command menu: execute (magic or skill), take back one, clear all, close.
std::vector<std::string> CommandMenuItems(int magic);

// The command menu of the magic (magic nonzero) or skill commands at the cursor: 1 execute,
// 2 take back one, 6 clear all, 7 close (also when the menu is cancelled).
int RunCommandMenu(int magic);
