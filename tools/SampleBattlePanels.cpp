#include "tools/SampleBattlePanels.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/Font.h"
#include "tools/BmpWriter.h"
#include "tools/SampleMachines.h"
#include "tools/SampleShapes.h"
#include "tools/SampleTitle.h"
#include "tools/TextMask.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kKeyColour = 0xFF00FF;  // the melee frame's see-through colour
constexpr std::uint32_t kPanelTop = 0x283464;
constexpr std::uint32_t kPanelBottom = 0x10142C;
constexpr std::uint32_t kGold = 0xC8A050;
constexpr std::uint32_t kGoldLight = 0xF0D890;
constexpr std::uint32_t kGoldDark = 0x6A5020;
constexpr std::uint32_t kInset = 0x0A0C1C;
constexpr std::uint32_t kHeading = 0xF0D890;
constexpr std::uint32_t kParchment = 0xE8E0C8;
constexpr int kLabelSize = 12;
constexpr int kHeadingSize = 10;
constexpr int kCellWidth = kHeadingSize / 2;  // one byte of a row text

// ---- labelled buttons of control picture 1

struct PanelButton {
    int x, y, w, h;
    const char* line1;
    const char* line2;  // a second line, or null
};

// The faces the panels cut: the weapon screens' ammunition exchange and load, toward the acting
// unit and toward its partner, OK and back to the start (cancel is the pass face); hide, combat
// option, pass, weapon, magic, the reacting unit's pass and no-more-reactions, and the melee
// exchange's result and close. Later faces are drawn over the last frames of earlier ones.
constexpr PanelButton kButtons[] = {
    {300, 445, 40, 18, "交換", nullptr},
    {300, 463, 40, 18, "装填", nullptr},
    {300, 481, 40, 18, "←", nullptr},
    {300, 499, 40, 18, "→", nullptr},
    {0, 535, 64, 18, "決定", nullptr},
    {0, 553, 64, 18, "元に戻す", nullptr},
    {0, 571, 64, 18, "隠れる", nullptr},
    {192, 553, 64, 36, "戦闘", "オプション"},
    {0, 517, 64, 18, "パス", nullptr},
    {192, 517, 64, 18, "武器", nullptr},
    {192, 535, 64, 18, "魔法", nullptr},
    {384, 518, 120, 18, "パス", nullptr},
    {384, 536, 120, 18, "以後反応しない", nullptr},
    {420, 463, 40, 18, "結果", nullptr},
    {420, 445, 40, 18, "閉じる", nullptr},
    // The battle map's buttons: end of the turn, retreat, tactics information, system menu and
    // the two turns of the view.
    {0, 445, 64, 18, "ターン終了", nullptr},
    {0, 463, 64, 18, "撤退", nullptr},
    {0, 481, 64, 18, "作戦情報", nullptr},
    {0, 499, 64, 18, "システム", nullptr},
    {192, 445, 36, 36, "左へ", "回転"},
    {192, 481, 36, 36, "右へ", "回転"},
    // The message box's answers: no and yes of a question, OK of a notice, and the skip of an
    // event's lines.
    {268, 264, 56, 20, "いいえ", nullptr},
    {436, 264, 56, 20, "はい", nullptr},
    {324, 284, 56, 20, "OK", nullptr},
    {510, 304, 56, 20, "スキップ", nullptr},
    // The five page tabs of the tactics information and the scenario select, one below the
    // other, 20 high.
    {0, 28, 56, 20, "1", nullptr},
    {0, 48, 56, 20, "2", nullptr},
    {0, 68, 56, 20, "3", nullptr},
    {0, 88, 56, 20, "4", nullptr},
    {0, 108, 56, 20, "5", nullptr},
};

// Two label lines one under the other, centred on each other.
TextMask TwoLines(const TextMask& a, const TextMask& b) {
    TextMask m;
    m.width = std::max(a.width, b.width);
    m.height = a.height + b.height;
    m.coverage.assign(static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height), 0);
    auto put = [&m](const TextMask& part, int top) {
        const int left = (m.width - part.width) / 2;
        for (int y = 0; y < part.height; ++y)
            for (int x = 0; x < part.width; ++x)
                m.coverage[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(m.width) +
                           static_cast<std::size_t>(left + x)] = part.At(x, y);
    };
    put(a, 0);
    put(b, a.height);
    return m;
}

// ---- panels

