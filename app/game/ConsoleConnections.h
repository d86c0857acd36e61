// The developer console reaches the game's tables through its console services; the game
// assembly fills them at start with entries that find the battle, the campaign words, the stock
// and the characters where the game keeps them (an entry answers "no battle" while none runs).
#pragma once

void InstallConsoleServices();
