// The battle services that lead to the battle's hidden windows (animations, arrivals, the
// player's and the enemy's turns): while a battle runs, each entry reaches the window the main
// window holds at the time of the call, so an entry of a window that has closed does nothing.
// The battle set-up connects them once its windows exist; its teardown disconnects them before
// it closes the windows.
#pragma once

class MainWindow;

void ConnectBattleWindows(MainWindow& window);
void DisconnectBattleWindows();