// A panel: a gradient of night blue inside a gold frame with a light upper and a dark lower edge.
Rgba Panel(int w, int h) {
    Rgba c(w, h, Px(kPanelTop));
    Backdrop(c, kPanelTop, kPanelBottom);
    c.Rect(0, 0, w, 2, Px(kGold));
    c.Rect(0, h - 2, w, h, Px(kGold));
    c.Rect(0, 0, 2, h, Px(kGold));
    c.Rect(w - 2, 0, w, h, Px(kGold));
    c.Rect(2, 2, w - 2, 3, Px(kGoldLight));
    c.Rect(2, h - 3, w - 2, h - 2, Px(kGoldDark));
    return c;
}

// A recessed area where rows or a scroll track lie, one pixel of shadow around it.
void Inset(Rgba& c, int x0, int y0, int x1, int y1, std::uint32_t inside = kInset) {
    c.Rect(x0 - 1, y0 - 1, x1 + 1, y1 + 1, Px(kGoldDark));
    c.Rect(x0, y0, x1, y1, Px(inside));
}

// A text drawn from its top-left corner, without outline.
void Text(Rgba& c, std::string_view utf8, int size, int x, int top, std::uint32_t rgb) {
    const TextMask mask = RenderTextMask(utf8, plat::kGothicFaceName, size, plat::kFontWeightBold, 3);
    for (int y = 0; y < mask.height; ++y)
        for (int col = 0; col < mask.width; ++col) {
            const int px = x + col, py = top + y;
            if (px < 0 || py < 0 || px >= c.w || py >= c.h) continue;
            if (const int m = mask.At(col, y)) BlendInto(c.At(px, py), rgb, m);
        }
}

// Column headings over a rows area at x: each at the byte of the row text where its column starts.
struct Heading {
    int column;
    const char* utf8;
};
void Headings(Rgba& c, int x, int top, std::span<const Heading> headings) {
    for (const Heading& h : headings) Text(c, h.utf8, kHeadingSize, x + h.column * kCellWidth, top, kHeading);
}

// A picker's panel: its title in the top-left corner, the headings, the rows area.
Rgba PickerPanel(int w, int h, const char* title, int rowsWidth, int rowsHeight, std::span<const Heading> headings) {
    Rgba c = Panel(w, h);
    Inset(c, 9, 27, 9 + rowsWidth, 27 + rowsHeight);
    Text(c, title, kHeadingSize, 8, 4, 0xFFFFFF);
    Headings(c, 9, 15, headings);
    return c;
}

// A scroll track of a picker between its two buttons.
void Track(Rgba& c, int x, int top, int height) { Inset(c, x, top, x + 12, top + height, 0x1C2244); }

// The weapon rows' headings: the bytes where each column of "%2s%-16s %5s   %-3s  %-3s  %6s
// %-8s%-2s %2s %2s %2s  %2s" starts.
constexpr Heading kWeaponHeadings[] = {
    {2, "武器"}, {19, "射程"}, {27, "命中"}, {32, "威力"}, {37, "AP/PP"}, {45, "弾薬"},
    {53, "数"},  {56, "付"},   {59, "手"},   {62, "耐"},   {66, "可"},
};

Rgba AttackSelect() {
    // Hand rows at 27 and 39, stowed rows from 59 (six can be clicked, two more are shown).
    Rgba c = PickerPanel(370, 162, "攻撃に使う武器", 350, 24, kWeaponHeadings);
    c.Rect(9, 54, 359, 55, Px(kGoldDark));
    Inset(c, 9, 59, 359, 155);
    return c;
}

Rgba EncDlg() { return PickerPanel(360, 60, "手に持つ武器", 340, 24, kWeaponHeadings); }

Rgba UseCoDlg() {
    // "%2s  %-16s %5s   %3s%% (%3s%%)  %3s  (%3s) %6s(%6s) %4s %3s %2s %2s"
    static constexpr Heading kHeadings[] = {
        {0, "Lv"},          {4, "技能"},  {21, "射程"}, {29, "命中(武器)"}, {42, "威力(武器)"},
        {53, "消費(攻撃)"}, {68, "分類"}, {73, "値"},   {80, "可"},
    };
    Rgba c = PickerPanel(458, 110, "戦闘オプション", 420, 72, kHeadings);
    Track(c, 437, 34, 56);
    return c;
}

Rgba MagicSel() {
    // "%2s %-16s %2s   %3s    %2s    %-8s %4s %6s  %5s  %2s  %2s"
    static constexpr Heading kHeadings[] = {
        {0, "Lv"},    {3, "魔法"},  {20, "射程"},  {25, "範囲"}, {32, "数"},
        {38, "持続"}, {47, "種別"}, {52, "AP/PP"}, {60, "消費"}, {71, "可"},
    };
    Rgba c = PickerPanel(414, 134, "魔法", 365, 96, kHeadings);
    Track(c, 392, 34, 80);
    return c;
}

