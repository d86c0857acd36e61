// The weapon exchange screen: two allied units side by side hand weapons and equipment to each
// other. Both units' eight weapon slots are listed; the player selects one on each side and moves
// or swaps the two on working copies (WeaponExchangeWork), each move adding its AP cost; OK
// writes both copies back and takes the total from both units' AP.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/GameScreen.h"
#include "battle/turns/WeaponScreens.h"
#include "battle/turns/WeaponWork.h"
#include "platform/Types.h"

class CDib;
class MainWindow;
struct ScrollList;
struct UnitRecord;

// "この武装は交換出来ません@$c"
extern const char kCannotExchangeText[];
// "修正後のAPが0になります@$c" and "修正後のPPが0になります@$c"
extern const char kNoApAfterText[];
extern const char kNoPpAfterText[];

class CWeaponExchangeScreen : public CGameScreen, public WeaponScreenCommands {
public:
    // Control ids (kReset, kOk and kCancel are shared).
    static constexpr std::uint16_t kListA = 1356;
    static constexpr std::uint16_t kListB = 1357;
    static constexpr std::uint16_t kTowardA = 1358;
    static constexpr std::uint16_t kTowardB = 1359;

    CWeaponExchangeScreen(UnitRecord* unitA, UnitRecord* unitB);
    ~CWeaponExchangeScreen() override;

    // Shows the screen until OK commits (1) or the player cancels (2).
    int Run();
    void OnCommand(int id) override;
    // Rebuilds both sides' lines, selects slot 0 on each side and rewrites every box.
    void Refresh();
    // Rewrites the sixteen line boxes, the selected line of each side on the highlight colour.
    void DrawRows();

    const WeaponExchangeWork& Work() const { return m_work; }
    const TextBoxes& Boxes() const { return m_boxes; }
    // Box numbers among Boxes(): A's eight lines, B's eight, A's AP, B's AP, the cost.
    static constexpr int RowBoxA(int i) { return i; }
    static constexpr int RowBoxB(int i) { return 8 + i; }
    static constexpr int kApBoxA = 16, kApBoxB = 17, kCostBox = 18;

    plat::RECT panelRect{};
    int result = -1;
    int selA = 0;
    int selB = 0;
    std::array<std::string, kWeaponScreenSlots> rowsA;
    std::array<std::string, kWeaponScreenSlots> rowsB;
    WeaponScreenDialogs dialogs;

private:
    void Commit();

    UnitRecord* m_unitA = nullptr;
    UnitRecord* m_unitB = nullptr;
    MainWindow* m_mainWindow = nullptr;
    std::unique_ptr<CDib> m_refer;
    WeaponExchangeWork m_work;
    TextBoxes m_boxes;
    ScrollList* m_listA = nullptr;  // while Run shows the screen
    ScrollList* m_listB = nullptr;
};
