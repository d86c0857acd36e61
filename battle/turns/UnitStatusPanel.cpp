/*
 * Composes a unit's status on an off-screen canvas and copies it to the screen. SetUnit decides
 * whether a unit may be shown, loads the two faces and calls Show, which has Draw rebuild the
 * canvas in layers: frame, faces, text lines, condition icons. The icons are driven by tables: the
 * unit is encoded into its byte record, and the tables name the offsets to test, the icons to
 * place and the numbers to write on them. The offsets must therefore follow the encoded layout of
 * UnitRecord.
 */
#include "battle/turns/UnitStatusPanel.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "app/GuiRequests.h"
#include "battle/rules/BattleQueries.h"
#include "battle/rules/UnitData.h"
#include "battle/rules/UnitRecord.h"
#include "battle/turns/BattlePicker.h"
#include "battle/turns/PanelPictures.h"
#include "media/Dib.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/MachineTable.h"
#include "party/tables/NameTables.h"
#include "party/tables/WordTables.h"
#include "platform/RecordCodec.h"

namespace {

constexpr int kTextSize = 12;
// This and the next are x positions handed to PickerRowText with the refer picture, one for
// ordinary text and one for the numbers on icons.
constexpr int kTextColourX = 200;
constexpr int kNumberColourX = 300;
constexpr int kLinesX = 210;
constexpr int kIconsX = 360;

// "軽量型", "標準型", "重量型", "飛翔型", "浮遊型", "水中型", "水陸型", "車両型", "水軽量型",
// "水標準型", "水重量型"
constexpr std::array<const char*, 11> kClassWords{
    "\x8C\x79\x97\xCA\x8C\x5E",         "\x95\x57\x8F\x80\x8C\x5E",         "\x8F\x64\x97\xCA\x8C\x5E",
    "\x94\xF2\xE3\xC4\x8C\x5E",         "\x95\x82\x97\x56\x8C\x5E",         "\x90\x85\x92\x86\x8C\x5E",
    "\x90\x85\x97\xA4\x8C\x5E",         "\x8E\xD4\x97\xBC\x8C\x5E",         "\x90\x85\x8C\x79\x97\xCA\x8C\x5E",
    "\x90\x85\x95\x57\x8F\x80\x8C\x5E", "\x90\x85\x8F\x64\x97\xCA\x8C\x5E",
};
constexpr const char* kAttributeFormat = "%s\x91\xAE\x90\xAB%s";  // "%s属性%s"
constexpr const char* kFullWidthM = "\x82\x6C";                   // "Ｍ"

// ---- the condition icons

enum class When : std::uint8_t {
    byteSet,  // the byte at `offset` is not 0
    intSet,   // the 32-bit word at `offset` is not 0
    byteIs,   // the byte equals `value`
    byteFrom3To7,
    enchanted,  // an equipment slot holds an item with an enchantment
};

// An icon: a fixed number, or a byte of the record plus `add`.
struct Icon {
    int add = 0;
    int fromByte = -1;
};

// A number written on icon `onIcon`: the format with a byte of the record, the largest
// enchantment (fromByte -2), or the format alone (-1).
struct Number {
    // Counts from 0 within the condition's icons and only sets where the text is placed.
    int onIcon = 0;
    const char* format = nullptr;
    int fromByte = -1;
};

// One entry of the icon block: when its test holds, its icons go side by side from x in the given
// row, and its numbers are written over them. The two counts are needed because unused array
// places hold defaults, and a default Icon would draw icon 0.
struct Condition {
    int row = 0;
    int x = 0;
    When when = When::byteSet;
    int offset = 0;
    int value = 0;
    std::array<Icon, 3> icons{};
    int iconCount = 0;
    std::array<Number, 2> numbers{};
    int numberCount = 0;
};

// Differs from the offsets (0 and up) and from -1 (format alone), so fromByte can carry it as a
// third choice.
constexpr int kLargestEnchantment = -2;

// clang-format off
constexpr std::array<Condition, 17> kConditions{{
    {0, 360, When::enchanted, 0, 0,   {{{5}, {1}}},            2, {{{1, "%2d", kLargestEnchantment}}}, 1},
    {0, 392, When::byteSet, 207, 0,   {{{5, 206}, {0, 206}}},  2, {{{1, "%2d", 207}}}, 1},
    {0, 424, When::byteSet, 215, 0,   {{{7, 214}, {1}}},       2, {{{1, "%2d", 215}}}, 1},
    {0, 456, When::byteSet, 221, 0,   {{{10}, {3}}},           2, {{{1, "%2d", 221}}}, 1},
    {0, 488, When::byteSet, 219, 0,   {{{11}, {1}}},           2, {{{1, "%2d", 219}}}, 1},
    {0, 520, When::byteSet, 216, 0,   {{{12}, {1}, {1}}},      3, {{{1, "%2d", 216}, {2, "+%d", 218}}}, 2},
    {1, 360, When::byteSet, 56, 0,    {{{13}, {1}}},           2, {{{1, "%2d", 56}}}, 1},
    {1, 392, When::byteSet, 251, 0,   {{{14}, {1}}},           2, {{{1, "%2d", 251}}}, 1},
    {1, 424, When::byteIs, 223, 1,    {{{15}, {3}}},           2, {{{1, "%2d", 224}}}, 1},
    {1, 456, When::intSet, 232, 0,    {{{16}, {1}}},           2, {{{1, kFullWidthM}}}, 1},
    {1, 488, When::intSet, 228, 0,    {{{17}, {1}}},           2, {{{1, kFullWidthM}}}, 1},
    {1, 520, When::byteSet, 236, 0,   {{{18}, {1}}},           2, {{{1, "%2d", 236}}}, 1},
    {1, 552, When::byteFrom3To7, 248, 0, {{{16, 248}}},        1, {}, 0},
    {2, 360, When::byteSet, 210, 0,   {{{23, 209}, {4}}},      2, {{{1, "%2d", 210}}}, 1},
    {2, 392, When::byteSet, 252, 0,   {{{26}, {4}}},           2, {{{1, "%2d", 252}}}, 1},
    {2, 424, When::intSet, 240, 0,    {{{27}, {4}}},           2, {{{1, "**"}}}, 1},
    {2, 456, When::byteSet, 36, 0,    {{{30}, {4}, {4}}},      3, {{{1, "**"}, {2, "+%d", 36}}}, 2},
}};

// Row 3: one icon a place from x 360, each shown while its condition holds.
struct Single {
    int icon;
    When when;
    int offset;
    int value;
};
// The place follows the index, so a condition that does not hold leaves a gap: the third entry
// sits at 360 + 2 x 16 = 392 whatever the others do. Reordering the entries moves their icons.
constexpr std::array<Single, 13> kSingles{{
    {31, When::intSet, 172, 0}, {32, When::intSet, 176, 0}, {33, When::byteSet, 184, 0},
    {34, When::byteSet, 189, 0}, {35, When::byteSet, 187, 0}, {36, When::intSet, 192, 0},
    {37, When::intSet, 200, 0}, {38, When::byteSet, 188, 0}, {39, When::byteSet, 212, 0},
    {40, When::byteIs, 223, 2}, {41, When::byteSet, 237, 0}, {42, When::byteSet, 185, 0},
    {43, When::byteSet, 204, 0},
}};
// clang-format on

using RecordBytes = std::vector<std::uint8_t>;

// Empty slots are skipped, so turns still stored in a slot without a weapon do not count. The
// result is 0 when no held item is enchanted.
int LargestEnchantment(const UnitRecord& unit) {
    int largest = 0;
    for (int i = 0; i < 8; ++i) {
        const WeaponSlot& s = unit.weapons[static_cast<std::size_t>(i)];
        if (s.weapon != 0) largest = std::max<int>(largest, s.enchantTurns);
    }
    return largest;
}

// b must be the encoding of this same unit: the enchantment test reads the unit's slots, the other
// tests read the bytes. Offsets are not checked against the size of b.
bool Holds(const RecordBytes& b, const UnitRecord& unit, When when, int offset, int value) {
    switch (when) {
        case When::byteSet: return b[static_cast<std::size_t>(offset)] != 0;
        case When::intSet: {
            std::int32_t v = 0;
            // Copying avoids reading the byte buffer through an int pointer, which the language
            // does not allow. Only zero or not zero matters here.
            std::memcpy(&v, &b[static_cast<std::size_t>(offset)], 4);  // the record is little-endian
            return v != 0;
        }
        case When::byteIs: return b[static_cast<std::size_t>(offset)] == value;
        case When::byteFrom3To7: {
            const int v = b[static_cast<std::size_t>(offset)];
            // The table adds 16 to this byte for the icon, so the range gives icons 19 to 23.
            return v >= 3 && v <= 7;
        }
        case When::enchanted: return LargestEnchantment(unit) != 0;
    }
    return false;
}

// The format must take no more than one int; text beyond 31 characters is cut off.
std::string Format(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// As Format, for formats with two ints.
std::string Format2(const char* format, int a, int b) {
    char text[32];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

// m_canvas is set in the body, not in the initialiser list: it is declared before m_frame, so
// there m_frame would not yet be loaded when its size is asked for.
CUnitStatusPanel::CUnitStatusPanel()
    : m_status(LoadedPicture("data\\status.bmp")),
      m_refer(LoadedPicture("data\\refer.bmp")),
      m_iconWork(NewPicture(kIcon, kIcon, 8)),
      m_frame(LoadedPicture("data\\unitfrm.bmp")),
      m_leftFace(NewPicture(kFaceW, kFaceH, 24)),
      m_rightFace(NewPicture(kFaceW, kFaceH, 24)) {
    // A missing frame leaves a canvas of the faces' and icons' extent, so the panel still shows.
    m_canvas = m_frame ? NewPicture(m_frame->GetWidth(), m_frame->GetHeight(), 24) : NewPicture(592, 142, 24);
    if (m_canvas && m_frame) m_canvas->Blit(m_frame.get(), 0, 0, 0);
    // An 8-bit picture holds only colour indices, so the work picture needs the strip's palette
    // for its icons to come out in the right colours on the 24-bit canvas.
    if (m_iconWork && m_status && m_status->GetBitCount() == 8) m_iconWork->CopyPalette(m_status.get());
}

CUnitStatusPanel::~CUnitStatusPanel() = default;

const char* CUnitStatusPanel::ClassWord(int code) {
    return code >= 0 && code < static_cast<int>(kClassWords.size()) ? kClassWords[static_cast<std::size_t>(code)] : "";
}

std::pair<int, int> CUnitStatusPanel::HandWeapons(const UnitRecord& unit) {
    int hand[4] = {};
    for (int i = 0; i < 8; ++i) {
        const WeaponSlot& s = unit.weapons[static_cast<std::size_t>(i)];
        if (s.weapon != 0 && s.hand >= 1 && s.hand <= 3) hand[s.hand] = s.weapon;
    }
    // Weapon 5 in hand 1 and weapon 9 in hand 2 give {5, 9}; a further weapon 12 with hand code 3
    // gives {12, 0}.
    if (hand[3] != 0) return {hand[3], 0};
    return {hand[1], hand[2]};
}

void CUnitStatusPanel::LoadFace(CDib* face, int n) {
    if (!face) return;
    char name[32];
    // The mask keeps the number within three digits: 7 loads kao007.bmp, and 300 becomes 44 and
    // loads kao044.bmp.
    std::snprintf(name, sizeof name, "data\\kao%03d.bmp", n & 0xFF);
    std::unique_ptr<CDib> picture = LoadedPicture(name);
    if (!picture) picture = LoadedPicture("data\\kaon01.bmp");
    // Cleared first so that the former unit's face does not remain when neither file can be
    // loaded.
    face->Clear();
    if (picture) face->BlitRect(picture.get(), 0, 0, plat::RECT{0, 0, kFaceW, kFaceH}, 0);
}

void CUnitStatusPanel::SetUnit(UnitRecord* unit) {
    // Choosing the shown unit again does not redraw it; Show does that when its values have
    // changed. A refused unit leaves the former one on the panel.
    if (unit == nullptr || unit == m_unit) return;
    if (MachineTable[unit->machineType].side != 0 && unit->findState < 2) return;
    m_unit = unit;
    const CharacterRecord& knight = CharacterTable[unit->knight];
    // The partner is found through the knight's record; its face goes on the left, the knight's on
    // the right.
    const CharacterRecord& partner = CharacterTable[knight.partner];
    LoadFace(m_leftFace.get(), partner.face);
    LoadFace(m_rightFace.get(), knight.face);
    ++m_faceLoads;
    Show();
}

void CUnitStatusPanel::Show() {
    if (m_unit == nullptr || !m_canvas) return;
    Draw();
    const int w = m_canvas->GetWidth(), h = m_canvas->GetHeight();
    // The colour argument is read from the canvas's bottom right pixel after Draw, so whatever is
    // drawn in that corner decides it.
    DrawToScreen32(m_canvas.get(), kScreenX, kScreenY, m_canvas->GetPixelRGB(w - 1, h - 1), plat::RECT{0, 0, -1, -1});
}

void CUnitStatusPanel::Draw() {
    if (m_unit == nullptr || !m_canvas) return;
    // Comes first because the copied frame covers the former text and icons; the later parts are
    // drawn over it.
    if (m_frame) m_canvas->Blit(m_frame.get(), 0, 0, 0);
    m_canvas->Blit(m_leftFace.get(), 0, 1, 0);
    m_canvas->Blit(m_rightFace.get(), kFaceW, 1, 0);
    DrawLines(*m_unit);
    DrawConditions(*m_unit);
}

void CUnitStatusPanel::DrawText(int x, int y, const std::string& text, bool number) {
    if (!m_refer || !m_canvas) return;
    // Text for which no picture comes back is left out, and without the refer picture no text is
    // drawn.
    if (std::unique_ptr<CDib> picture =
            PickerRowText(text, *m_refer, number ? kNumberColourX : kTextColourX, kTextSize))
        m_canvas->Blit(picture.get(), x, y, 4);
}

void CUnitStatusPanel::DrawIcon(plat::POINT p, int icon) {
    // Icon numbers come from record bytes; one past the strip draws nothing.
    if (!m_status || !m_iconWork || !m_canvas || icon < 0 || (icon + 1) * kIcon > m_status->GetWidth() ||
        m_status->GetHeight() < kIcon)
        return;
    // The icon goes through the work picture, one 16 x 16 cell at a time: icon 5 is cut from x 80
    // up to 96 of the strip.
    m_iconWork->BlitRect(m_status.get(), 0, 0, plat::RECT{icon * kIcon, 0, (icon + 1) * kIcon, kIcon}, 0);
    m_canvas->BlitRect(m_iconWork.get(), p.x, p.y, plat::RECT{0, 0, kIcon, kIcon}, 0);
}

void CUnitStatusPanel::DrawLines(const UnitRecord& unit) {
    const MachineRecord& machine = MachineTable[unit.machineType];
    DrawText(kLinesX, 3, MachineName(machine.nameIndex), false);
    const char* attribute =
        machine.attribute < MachineAttributeWords.size() ? MachineAttributeWords[machine.attribute] : "";
    char line[64];
    std::snprintf(line, sizeof line, kAttributeFormat, attribute, ClassWord(machine.moveClass));
    DrawText(kLinesX, 17, line, false);
    const auto [first, second] = HandWeapons(unit);
    // A weapon held only in hand 2 stays on the second line, and the first line is left blank.
    if (first != 0) DrawText(kLinesX, 31, WeaponName(static_cast<std::size_t>(first)), false);
    if (second != 0) DrawText(kLinesX, 45, WeaponName(static_cast<std::size_t>(second)), false);

    const bool own = machine.side == 0;
    const CUnitData& units = BattleUnits();
    // These two helpers print the numbers for side 0 and the question marks for any other side.
    // Hit points bypass them and so are shown for both.
    const auto pair = [&](int x, int y, const char* format, const char* hidden, int a, int b) {
        DrawText(x, y, own ? Format2(format, a, b) : std::string(hidden), false);
    };
    const auto single = [&](int x, int y, const char* format, const char* hidden, int a) {
        DrawText(x, y, own ? Format(format, a) : std::string(hidden), false);
    };
    // The backslashes keep two question marks and a slash from being read as a trigraph, which
    // would stand for a backslash.
    pair(255, 70, "%3d/%3d", "?\?\?/?\?\?", unit.ap, unit.maxAp);
    pair(255, 84, "%3d/%3d", "?\?\?/?\?\?", unit.pp, unit.maxPp);
    // The supply limit comes from the machine table, while the limits of ap, pp and hp are kept in
    // the unit.
    pair(255, 98, "%4d/%4d", "?\?\?\?/?\?\?\?", unit.supply, machine.supply);
    DrawText(255, 112, Format2("%3d/%3d", unit.hp, unit.maxHp), false);
    // For another side's unit the value is not worked out; the 0 passed instead is not printed.
    single(255, 126, "%2dHEX", "?\?HEX", own ? units.ValueSenWisTenth(unit) : 0);
    pair(361, 70, "%3d/%3d", "?\?\?/?\?\?", unit.optionPoints[0], own ? units.PairStatStrAgi(unit) : 0);
    pair(361, 84, "%3d/%3d", "?\?\?/?\?\?", unit.optionPoints[1], own ? units.PairStatSenStr(unit) : 0);
    pair(361, 98, "%3d/%3d", "?\?\?/?\?\?", unit.optionPoints[2], own ? units.PairStatAgiStr(unit) : 0);
    single(377, 112, "%2d", "?\?", own ? units.ValueWisSpi(unit) : 0);
    single(377, 126, "%2d", "?\?", own ? units.ValuePieSpi(unit) : 0);
}

void CUnitStatusPanel::DrawConditions(const UnitRecord& unit) {
    const RecordBytes b = rec::Encode(unit);
    for (const Condition& c : kConditions) {
        if (!Holds(b, unit, c.when, c.offset, c.value)) continue;
        const int y = c.row * kIcon;
        for (int i = 0; i < c.iconCount; ++i) {
            const Icon& icon = c.icons[static_cast<std::size_t>(i)];
            // For {5, 206} a byte of 3 gives icon 8; {1} has no byte and is always icon 1.
            // DrawIcon does the range check.
            const int n = icon.add + (icon.fromByte >= 0 ? b[static_cast<std::size_t>(icon.fromByte)] : 0);
            DrawIcon(plat::POINT{c.x + i * kIcon, y}, n);
        }
        for (int i = 0; i < c.numberCount; ++i) {
            const Number& number = c.numbers[static_cast<std::size_t>(i)];
            const int value = number.fromByte == kLargestEnchantment ? LargestEnchantment(unit)
                              : number.fromByte >= 0                 ? b[static_cast<std::size_t>(number.fromByte)]
                                                                     : 0;
            // A fixed text such as "**" is taken as it stands and needs no value.
            const std::string text = number.fromByte == -1 ? std::string(number.format) : Format(number.format, value);
            // Placed 3 right and 2 down from the corner of its icon: on icon 1 of a condition at x
            // 392 the text starts at 392 + 16 + 3 = 411.
            DrawText(c.x + number.onIcon * kIcon + 3, y + 2, text, true);
        }
    }
    for (std::size_t i = 0; i < kSingles.size(); ++i) {
        const Single& s = kSingles[i];
        if (Holds(b, unit, s.when, s.offset, s.value))
            DrawIcon(plat::POINT{kIconsX + static_cast<int>(i) * kIcon, 3 * kIcon}, s.icon);
    }
}
