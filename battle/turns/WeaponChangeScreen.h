// The weapon change screen: the player rearranges one unit's weapons on a working copy
// (WeaponChangeWork) — a stowed weapon into the right or left hand, a hand emptied, an item
// discarded, ammunition loaded or exchanged — each change adding its AP cost to a running
// total; OK writes the copy back and takes the total from the unit's AP. CAmmoSelect is the
// list menu that picks the ammunition for a bow or crossbow.
#pragma once

#include <string>
#include <vector>

#include "app/GameScreen.h"
#include "battle/turns/WeaponScreens.h"
#include "battle/turns/WeaponWork.h"
#include "platform/Types.h"

class MainWindow;
struct ScrollList;
struct UnitRecord;
struct WeaponSlot;

class CAmmoSelect : public CGameScreen {
public:
    // The rows are the slots of `unit` (the screen passes its working copy) holding what
    // `weapon` fires.
    explicit CAmmoSelect(const UnitRecord* unit) : unit(unit) {}

    // With no rows, the notice that there is no ammunition, and 2; else the list menu at the
    // cursor: 1 with choice = 100 + the chosen slot, or 2 when cancelled.
    int Run();
    // "%-8s :%2s" rows, one per slot of ammoSlot.
    std::vector<std::string> Rows() const;

    std::vector<int> ammoSlot;
    int choice = -1;
    const WeaponSlot* weapon = nullptr;
    const UnitRecord* unit = nullptr;
    WeaponScreenDialogs dialogs;
};

// "この装備の予備弾はありません"
extern const char kNoAmmunitionText[];
// "この装備を破棄します。よろしいですか？"
extern const char kDiscardQuestion[];

class CWeaponChangeScreen : public CGameScreen, public WeaponScreenCommands {
public:
    // Control ids (kReset, kOk and kCancel are shared).
    static constexpr std::uint16_t kStowList = 1110;
    static constexpr std::uint16_t kRightLine = 1350;
    static constexpr std::uint16_t kLeftLine = 1351;
    static constexpr std::uint16_t kExchangeRight = 1352;
    static constexpr std::uint16_t kLoadRight = 1353;
    static constexpr std::uint16_t kExchangeLeft = 1354;
    static constexpr std::uint16_t kLoadLeft = 1355;

    explicit CWeaponChangeScreen(UnitRecord* unit);
    ~CWeaponChangeScreen() override;

    // Shows the screen until OK commits (1) or the player cancels (2).
    int Run();
    void OnCommand(int id) override;
    // Rebuilds the rows from the copy and rewrites the five boxes.
    void Refresh();

    const WeaponChangeWork& Work() const { return m_work; }
    const WeaponChangeRows& Rows() const { return m_rows; }
    // The screen's text boxes (the right hand, the left hand, AP, cost, stowage).
    const TextBoxes& Boxes() const { return m_boxes; }

    plat::RECT panelRect{};
    int result = -1;
    WeaponScreenDialogs dialogs;

    // Box numbers among Boxes().
    static constexpr int kRightBox = 0, kLeftBox = 1, kApBox = 2, kCostBox = 3, kStowBox = 4;

private:
    void ChooseForHand(int hand);
    void Ammunition(int hand, bool exchange);

    UnitRecord* m_unit = nullptr;
    MainWindow* m_mainWindow = nullptr;
    WeaponChangeWork m_work;
    WeaponChangeRows m_rows;
    TextBoxes m_boxes;
    ScrollList* m_stowList = nullptr;  // while Run shows the screen
};
