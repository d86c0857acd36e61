/*
 * Draws a picker's rows into one picture and runs a modal panel in which the player clicks one of
 * them. Derived constructors add the rows and call DrawRows; Run then builds a scroll list over
 * that picture and waits until the list reports a change. OnCommand receives the click during that
 * wait and either stores the choice or clears the change, which keeps the wait going. The row
 * texts, usability flags and ids are parallel vectors, so a row number indexes all three.
 */
#include "battle/turns/BattlePicker.h"

#include <algorithm>

#include "app/GuiRequests.h"
#include "app/MainWindow.h"
#include "app/ScrollList.h"
#include "app/TextImage.h"
#include "battle/turns/ModalPanel.h"
#include "media/Dib.h"

namespace {

constexpr std::uint8_t kBackIndex = 4;  // the see-through index of row pictures

// The panel's picture, or, when it is missing, a dark panel that still holds the rows and the
// scroll controls, so the player can choose all the same.
std::unique_ptr<CDib> PanelPicture(const CBattlePicker::Layout& layout) {
    // For the combat option layout this gives 18 + 420 + 24 = 462 wide, and max(27 + 72, 22 + 56 +
    // 24) + 9 = 111 high, so the taller of rows and scroll track decides.
    const int w = kPickerRowsX * 2 + layout.rowsWidth + (layout.scrolls ? 24 : 0);
    const int h = std::max(kPickerRowsY + layout.rowsHeight, layout.scrollY + layout.trackHeight + 24) + 9;
    return ModalPanel::LoadPicture(layout.picture, w, h);
}

}  // namespace

std::unique_ptr<CDib> PickerRowText(const std::string& text, const CDib& refer, int colourX, int size) {
    if (text.empty()) return nullptr;
    const std::uint8_t fore = refer.GetPixelIndex(colourX, 0);
    const std::uint8_t back = kBackIndex;
    // The text is drawn with palette indices taken from the reference picture, so its palette has
    // to be copied as well or the indices would show other colours.
    std::unique_ptr<CDib> picture(MakeTextImage(text, size, 0, 0, &fore, &back));
    if (!picture || !picture->HasPixels()) return nullptr;
    picture->CopyPalette(&refer);
    return picture;
}

CBattlePicker::CBattlePicker(UnitRecord* unit, const Layout& layout)
    : m_unit(unit), m_mainWindow(ModalPanel::GameWindow()), m_layout(layout) {}

CBattlePicker::~CBattlePicker() = default;

void CBattlePicker::AddRow(std::string text, bool usable, int id) {
    m_rows.push_back(std::move(text));
    m_rowUsable.push_back(usable ? 1 : 0);
    m_rowId.push_back(id);
}

// Any row number may be passed; one outside the list counts as unusable.
bool CBattlePicker::RowUsable(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < m_rowUsable.size() && m_rowUsable[row] != 0;
}

int CBattlePicker::RowId(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < m_rowId.size() ? m_rowId[row] : -1;
}

std::unique_ptr<CDib> DrawRowsPicture(const std::vector<std::string>& rows, int width) {
    CDib refer;
    refer.Load("data\\refer.bmp");
    // An empty list still gets one blank row, because a picture of height 0 would be of no use to
    // the panel.
    const int count = std::max(static_cast<int>(rows.size()), 1);
    auto picture = std::make_unique<CDib>();
    if (!picture->Create(width, kPickerRowHeight * count, 8, 0)) return nullptr;
    picture->CopyPalette(&refer);
    picture->DrawIndexed(0, 0, picture->GetWidth() - 1, picture->GetHeight() - 1, kRopSet, kBackIndex, kDrawFilled);
    // An empty text yields no picture and leaves its 12-pixel band blank, so later rows keep their
    // positions.
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (std::unique_ptr<CDib> text = PickerRowText(rows[k], refer))
            picture->Blit(text.get(), 0, kPickerRowHeight * static_cast<int>(k), kBackIndex);
    return picture;
}

void CBattlePicker::DrawRows() { m_rowsPicture = DrawRowsPicture(m_rows, m_layout.rowsWidth); }

int CBattlePicker::Run() {
    choice = -1;
    std::unique_ptr<CDib> picture = PanelPicture(m_layout);
    ModalPanel panel(m_mainWindow);
    // A panel that cannot open reports the same 2 as a cancelled choice, with `choice` already
    // reset to -1.
    if (!panel.Open(ModalPanel::CentredRect(picture->GetWidth(), picture->GetHeight()))) return 2;

    // The background is copied before the rows are painted in below; copied later, it would carry
    // the first rows' text under a scrolled list.
    CDib* background = panel.AdoptPicture(ModalPanel::Copy32(*picture));
    ScrollList& list = panel.NewList();
    list.rows = static_cast<int>(m_rows.size());
    list.visible = m_layout.visibleRows;
    list.rowHeight = kPickerRowHeight;
    list.width = m_layout.rowsWidth;
    list.rowsPicture = m_rowsPicture.get();
    list.background = background;
    if (m_rowsPicture)
        picture->BlitRect(m_rowsPicture.get(), kPickerRowsX, kPickerRowsY,
                          plat::RECT{0, 0, m_layout.rowsWidth, kPickerRowHeight * m_layout.visibleRows}, 4);
    panel.AddRowsArea(list, kPickerRowsX, kPickerRowsY, m_layout.rowsWidth, m_layout.rowsHeight, m_layout.listId, this);
    if (m_layout.scrolls)
        panel.AddScrollControls(list, m_layout.scrollX, m_layout.scrollY, m_layout.trackHeight,
                                plat::RECT{kPickerRowsX, kPickerRowsY, kPickerRowsX + m_layout.rowsWidth,
                                           kPickerRowsY + m_layout.rowsHeight});
    panel.Show(*picture);
    picture.reset();

    // OnCommand acts on the list only while this pointer is set, and the list belongs to the
    // panel, so it is cleared before the panel closes.
    m_list = &list;
    panel.RunUntil([&list] { return list.changed != 0; });
    m_list = nullptr;
    panel.Close();
    return choice == -1 ? 2 : 1;
}

void CBattlePicker::OnCommand(int id) {
    // The selection is a row number in the whole list. The id, not the row, goes into `choice`: a
    // row with id 102 gives 103. Clearing `changed` is what makes RunUntil wait for another click.
    if (m_list && id == m_layout.listId) {
        const int row = m_list->selection;
        if (row < static_cast<int>(m_rows.size()) && RowUsable(row))
            choice = m_rowId[static_cast<std::size_t>(row)] + 1;
        else
            m_list->changed = 0;  // not a row that can be taken: the choice goes on
    }
    RefreshHover();
}
