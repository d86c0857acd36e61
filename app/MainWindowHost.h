// The message-window host of the running game: the built-in services plus the OK button that
// "$c" presses, which needs the main window for its answer.
#pragma once

class MainWindow;

// Installs the host for the main window (at its creation) and takes it away again (at its
// close); the built-in host serves in between.
void InstallMessageWindowHost(MainWindow* window);
void RemoveMessageWindowHost();
