// What the battle pickers share: rows of fixed-width text, each usable or not and standing for
// an id (a slot number, or 100 + a weapon slot); the rows drawn as one picture; and the modal
// choice over one scroll list in a panel centred in the map area. A click on a usable row sets
// `choice` to its id + 1 and ends the choice; a click on an unusable row, or below the last one,
// is ignored; a right click anywhere cancels (Run gives 2, `choice` stays -1).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/GameScreen.h"

class CDib;
class MainWindow;
class ModalPanel;
struct ScrollList;
struct UnitRecord;

// Every row text of a picker is this many pixels high.
inline constexpr int kPickerRowHeight = 12;
// The rows area's corner inside every picker panel.
inline constexpr int kPickerRowsX = 9;
inline constexpr int kPickerRowsY = 27;

// The picture of a row text, size 10 (or `size`) in a text colour of the reference picture (its
// index at (colourX, 0): 200 the rows' and names' colour, 300 the melee values') on index 4, with
// that picture's colours; null for an empty text.
std::unique_ptr<CDib> PickerRowText(const std::string& text, const CDib& refer, int colourX = 200, int size = 10);
// An 8-bit picture of the rows, `width` wide and 12 pixels a row (at least one), index 4 where
// there is no text, drawn with "data\refer.bmp"; null when it cannot be made.
std::unique_ptr<CDib> DrawRowsPicture(const std::vector<std::string>& rows, int width);

class CBattlePicker : public CGameScreen {
public:
    // How a picker's panel is laid out: its picture, the id of its rows area, the area's size
    // and the rows it shows, and for a list that scrolls, where its up button lies and how tall
    // its track is.
    struct Layout {
        const char* picture = "";
        std::uint16_t listId = 0;
        int rowsWidth = 0;
        int rowsHeight = 0;
        int visibleRows = 0;
        bool scrolls = false;
        int scrollX = 0;
        int scrollY = 0;
        int trackHeight = 0;
    };

    ~CBattlePicker() override;

    // Shows the panel until a usable row is clicked (1) or the right button cancels (2).
    virtual int Run();
    void OnCommand(int id) override;

    // The id + 1 of the chosen row, -1 before a choice.
    int choice = -1;

    // The rows as built (texts, usability, ids), for the caller and tests.
    const std::vector<std::string>& Rows() const { return m_rows; }
    bool RowUsable(int row) const;
    int RowId(int row) const;
    const Layout& GetLayout() const { return m_layout; }

protected:
    CBattlePicker(UnitRecord* unit, const Layout& layout);

    void AddRow(std::string text, bool usable, int id);
    // The rows picture: as wide as the rows area, 12 pixels a row, index 4 where there is no
    // text, drawn with "data\refer.bmp". Called once the rows are built.
    void DrawRows();

    UnitRecord* m_unit = nullptr;
    MainWindow* m_mainWindow = nullptr;
    ScrollList* m_list = nullptr;  // while Run shows the panel
    std::vector<std::string> m_rows;
    std::vector<int> m_rowUsable;
    std::vector<int> m_rowId;
    std::unique_ptr<CDib> m_rowsPicture;

private:
    Layout m_layout;
};

// The layouts of the pickers with one list (CAttackSelect has its own, with two).
inline constexpr CBattlePicker::Layout kEncDlgLayout{"data\\EncDlg.bmp", 1345, 340, 24, 2, false, 0, 0, 0};
inline constexpr CBattlePicker::Layout kUseCoDlgLayout{"data\\UseCoDlg.bmp", 1346, 420, 72, 6, true, 437, 22, 56};
inline constexpr CBattlePicker::Layout kMagicSelectLayout{"data\\MagicSel.bmp", 1344, 365, 96, 8, true, 392, 22, 80};
