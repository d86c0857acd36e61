// The map cell status line: the box in the battle frame that tells the column and row, the
// cover, the height and the terrain of the cell under the cursor, and the turn number beside
// it. It reads the tactical map through the scene's map view (render/SceneServices.h) and the
// turn and the status panel's frame picture through the game parts.
#include <cstdio>
#include <memory>
#include <string>

#include "app/GameParts.h"
#include "app/MainWindow.h"
#include "app/TextImage.h"
#include "media/Dib.h"
#include "render/QZDraw.h"
#include "render/SceneServices.h"

namespace {

const char* const kTerrainNames[64] = {
#include "app/TerrainNames.inc"
};

constexpr int kNoCell = 0;
constexpr int kPickingOff = -1;
constexpr int kTextSize = 12;
constexpr std::uint8_t kTextBackground = 4;  // the transparent index of text pictures
constexpr int kForbiddenKind = 63;
constexpr int kLastMarkedKind = 62;

// The box: the status picture at (445, 530), the four pieces of the text one below the other.
constexpr int kBoxX = 445, kBoxY = 530;
constexpr int kPieceX = 446;
constexpr struct { int left, right, y; } kPieces[] = {{0, 30, 531}, {30, 42, 546}, {42, 54, 561}, {54, 102, 576}};
// The turn number: a part of the status panel's frame, the number over it.
constexpr plat::RECT kTurnFrame{484, 96, 512, 115};
constexpr int kTurnFrameX = 488, kTurnFrameY = 551, kTurnX = 496, kTurnY = 555;

// A text picture in the reference picture's colours; none when it cannot be drawn.
std::unique_ptr<CDib> TextPicture(const MainWindow& w, const std::string& text) {
    const std::uint8_t fore = w.m_referPicture ? w.m_referPicture->GetPixelIndex(200, 0) : 0;
    const std::uint8_t back = kTextBackground;
    std::unique_ptr<CDib> picture(MakeTextImage(text, kTextSize, 0, 0, &fore, &back));
    if (picture) picture->CopyPalette(w.m_referPicture);
    return picture;
}

std::string Format2(int v) {
    char text[16];
    std::snprintf(text, sizeof text, "%2d", v);
    return text;
}

}  // namespace

void MainWindow::DrawCellInfo(int id) {
    std::string cover = "--", height = "--", line = "--/------        ";
    int column = -1, row = -1;
    const int hovered = m_draw ? m_draw->MousePick().Hovered() : kPickingOff;
    if ((id & 0xFFFF) == MainWindow::kMapHotSpot && hovered != kNoCell && hovered != kPickingOff) {
        column = hovered & 0xFF;
        row = (hovered >> 8) & 0xFF;
    }
    if (m_draw) m_draw->Scope().HideCursor();
    BattleMapView map;
    if (column >= 0 && GetBattleMapView(map) && map.Inside(column, row)) {
        const std::size_t index = static_cast<std::size_t>(map.CellIndex(column, row));
        const int kind = map.kinds[index] & 63;
        const std::uint8_t* o = map.Obstacle(column, row);
        const bool standing = o[kObstacleHp] != 0;
        std::string name = kTerrainNames[kForbiddenKind];
        if (kind != 0) {
            name = kTerrainNames[kind];
            cover = Format2(map.CellStateField(index, BattleMapView::kCoverOffset) & 0xFF);
            height = Format2((standing ? o[kObstacleZ] : 0) + map.heights[index]);
        }
        const bool solid = standing && o[kObstacleType] == 0;
        if (solid) {
            name = kTerrainNames[kForbiddenKind];
            cover = "--";
            height = "--";
        }
        char text[64];
        std::snprintf(text, sizeof text, "%2d/%2d%s%s%-8s", column, row, cover.c_str(), height.c_str(), name.c_str());
        line = text;
        if (kind >= 1 && kind <= kLastMarkedKind && !solid && m_draw) m_draw->Scope().SetCursor(column, row, 1);
    }
    if (m_backPicture) {
        if (m_statusPicture) m_backPicture->Blit(m_statusPicture, kBoxX, kBoxY, 0);
        if (const std::unique_ptr<CDib> text = TextPicture(*this, line)) {
            for (const auto& piece : kPieces)
                m_backPicture->BlitRect(text.get(), kPieceX, piece.y,
                                        plat::RECT{piece.left, 0, piece.right, text->GetHeight()}, kTextBackground);
        }
    }
    DrawTurnNumber(TheGameParts().BattleTurn(*this));
}

void MainWindow::DrawTurnNumber(int turn) {
    if (!m_backPicture) return;
    if (const CDib* frame = TheGameParts().StatusPanelFrame(*this))
        m_backPicture->BlitRect(frame, kTurnFrameX, kTurnFrameY, kTurnFrame, 0);
    if (const std::unique_ptr<CDib> text = TextPicture(*this, Format2(turn)))
        m_backPicture->Blit(text.get(), kTurnX, kTurnY, kTextBackground);
}
