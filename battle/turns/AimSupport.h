// What the aiming of a spell or a combat option shares: the lists of the command being aimed
// (held by the player window), the questions and menus it asks through, the counters shown on
// picked cells, and the highlight marks of single cells and of the whole map.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/rules/CellList.h"
#include "platform/Types.h"

struct UnitRecord;

// The command's lists and pick count, owned by the caller (the player window's members).
struct AimLists {
    std::unique_ptr<CCellList>& picked;
    std::unique_ptr<CCellList>& area;
    std::unique_ptr<CCellList>& target;
    int& pickCount;
};

// The player's answers. A missing entry answers no (question), 7 (menu: close) and shows
// nothing (notice).
struct AimDialogs {
    // A yes/no question: true for yes.
    std::function<bool(const std::string& text)> ask;
    // The aim's command menu: 1 cast, 2 take one back, 6 clear all, 7 close.
    std::function<int()> magicMenu;
    // The short-AP notice with the missing amount.
    std::function<void(int missing)> noticeShortAp;

    bool Ask(const std::string& text) const { return ask ? ask(text) : false; }
    int MagicMenu() const { return magicMenu ? magicMenu() : 7; }
    void NoticeShortAp(int missing) const {
        if (noticeShortAp) noticeShortAp(missing);
    }
};

// The counters on picked cells: one marker {x, y, count} per cell, each shown as a number over
// its cell through `show` and taken off through `remove` (in a battle the tactics screen's
// markers and the draw system's numbers; empty entries show nothing).
class CellCounters {
public:
    struct Marker {
        int x = 0;
        int y = 0;
        int count = 0;
        bool operator==(const Marker&) const = default;
    };

    std::function<void(int x, int y, int count, int number)> show;
    std::function<void(int x, int y)> remove;
    std::function<void()> clear;

    // The marker of a cell, or nullptr.
    const Marker* Find(int x, int y) const;
    // A marker with `count` (made when missing); `number` is what the cell shows.
    void Set(int x, int y, int count, int number);
    // The cell's marker and number gone.
    void Remove(int x, int y);
    // Every marker and number gone.
    void Clear();
    const std::vector<Marker>& Markers() const { return m_markers; }

private:
    std::vector<Marker> m_markers;
};

namespace aim {

// Columns and rows a whole-map aim and the mark clearing cover.
inline constexpr int kFirstCell = 1;
inline constexpr int kLastCell = 48;
inline bool InPlayArea(int x, int y) { return x >= kFirstCell && x <= kLastCell && y >= kFirstCell && y <= kLastCell; }

// Highlight mark 2 on one cell, or none, in the cell state and the battle map's range layer.
void SetHighlight(int x, int y, bool on);
// Mark 2 on every cell of columns and rows 1-48 whose height is 1-59.
void MarkWholeMap();
// No cell of columns and rows 1-48 marked; the range layer emptied.
void ClearAllMarks();
// Unmarks and frees a list (a missing list is fine).
void UnmarkAndFree(std::unique_ptr<CCellList>& list);
// Marks a list in colour 2 when there is one.
void Mark(const std::unique_ptr<CCellList>& list);
// A copy of the first n records' points (all of them for n < 0).
std::unique_ptr<CCellList> CopyPoints(const CCellList& list, int n = -1);
// Takes AP off a unit; a cost above its AP leaves 0.
void SpendAp(UnitRecord& unit, int cost);

}  // namespace aim
