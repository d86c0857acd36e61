// Sample pictures chosen by number: every machine's large and small picture, every weapon's
// picture in both sizes with the blank slots, every spell's and growth item's icon, the item
// cards, the characters' portraits and faces with their expressions and the empty faces, the
// places' pictures and the battle maps' ground pictures. Each is drawn so that a player can tell
// it apart: its own colour, a shape of its kind and its name or number.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "campaign/tables/PlacePictures.h"
#include "campaign/tables/PlaceTable.h"
#include "party/tables/CharacterRules.h"
#include "party/tables/CharacterTable.h"
#include "party/tables/GrowthItemTable.h"
#include "party/tables/MachineTable.h"
#include "party/tables/MagicTable.h"
#include "party/tables/NameTables.h"
#include "party/tables/WeaponTable.h"
#include "platform/Encoding.h"
#include "platform/Font.h"
#include "tools/FileRegistry.h"
#include "tools/SampleCanvas.h"
#include "tools/SampleMachines.h"
#include "tools/SampleShapes.h"
#include "tools/TextMask.h"

namespace {

namespace fs = std::filesystem;
using tools::Backdrop;
using tools::Box;
using tools::Ellipse;
using tools::HueOf;
using tools::Label;
using tools::Polygon;
using tools::Px;
using tools::Rgba;
using tools::Shape;

// The format must take exactly one int. The buffer holds 31 characters and snprintf cuts off what
// is longer, so keep the file name patterns short.
std::string Number(const char* format, int n) {
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// ---- weapons: the shape of the weapon's kind (blade, shield, bow, gun, missile, axe) in the
// weapon's colour, with its name and number

Rgba Weapon(int id, const WeaponRecord& wr, int w, int h) {
    // The shapes are laid out for a height of 48 and scaled by s: the 168 x 48 picture has s = 1,
    // the 100 x 32 one about 0.67. They end at x = 88 at the latest (about 59 in the small size),
    // which leaves the right part for the name and number at 72% of the width (120 and 72).
    Rgba c(w, h, {0, 0, 0, 255});
    const std::uint32_t tone = HueOf(id, 0.5, 0.85);
    Backdrop(c, 0x2A2E3A, 0x101218);
    const double s = h / 48.0;
    switch (wr.kind) {
        case 1:  // shield
            Polygon(c, {20 * s, 6 * s, 64 * s, 6 * s, 64 * s, 26 * s, 42 * s, 44 * s, 20 * s, 26 * s}, tone);
            Ellipse(c, 42 * s, 20 * s, 7 * s, 7 * s, 0xE0C060);
            break;
        case 2:  // bow
            // A ring between the radii 26 and 31 around (56, 24), cut off at x = 44, leaves only
            // the arc on the left as the bow's limb.
            Shape(c, tone, [=](double x, double y) {
                const double d = std::hypot(x - 56 * s, y - 24 * s);
                return d > 26 * s && d < 31 * s && x < 44 * s;
            });
            Box(c, 30 * s, 23 * s, 74 * s, 25 * s, 0xD8D8D8);
            break;
        case 3:  // gun
            Box(c, 10 * s, 18 * s, 70 * s, 26 * s, tone);
            Box(c, 50 * s, 16 * s, 84 * s, 30 * s, tools::MixRgb(tone, 0, 90));
            Polygon(c, {62 * s, 30 * s, 74 * s, 30 * s, 70 * s, 44 * s, 58 * s, 44 * s}, 0x6A4A2A);
            break;
        case 6:  // a missile: an orb with its trail
            Polygon(c, {8 * s, 20 * s, 40 * s, 14 * s, 40 * s, 34 * s, 8 * s, 28 * s},
                    tools::MixRgb(tone, 0x101218, 140));
            Ellipse(c, 48 * s, 24 * s, 14 * s, 14 * s, tone);
            break;
        case 0:  // blade
            Polygon(c, {8 * s, 24 * s, 20 * s, 18 * s, 66 * s, 20 * s, 66 * s, 28 * s, 20 * s, 30 * s},
                    tools::MixRgb(tone, 0xFFFFFF, 120));
            Box(c, 66 * s, 12 * s, 72 * s, 36 * s, 0xC8A040);
            Box(c, 72 * s, 21 * s, 88 * s, 27 * s, 0x5A3A1A);
            break;
        // Also takes each kind without a case of its own, such as 4 or 5, so a weapon never ends
        // up with a bare backdrop.
        default:  // axe or hammer
            Box(c, 14 * s, 21 * s, 84 * s, 27 * s, 0x5A3A1A);
            Polygon(c, {14 * s, 8 * s, 34 * s, 14 * s, 34 * s, 34 * s, 14 * s, 40 * s}, tone);
            break;
    }
    // In the small picture 13 * s comes to 8, so the lower limit of 9 sets the text size there;
    // the number below meets the same limit.
    Label(c, WeaponName(static_cast<std::size_t>(id)), std::max(9, static_cast<int>(13 * s)),
          static_cast<int>(w * 0.72), static_cast<int>(4 * s), 0xFFFFFF);
    Label(c, Number("%d", id), std::max(9, static_cast<int>(12 * s)), static_cast<int>(w * 0.72),
          static_cast<int>(28 * s), 0xFFE8A0);
    return c;
}

// Serves both slot sizes: the text height is a third of the slot's, 16 for a height of 48 and 10
// for 32.
Rgba BlankSlot(int w, int h) {
    Rgba c(w, h, {0, 0, 0, 255});
    Backdrop(c, 0x20242E, 0x0C0E12);
    Box(c, 3, 3, w - 3, h - 3, 0x303644);
    Label(c, "----", std::max(9, h / 3), w / 2, h / 3, 0x8890A0);
    return c;
}

// ---- icons: a spell is a sigil on a disc of its attribute, a growth item a gem

Rgba SpellIcon(int id, const MagicRecord& m) {
    // The disc's hue depends on the attribute alone, so spells of one attribute share it, while
    // the sigil's hue and shape come from the id.
    Rgba c(32, 32, Px(0x101018));
    const std::uint32_t tone = HueOf(m.attribute * 3 + 1, 0.7, 0.95);
    Ellipse(c, 16, 16, 15, 15, tools::MixRgb(tone, 0, 70));
    const std::uint32_t sigil = HueOf(id, 0.3, 1.0);
    // Ids four apart, such as 1 and 5, get the same shape; the sigil's hue and the number tell
    // them apart.
    switch (id % 4) {
        case 0: Polygon(c, {16, 4, 27, 24, 5, 24}, sigil); break;
        case 1: Box(c, 9, 9, 23, 23, sigil); break;
        case 2: Polygon(c, {16, 4, 28, 16, 16, 28, 4, 16}, sigil); break;
        default: Ellipse(c, 16, 16, 8, 8, sigil); break;
    }
    Label(c, Number("%d", id), 11, 16, 20, 0xFFFFFF);
    return c;
}

Rgba GrowthIcon(int id) {
    Rgba c(32, 32, Px(0x141018));
    const std::uint32_t tone = HueOf(id * 5 + 2, 0.8, 0.95);
    Polygon(c, {16, 3, 27, 12, 16, 29, 5, 12}, tone);
    // Painted over the upper part of the gem as a lighter facet, so it has to follow the full
    // outline.
    Polygon(c, {16, 3, 27, 12, 16, 12}, tools::MixRgb(tone, 0xFFFFFF, 120));
    Label(c, Number("%d", id), 11, 16, 20, 0xFFFFFF);
    return c;
}

Rgba Card(int n) {
    Rgba c(128, 328, {0, 0, 0, 255});
    const std::uint32_t tone = HueOf(n * 3 + 7, 0.5, 0.8);
    // Painted from the outside in: each box covers the middle of what lies below it, so only a
    // 6-pixel rim of the backdrop and of the darker box stays visible.
    Backdrop(c, tools::MixRgb(tone, 0xFFFFFF, 60), tools::MixRgb(tone, 0, 140));
    Box(c, 6, 6, 122, 322, tools::MixRgb(tone, 0, 60));
    Box(c, 12, 12, 116, 316, tools::MixRgb(tone, 0xFFFFFF, 40));
    Ellipse(c, 64, 150, 40, 40, HueOf(n * 11 + 3));
    Label(c, Number("%d", n), 40, 64, 128, 0xFFFFFF);
    return c;
}

// ---- people: a portrait in the character's colours (faces: tools/SampleFaces.h)

Rgba Portrait(int row) {
    // The parts are painted from back to front. The shoulders are centred on the bottom edge, so
    // only their upper half lies in the picture. The hair spans y 54 to 114 and covers the top of
    // the head, which starts at 70; drawn before the head it would be partly hidden.
    Rgba c(200, 300, {0, 0, 0, 255});
    const std::uint32_t tone = HueOf(row * 7, 0.45, 0.8);
    Backdrop(c, tools::MixRgb(tone, 0xFFFFFF, 80), tools::MixRgb(tone, 0, 120));
    Ellipse(c, 100, 300, 85, 90, tools::MixRgb(tone, 0, 80));    // shoulders
    Ellipse(c, 100, 130, 48, 60, 0xF0C8A8);                      // head
    Ellipse(c, 100, 84, 54, 30, HueOf(row * 13 + 5, 0.6, 0.5));  // hair
    Label(c, Number("%d", row), 20, 100, 262, 0xFFFFFF);
    return c;
}

// ---- places and the battle maps' ground

Rgba Place(int n) {
    Rgba c(400, 300, {0, 0, 0, 255});
    const std::uint32_t sky = HueOf(n * 5, 0.35, 0.9), land = HueOf(n * 5 + 90, 0.45, 0.55);
    Backdrop(c, sky, tools::MixRgb(sky, 0xFFFFFF, 120));
    for (int x = 0; x < 400; ++x) {
        // The two waves add at most 45 either way, so the ridge stays between y 125 and 215,
        // inside the picture. The number shifts both waves and gives each place its own skyline.
        const int ridge = 170 + static_cast<int>(30 * std::sin(x * 0.02 + n) + 15 * std::sin(x * 0.07 + 2 * n));
        // The land darkens by 2 for each row below the ridge and stops at 200, reached 100 rows
        // down, so it does not turn fully black.
        for (int y = ridge; y < 300; ++y) c.At(x, y) = Px(tools::MixRgb(land, 0, std::min(200, (y - ridge) * 2)));
    }
    Label(c, Number("No.%d", n), 24, 200, 262, 0xFFFFFF);
    return c;
}

// The ground far below the battle map: soft bands of the picture's own colour.
Rgba Ground(int n) {
    Rgba c(256, 192, {0, 0, 0, 255});
    const std::uint32_t a = HueOf(n * 3 + 40, 0.4, 0.35), b = HueOf(n * 3 + 70, 0.45, 0.2);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            // Both waves swing by 0.25 around 0.5, so v runs from 0 to 1 and blends from b to a;
            // the clamp below only catches rounding.
            const double v =
                0.5 + 0.25 * std::sin(x * 0.05 + n) * std::cos(y * 0.07) + 0.25 * std::sin((x + y) * 0.02 + n * 0.5);
            c.At(x, y) = Px(tools::MixRgb(b, a, static_cast<int>(std::clamp(v, 0.0, 1.0) * 255)));
        }
    return c;
}

// Takes the numbers from the built-in tables, so a new table row gets its pictures without a
// change here. Where several rows can share a number, the numbers first go through a set and each
// file is written once.
void WriteNumberedPictures(const fs::path& root) {
    const fs::path data = root / "data";
    const MachineRows machines = BuiltInMachineTable();
    // Picture 0 is put in by hand, as the loop below skips machines without a picture; it is drawn
    // with an empty name.
    std::set<int> machinePictures{0};
    for (const MachineRecord& m : machines)
        if (m.picture != 0) machinePictures.insert(m.picture);
    for (int picture : machinePictures) {
        const MachineRecord* m = nullptr;
        // If several machines share a picture, the last row gives the name and the move class. For
        // picture 0 the pointer stays null, which the calls below check before using it.
        for (const MachineRecord& r : machines)
            if (r.picture == picture && picture != 0) m = &r;
        tools::WriteRgbBmp(data / Number("roboa%02d.bmp", picture),
                           tools::SampleMachine(picture, m ? MachineName(m->nameIndex) : "",
                                                m && (m->moveClass == 3 || m->moveClass == 4), 320, 400));
        tools::WriteRgbBmp(data / Number("robob%02d.bmp", picture),
                           tools::SampleMachine(picture, m ? MachineName(m->nameIndex) : "",
                                                m && (m->moveClass == 3 || m->moveClass == 4), 156, 220));
    }
    const WeaponRows weapons = BuiltInWeaponTable();
    // Row 0 is not drawn; the slot pictures without a weapon are the WBlank files below.
    for (std::size_t id = 1; id < weapons.size(); ++id) {
        // Rows without a weapon have no name or the name "none".
        const std::string name = WeaponName(id);
        // Names are CP932, so the literal is converted before comparing. A Japanese character
        // takes two bytes there: "none" has four and needs its own test, while the length test
        // drops empty names and those of a single such character.
        if (name.size() <= 2 || name == plat::Utf8ToCp932("なし")) continue;
        tools::WriteRgbBmp(data / Number("Armb%03d.bmp", static_cast<int>(id)),
                           Weapon(static_cast<int>(id), weapons[id], 168, 48));
        tools::WriteRgbBmp(data / Number("Armb%03dS.bmp", static_cast<int>(id)),
                           Weapon(static_cast<int>(id), weapons[id], 100, 32));
    }
    tools::WriteRgbBmp(data / "WBlank.bmp", BlankSlot(168, 48));
    tools::WriteRgbBmp(data / "WBlankS.bmp", BlankSlot(100, 32));
    const MagicRows magic = BuiltInMagicTable();
    // A spell needs both a name and an id other than 0; the file is numbered by the table row, not
    // by that id.
    for (std::size_t id = 1; id < magic.size(); ++id)
        if (std::string(MagicName(id)).size() > 0 && magic[id].id != 0)
            tools::WriteRgbBmp(data / Number("Mag%03d.bmp", static_cast<int>(id)),
                               SpellIcon(static_cast<int>(id), magic[id]));
    const GrowthItemRows growth = BuiltInGrowthItemTable();
    for (std::size_t id = 1; id < growth.size(); ++id)
        if (growth[id] != GrowthItemRecord{})
            tools::WriteRgbBmp(data / Number("Raise%03d.bmp", static_cast<int>(id)), GrowthIcon(static_cast<int>(id)));
    for (int n = 0; n <= 7; ++n) tools::WriteRgbBmp(data / Number("Card%02d.bmp", n), Card(n));
    // Every face a character shows, with its three expressions; portraits for the party.
    const CharacterRows characters = BuiltInCharacterTable();
    std::set<int> faces{0, 16};  // the status panel's face of no partner; the message box's without a speaker
    for (std::size_t row = 1; row < characters.size(); ++row) {
        const CharacterRecord& r = characters[row];
        if (r.face != 0) faces.insert(r.face);
        // Portraits are only for the player's side: the enemy test below leaves out enemy knights
        // and partners, though their faces are still written.
        const bool member = r.kind == kKindKnight || r.kind == 1 || r.kind == kKindPartner;
        // Portraits are numbered by table row, faces by face number: a member in row 12 with face
        // 30 gets CHARA12.png and kao030.bmp.
        if (member && r.face != 0 && r.enemy == 0)
            tools::WriteRgbaPng(data / Number("CHARA%02d.png", static_cast<int>(row)), Portrait(static_cast<int>(row)));
    }
    for (int face : faces) {
        tools::WriteRgbBmp(data / Number("kao%03d.bmp", face), tools::SampleFace(face, ""));
        // Each face gives four files: for face 16 these are kao016.bmp, kao016a.bmp, kao016b.bmp
        // and kao016e.bmp.
        for (const char* suffix : {"a", "b", "e"})
            tools::WriteRgbBmp(data / (Number("kao%03d", face) + suffix + ".bmp"), tools::SampleFace(face, suffix));
    }
    // The three empty faces are all the same picture as kao000.bmp.
    for (const char* empty : {"kaon01.bmp", "kaon02.bmp", "kaon03.bmp"})
        tools::WriteRgbBmp(data / empty, tools::SampleFace(0, ""));
    const PlaceRows places = BuiltInPlaceTable();
    std::set<int> placePictures;
    for (const PlaceRecord& p : places) placePictures.insert(p.pictureNumber);
    for (int n : placePictures) tools::WriteRgbBmp(data / Number("hi_%03d.bmp", n), Place(n));
    std::set<int> grounds;
    // The first negative number ends the loop, so a scenario behind such a gap would get no ground
    // picture.
    for (int scenario = 0; MapBackgroundNumber(scenario) >= 0; ++scenario)
        grounds.insert(MapBackgroundNumber(scenario));
    for (int n : grounds) tools::WriteRgbaPng(data / Number("MBG%02d.png", n), Ground(n));
}

// A static object, so its constructor registers the writer without main having to name it.
static tools::RegisterSample reg("numbered pictures", &WriteNumberedPictures);

}  // namespace
