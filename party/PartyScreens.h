// The party screens opened by screen type. Until their own rules land each one is the plain
// stand-in panel with a button back to the title.
#pragma once

#include "app/PlaceholderScreen.h"

// Type 3.
class CSquadScreen : public CPlaceholderScreen {
public:
    CSquadScreen() : CPlaceholderScreen(3) {}
};

// Type 6.
class CPairingScreen : public CPlaceholderScreen {
public:
    CPairingScreen() : CPlaceholderScreen(6) {}
};

// Type 7.
class CCharacterScreen : public CPlaceholderScreen {
public:
    CCharacterScreen() : CPlaceholderScreen(7) {}
};

// Type 9: the growth report.
class CGrowthScreen : public CPlaceholderScreen {
public:
    CGrowthScreen() : CPlaceholderScreen(9) {}
};

// Type 13.
class CUnitScreen : public CPlaceholderScreen {
public:
    CUnitScreen() : CPlaceholderScreen(13) {}
};
