// The start-up's check of the game's data: which of the files that the main window loaded, and
// that the title screen will load, could not be opened or read, and where the game looked for
// them. One line per file goes to standard error; when the title cannot work without one of
// them (the message texts, the title and button pictures), one message box lists them, says
// where the game looked and that it reads its data from the current folder. Start-up then goes
// on as before: a missing picture stays an empty picture, missing texts read "MessageReadError".
#pragma once

#include <string>
#include <vector>

#include "media/DataFileSearch.h"

class MainWindow;

struct StartupProblem {
    std::string gameName;  // as the game names it: "data\MESSAGE.dat"
    bool damaged = false;  // there, but refused; otherwise missing
    bool titleNeedsIt = false;
    DataFileSearch search;  // where the lookup looked
    std::string why;        // for a damaged file: what is wrong with it
};

// The problems among the files the window holds after its creation (the four button pictures,
// the reference picture, the list texture, the message texts) and those the title loads (the
// title picture, and its music while music is on), in that order. Empty when all is well.
std::vector<StartupProblem> FindStartupProblems(const MainWindow& window);

// The line written to standard error for one problem (UTF-8, no line end).
std::string DescribeStartupProblem(const StartupProblem& problem);

// The text of the message box for a list of problems (UTF-8).
std::string StartupProblemBoxText(const std::vector<StartupProblem>& problems);

// Run by the main window once it has loaded its pictures and texts: the lines, and the box when
// the title needs a file that is missing or damaged. Returns the problems found.
std::vector<StartupProblem> ReportStartupProblems(const MainWindow& window);