// The reaction panels: the attacked unit's choice, the reacting unit's list, weapon or magic.
Rgba RinkiDlg() { return Panel(84, 109); }
Rgba RinkiWm() { return Panel(84, 91); }
Rgba RinkiSel() {
    Rgba c = Panel(150, 145);
    Inset(c, 10, 10, 130, 82);
    Track(c, 132, 22, 48);
    return c;
}

// ---- the weapon screens

// The weapon change screen: the right and left hand lines, the stowed items, AP and cost.
Rgba WeaponChange() {
    Rgba c = Panel(276, 210);
    Text(c, "右手", kHeadingSize, 10, 6, kHeading);
    Text(c, "左手", kHeadingSize, 10, 33, kHeading);
    Text(c, "格納", kHeadingSize, 10, 59, kHeading);
    Text(c, "武器変更", kHeadingSize, 200, 2, 0xFFFFFF);
    Inset(c, 10, 19, 160, 31);
    Inset(c, 10, 45, 160, 57);
    Inset(c, 10, 71, 160, 167);
    Text(c, "残りAP", kHeadingSize, 180, 100, kHeading);
    Text(c, "消費AP", kHeadingSize, 180, 143, kHeading);
    Inset(c, 226, 99, 246, 111);
    Inset(c, 226, 142, 246, 154);
    return c;
}

// The weapon exchange screen: the acting unit's eight slots on the left, its partner's on the
// right, each side's AP and the cost between them.
Rgba WeaponExchange() {
    Rgba c = Panel(304, 180);
    Text(c, "自機", kHeadingSize, 10, 8, kHeading);
    Text(c, "相手", kHeadingSize, 180, 8, kHeading);
    Text(c, "武装交換", kHeadingSize, 126, 8, 0xFFFFFF);
    Inset(c, 10, 23, 130, 119);
    Inset(c, 180, 23, 300, 119);
    Text(c, "AP", kHeadingSize, 38, 130, kHeading);
    Text(c, "消費", kHeadingSize, 118, 130, kHeading);
    Text(c, "AP", kHeadingSize, 256, 130, kHeading);
    Inset(c, 15, 129, 35, 141);
    Inset(c, 142, 129, 162, 141);
    Inset(c, 270, 129, 290, 141);
    return c;
}

// ---- the melee exchange

// The frame: portrait windows in the see-through colour, plates for the value lines, the bars'
// slots, "VS" between them and the name plates.
Rgba MeleeFrame() {
    Rgba c = Panel(321, 156);
    c.Rect(6, 19, 86, 119, Px(kKeyColour));
    c.Rect(235, 19, 315, 119, Px(kKeyColour));
    Inset(c, 91, 8, 206, 35, kParchment);      // A's value lines at (93, 10) and (93, 22)
    Inset(c, 120, 102, 233, 129, kParchment);  // B's at (157, 104) and (122, 116)
    Inset(c, 109, 45, 211, 58, 0x202020);      // A's bar at (110, 46)
    Inset(c, 109, 78, 211, 91, 0x202020);      // B's bar ending at x 210
    Label(c, "VS", 14, 160, 60, 0xFFE060);
    Inset(c, 6, 133, 120, 148, 0x181C30);  // names at (8, 135) and (202, 135)
    Inset(c, 200, 133, 314, 148, 0x181C30);
    return c;
}

// A's bar (rows 0-10) and B's (rows 11-21): a gradient strip between see-through rows.
Rgba HpBars() {
    Rgba c(100, 22, Px(kKeyColour));
    for (int x = 0; x < 100; ++x) {
        for (int y = 1; y < 10; ++y) c.At(x, y) = Px(MixRgb(0x40E060, 0x107020, y * 255 / 9));
        for (int y = 12; y < 21; ++y) c.At(x, y) = Px(MixRgb(0xFFB040, 0xB03010, (y - 12) * 255 / 8));
    }
    return c;
}

Rgba Portraits(const std::vector<PanelPortrait>& portraits) {
    int rows = 1;
    for (const PanelPortrait& p : portraits) rows = std::max(rows, p.picture / 10 + 1);
    Rgba c(800, rows * 100, {0, 0, 0, 255});
    for (const PanelPortrait& p : portraits) {
        const Rgba one = SampleMachine(p.picture, p.nameCp932, p.flies, 80, 100);
        const int x0 = p.picture % 10 * 80, y0 = p.picture / 10 * 100;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 80; ++x) c.At(x0 + x, y0 + y) = one.px[static_cast<std::size_t>(y) * 80 + x];
    }
    return c;
}

