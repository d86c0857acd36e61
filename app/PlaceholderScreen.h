// The stand-in of a campaign or party screen whose own rules are not in the game yet: it shows
// a plain panel with one button that leaves the screen for the title, so a player who reaches
// it is never stuck.
#pragma once

#include "app/GameScreen.h"

// The id of the panel's one button.
inline constexpr int kPlaceholderNextButton = 1109;

class CPlaceholderScreen : public CGameScreen {
public:
    // screenType is the number the screen switch opens it by.
    explicit CPlaceholderScreen(int screenType) : m_screenType(screenType) {}

    // Fades in the panel and puts up the button.
    void Open();
    // The button closes the screen and returns to the title.
    void OnCommand(int id) override;

    int ScreenType() const { return m_screenType; }

private:
    int m_screenType;
};