// ---- the battle screen's lower panel: the unit status frame and its condition icons

constexpr std::uint32_t kStatusKey = 0xFF00FF;  // the frame's bottom-right colour: see-through

// The frame the unit status panel is composed on: two face frames, the name lines, labelled
// value boxes, the icon area and the turn number's box; see-through right of the panel below the
// icon rows, where the battle map's buttons lie.
Rgba UnitStatusFrame() {
    Rgba c = Panel(592, 142);
    c.Rect(516, 64, 592, 142, Px(kStatusKey));
    c.Rect(516, 62, 592, 64, Px(kGold));
    c.Rect(514, 64, 516, 142, Px(kGold));
    for (int x : {0, 100}) {
        c.Rect(x, 0, x + 100, 142, Px(kGoldDark));
        c.Rect(x + 1, 1, x + 99, 141, Px(kInset));
    }
    Inset(c, 206, 2, 354, 60);
    Inset(c, 360, 0, 568, 64, 0x141A38);
    struct Label {
        int x, y;
        const char* utf8;
    };
    static constexpr Label kLabels[] = {
        {210, 71, "AP"},   {210, 85, "PP"},   {210, 99, "総行動"}, {210, 113, "HP"},   {210, 127, "視界"},
        {318, 71, "近接"}, {318, 85, "射撃"}, {318, 99, "防御"},   {318, 113, "魔術"}, {318, 127, "法術"},
    };
    for (const Label& l : kLabels) {
        Inset(c, l.x + 42, l.y - 2, l.x + (l.x < 300 ? 100 : 94), l.y + 12);
        Text(c, l.utf8, kHeadingSize, l.x, l.y, kHeading);
    }
    Text(c, "ターン", kHeadingSize, 478, 82, kHeading);
    c.Rect(484, 96, 512, 115, Px(0xC8B478));  // behind the turn number
    c.At(591, 141) = Px(kStatusKey);
    return c;
}

// One condition icon: its tile colour and its sign (UTF-8, empty for a plain plate).
struct StatusIcon {
    std::uint32_t colour;
    const char* sign;
};

// The condition icons by number: plates 0-4 that carry numbers, then one tile a condition, blue
// and green for what helps, red and purple for what hinders.
// clang-format off
constexpr StatusIcon kStatusIcons[] = {
    {0x606878, ""},   {0xD8D0B8, ""},   {0xB0B8C8, ""},   {0x9CC0F0, ""},   {0xF0D890, ""},
    {0x3060C0, "盾"}, {0x3070D0, "盾"}, {0x2080B0, "護"}, {0x2088B8, "護"}, {0x2090C0, "護"},
    {0x30A090, "風"}, {0x4080A0, "抗"}, {0x8060C0, "幻"}, {0x505868, "隠"}, {0x30A0A0, "探"},
    {0x40B050, "速"}, {0x807050, "像"}, {0x6050A0, "拒"}, {0x9040A0, "歪"}, {0x3878B0, "連"},
    {0x3878B0, "連"}, {0x3878B0, "連"}, {0x3878B0, "連"}, {0xC0A030, "聖"}, {0xC8A838, "聖"},
    {0xD0B040, "聖"}, {0xC07020, "危"}, {0x40A040, "再"}, {0x606878, ""},   {0x606878, ""},
    {0xD0B848, "祝"}, {0x5050A0, "眠"}, {0x60A030, "毒"}, {0xB0A020, "痺"}, {0xA04090, "混"},
    {0x707070, "石"}, {0x702070, "呪"}, {0xA02020, "罰"}, {0x60A0E0, "凍"}, {0x808060, "網"},
    {0x805030, "遅"}, {0x604080, "黙"}, {0x904020, "縛"}, {0xB02050, "操"},
};
// clang-format on

// "data\status.bmp": 16 x 16 icons side by side, in the colours of the user-interface palette.
Indexed StatusIcons() {
    constexpr int kIcon = 16;
    const int count = static_cast<int>(std::size(kStatusIcons));
    Rgba c(kIcon * count, kIcon, Px(0x000000));
    for (int i = 0; i < count; ++i) {
        const StatusIcon& icon = kStatusIcons[i];
        const int x0 = i * kIcon;
        c.Rect(x0, 0, x0 + kIcon, kIcon, Px(MixRgb(icon.colour, 0x000000, 120)));
        c.Rect(x0 + 1, 1, x0 + kIcon - 1, kIcon - 1, Px(icon.colour));
        c.Rect(x0 + 1, 1, x0 + kIcon - 1, 2, Px(MixRgb(icon.colour, 0xFFFFFF, 110)));
        if (*icon.sign) Text(c, icon.sign, 12, x0 + 2, 2, 0xFFFFFF);
    }
    Indexed out(c.w, c.h, kSampleKeyIndex);
    for (std::size_t i = 0; i < c.px.size(); ++i) {
        const Rgba8& p = c.px[i];
        out.px[i] =
            NearestUiIndex(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
    }
    return out;
}

// "data\TacInf.bmp": the tactics information panel, its title under the tabs' row, the page's
// text area (the text box lies over it) and room for the close button.
Rgba TacticsInfoPanel() {
    Rgba c = Panel(332, 280);
    c.Rect(12, 34, 320, 35, Px(kGoldDark));
    Inset(c, 38, 54, 294, 234, kParchment);  // the page text is written in colour index 0, black
    Text(c, "作戦情報", kHeadingSize, 12, 38, kHeading);
    return c;
}

// "data\allmapbg.png": the minimap's ground, a dark plate in a gold frame, 199 x 202.
Rgba MinimapBackground() {
    Rgba c = Panel(199, 202);
    c.Rect(4, 3, 198, 198, Px(0x0A0C1C));
    return c;
}

TextMask PanelButtonLabel(const PanelButton& b) {
    return b.line2 ? TwoLines(ButtonLabelMask(b.line1, kLabelSize), ButtonLabelMask(b.line2, kLabelSize))
                   : ButtonLabelMask(b.line1, kLabelSize);
}

}  // namespace

void DrawBattlePanelButtons(Indexed& buttons) {
    const ButtonLookKind looks[4] = {ButtonLookKind::kNormal, ButtonLookKind::kHovered, ButtonLookKind::kDisabled,
                                     ButtonLookKind::kPressed};
    const std::vector<SheetButton> sheet = BattlePanelButtons();
    // Strips share the sheet: a strip's later frames may reach another button's place. The last
    // frames go down first and every normal face last, so each button shows its own label.
    for (int f = 3; f >= 0; --f)
        for (const SheetButton& b : sheet) {
            // A strip near the right edge keeps the frames that fit (the last is never shown).
            if (b.x + (f + 1) * b.w > buttons.w) continue;
            DrawButtonFace(buttons, b.x + f * b.w, b.y, b.w, b.h, looks[f], b.label);
        }
}

std::vector<SheetButton> BattlePanelButtons() {
    std::vector<SheetButton> list;
    for (const PanelButton& b : kButtons) list.push_back({b.x, b.y, b.w, b.h, PanelButtonLabel(b)});
    return list;
}

void WriteSampleBattlePanels(const fs::path& root, const std::vector<PanelPortrait>& portraits) {
    const fs::path data = root / "data";
    WriteRgbBmp(data / "attsel.bmp", AttackSelect());
    WriteRgbBmp(data / "EncDlg.bmp", EncDlg());
    WriteRgbBmp(data / "UseCoDlg.bmp", UseCoDlg());
    WriteRgbBmp(data / "MagicSel.bmp", MagicSel());
    WriteRgbBmp(data / "RinkiDlg.bmp", RinkiDlg());
    WriteRgbBmp(data / "RinkiSel.bmp", RinkiSel());
    WriteRgbBmp(data / "Rinkiwm.bmp", RinkiWm());
    WriteRgbBmp(data / "CAtkDlg.bmp", MeleeFrame());
    WriteRgbBmp(data / "HPBar.bmp", HpBars());
    WriteRgbBmp(data / "WepChg.bmp", WeaponChange());
    WriteRgbBmp(data / "WepexChg.bmp", WeaponExchange());
    WriteRgbBmp(data / "Unit.bmp", Portraits(portraits));
}

void WriteSampleBattleScreen(const fs::path& root) {
    const fs::path data = root / "data";
    WriteRgbBmp(data / "unitfrm.bmp", UnitStatusFrame());
    BmpImage icons;
    const Indexed strip = StatusIcons();
    icons.width = strip.w;
    icons.height = strip.h;
    icons.bitCount = 8;
    icons.pixels = strip.px;
    icons.palette = UiPalette();
    WriteFileBytes(data / "status.bmp", WriteBmp(icons));
    WriteRgbaPng(data / "allmapbg.png", MinimapBackground());
    WriteRgbBmp(data / "TacInf.bmp", TacticsInfoPanel());
}

}  // namespace tools
